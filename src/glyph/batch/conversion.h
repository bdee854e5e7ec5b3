#pragma once
// A whole batch run over lines of GBK text.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "glyph/batch/batch_pipeline.h"
#include "glyph/batch/one_word_code.h"
#include "glyph/raster/draw_gaps.h"

namespace glyph {

// Sets Columns and Rows from Settings.FormatIndex, then for every line cuts
// one- or two-byte pieces (Settings.DoubleByte) and for each piece runs
// MakeCode, WriteCode with the running number and WriteAsm. The number is
// 16-bit: 1 at the start of the run, 0 after 65535. CodeFile and AsmFile must
// be set. A failed write propagates at once. Returns the number of pieces.
// With `gaps`, the glyphs that came out blank are counted there.
std::size_t ConvertLines(TGetOneWordCode& conv, std::span<const std::string> gbkLines,
                         DrawGapTally* gaps = nullptr);

// The number of pieces a run cuts from the lines: every byte, or every pair
// of bytes with an odd last byte dropped.
std::size_t CountPieces(std::span<const std::string> gbkLines, bool doubleByte);

struct BatchListings {
  std::string CodeText;  // the C listing file's bytes
  std::string AsmText;   // the assembler listing file's bytes
  std::size_t Pieces = 0;
  DrawGapTally Gaps;     // the glyphs that came out blank
};

// The same run written to memory.
BatchListings ConvertToMemory(TGetOneWordCode& conv, std::span<const std::string> gbkLines);

// The same bytes for a long text on `jobs` threads, each worker with its own
// canvas at `dpi` and conv's settings; short texts and jobs <= 1 take the
// one-object road above.
BatchListings ConvertToMemory(TGetOneWordCode& conv, std::span<const std::string> gbkLines,
                              int jobs, int dpi);

// The same bytes for any length of text, on canvases and converters of the
// run's own (so it may run on any thread beside the editor's rendering), on
// `jobs` workers, reporting to `progress`. Throws BatchCancelled when
// progress.Cancel is set before the end.
BatchListings ConvertToMemory(const EnvSetType2& settings, std::span<const std::string> gbkLines,
                              int jobs, int dpi, BatchProgress& progress);

}  // namespace glyph
