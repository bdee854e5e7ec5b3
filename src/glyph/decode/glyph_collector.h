#pragma once
// Passes listing text on and keeps the bytes of every C entry that goes by,
// so a run that writes a C listing can also make a picture of its glyphs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/core/listing.h"

namespace glyph {

class GlyphCollector final : public OutputSink {
 public:
  // next receives every write unchanged; bytesPerGlyph: the format's count.
  GlyphCollector(OutputSink& next, int bytesPerGlyph) : next_(next), bytesPerGlyph_(bytesPerGlyph) {}
  void Write(std::string_view text) override;
  const std::vector<std::vector<std::uint8_t>>& Glyphs() const { return glyphs_; }

 private:
  void TakeLine(std::string_view line);

  OutputSink& next_;
  int bytesPerGlyph_;
  std::string line_;
  std::vector<std::vector<std::uint8_t>> glyphs_;
};

}  // namespace glyph
