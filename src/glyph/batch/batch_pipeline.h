#pragma once
// A batch run on several threads: lines come in one at a
// time, are cut into pieces and grouped in small chunks; each worker renders
// chunks with its own canvas and converter, and the chunks' listing text is
// written in input order, so the output is byte-identical for any number of
// workers. Only a bounded number of chunks is in flight at a time.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "glyph/batch/one_word_code.h"
#include "glyph/core/listing.h"
#include "glyph/raster/draw_gaps.h"

namespace glyph {

// Shared with a run on another thread: the run counts the pieces whose
// entries it has written and stops soon after Cancel is set.
struct BatchProgress {
  std::atomic<bool> Cancel{false};
  std::atomic<std::size_t> Written{0};
};

// Thrown by a run whose BatchProgress was cancelled.
struct BatchCancelled : std::exception {
  const char* what() const noexcept override { return "batch run cancelled"; }
};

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
  // The glyphs written so far that came out blank for want of a font or
  // because their font failed to load them.
  const DrawGapTally& Gaps() const;

  // Reports to `progress` from now on; AddLine and Finish then throw
  // BatchCancelled within one chunk of its Cancel being set. `progress`
  // must outlive the pipeline.
  void Observe(BatchProgress* progress);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::size_t pieces_ = 0;
};

}  // namespace glyph
