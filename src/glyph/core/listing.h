#pragma once
// The text of the listings: the editor panes and the batch entries.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/core/encoder.h"

namespace glyph {

// "char code  {b1,...,bn}"
std::string PaneCodeLine(const CodeBytes& codes);

// "DB  " lines of 16 values; every line but the last ends with ",".
std::vector<std::string> PaneAsmLines(const CodeBytes& codes);

// Where a batch entry goes. Write either takes all of the text or throws
// the file layer's error; the writers below stop at the first throw.
class OutputSink {
 public:
  virtual void Write(std::string_view text) = 0;

 protected:
  ~OutputSink() = default;
};

// Collects everything written; used for in-memory listings.
class StringSink final : public OutputSink {
 public:
  void Write(std::string_view text) override { Text.append(text); }
  std::string Text;
};

inline constexpr std::string_view kLineEnd = "\r\n";

// "//  piece" CR LF "char code _wordN={b1,...,bn}" CR LF, one write per step.
void WriteCodeEntry(OutputSink& sink, std::string_view piece, std::uint16_t number,
                    const CodeBytes& codes);

// ";  piece" CR LF then " DB  " lines of 16 values, one write per step.
void WriteAsmEntry(OutputSink& sink, std::string_view piece, const CodeBytes& codes);

}  // namespace glyph
