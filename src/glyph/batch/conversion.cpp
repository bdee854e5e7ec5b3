#include "glyph/batch/conversion.h"

#include "glyph/batch/batch_pipeline.h"
#include "glyph/text/codepage.h"

namespace glyph {

std::size_t ConvertLines(TGetOneWordCode& conv, std::span<const std::string> gbkLines,
                         DrawGapTally* gaps) {
  conv.ApplyFormat();
  const bool doubleByte = conv.Settings.DoubleByte == 1;
  std::uint16_t number = 1;  // wraps to 0 after 65535
  std::size_t pieces = 0;
  for (const std::string& line : gbkLines) {
    for (std::string_view piece : CutPieces(line, doubleByte)) {
      conv.MakeCode(piece);
      if (gaps) gaps->Add(conv.RenderCanvas->LastDrawGaps());
      conv.WriteCode(piece, number);
      conv.WriteAsm(piece);
      ++number;
      ++pieces;
    }
  }
  return pieces;
}

BatchListings ConvertToMemory(TGetOneWordCode& conv, std::span<const std::string> gbkLines) {
  StringSink code, assembly;
  OutputSink* savedCode = conv.CodeFile;
  OutputSink* savedAsm = conv.AsmFile;
  conv.CodeFile = &code;
  conv.AsmFile = &assembly;
  BatchListings out;
  try {
    out.Pieces = ConvertLines(conv, gbkLines, &out.Gaps);
  } catch (...) {
    conv.CodeFile = savedCode;
    conv.AsmFile = savedAsm;
    throw;
  }
  conv.CodeFile = savedCode;
  conv.AsmFile = savedAsm;
  out.CodeText = std::move(code.Text);
  out.AsmText = std::move(assembly.Text);
  return out;
}

}  // namespace glyph

namespace glyph {

namespace {

// Below this many pieces the workers' start-up (opening faces, preparing the
// hinter) costs more than it saves.
constexpr std::size_t kParallelPieces = 2048;

BatchListings RunPipeline(const EnvSetType2& settings, std::span<const std::string> gbkLines,
                          int jobs, int dpi, BatchProgress* progress) {
  StringSink code, assembly;
  BatchListings out;
  {
    BatchPipeline pipeline(BatchSettings{settings, dpi, jobs}, code, assembly);
    pipeline.Observe(progress);
    for (const std::string& line : gbkLines) pipeline.AddLine(line);
    pipeline.Finish();
    out.Pieces = pipeline.Pieces();
    out.Gaps = pipeline.Gaps();
  }
  out.CodeText = std::move(code.Text);
  out.AsmText = std::move(assembly.Text);
  return out;
}

}  // namespace

std::size_t CountPieces(std::span<const std::string> gbkLines, bool doubleByte) {
  std::size_t n = 0;
  for (const std::string& line : gbkLines) n += doubleByte ? line.size() / 2 : line.size();
  return n;
}

BatchListings ConvertToMemory(TGetOneWordCode& conv, std::span<const std::string> gbkLines,
                              int jobs, int dpi) {
  const bool doubleByte = conv.Settings.DoubleByte == 1;
  if (jobs <= 1 || CountPieces(gbkLines, doubleByte) < kParallelPieces)
    return ConvertToMemory(conv, gbkLines);
  conv.ApplyFormat();
  return RunPipeline(conv.Settings, gbkLines, jobs, dpi, nullptr);
}

BatchListings ConvertToMemory(const EnvSetType2& settings, std::span<const std::string> gbkLines,
                              int jobs, int dpi, BatchProgress& progress) {
  return RunPipeline(settings, gbkLines, jobs, dpi, &progress);
}

}  // namespace glyph
