#pragma once
// A batch run on several threads: lines come in one at a
// time, are cut into pieces and grouped in small chunks; each worker renders
// chunks with its own canvas and converter, and the chunks' listing text is
// written in input order, so the output is byte-identical for any number of
// workers. Only a bounded number of chunks is in flight at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "glyph/batch/one_word_code.h"
#include "glyph/core/listing.h"

namespace glyph {

struct BatchSettings {
  EnvSetType2 Settings;
  int Dpi = 96;
  int Jobs = 1;
};

class BatchPipeline {
 public:
  BatchPipeline(const BatchSettings& settings, OutputSink& code, OutputSink& assembly);
  ~BatchPipeline();
  BatchPipeline(const BatchPipeline&) = delete;
  BatchPipeline& operator=(const BatchPipeline&) = delete;

  // One line of GBK bytes; its pieces are numbered on from the last line's.
  void AddLine(std::string gbkLine);
  // Converts and writes everything still pending. A failed write throws.
  void Finish();
  std::size_t Pieces() const { return pieces_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::size_t pieces_ = 0;
};

}  // namespace glyph
