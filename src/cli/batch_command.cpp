#include "batch_command.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch_input.h"
#include "glyph/batch/batch_pipeline.h"
#include "glyph/picture/glyph_picture.h"
#include "glyph/picture/png_writer.h"
#include "glyph/io/output_set.h"
#include "cli_messages.h"
#include "cli_outputs.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"
#include "glyph/work/job_count.h"
#include "line_feeder.h"
#include "line_reader.h"
#include "progress_line.h"
#include "render_command.h"

namespace pixanto_cli {

namespace {

std::string ReadErrorText(const LineReader& reader) {
  return glyph::InOutErrorText(reader.Errno() != 0 ? glyph::InOutCodeFromErrno(reader.Errno())
                                                    : glyph::kErrReadBeyondEnd);
}

// "N pieces" while a long run goes on.
class Progress {
 public:
  void Update(std::size_t pieces) {
    if (line_.Due()) line_.Show(Text(pieces));
  }
  void Finish(std::size_t pieces) { line_.Finish(Text(pieces)); }

 private:
  static std::string Text(std::size_t pieces) { return std::to_string(pieces) + " pieces"; }
  ProgressLine line_;
};

}  // namespace

int RunBatchCommand(const CliOptions& opt) {
  const auto font = FontFromOptions(opt);
  if (!font) return kExitUsage;
  auto input = BatchInput::Open(opt);
  if (!input) return kExitFailure;
  // The outputs against each other, the input and the font files, and each
  // checked, before anything is converted.
  glyph::OutputSet outputs;
  const std::size_t codeOut = outputs.Add("--c-out", opt.CodeOut);
  const std::size_t asmOut = outputs.Add("--asm-out", opt.AsmOut);
  const std::size_t sheetOut = outputs.Add("--sheet", opt.SheetOut);
  outputs.AddRead("the input file", glyph::KeyOfDescriptor(input->Descriptor()));  // empty unless a regular file
  AddFontReads(outputs, *font, opt.Dpi);
  if (const auto status = CheckOutputs(outputs)) return *status;

  glyph::BatchSettings settings;
  settings.Settings.Font = *font;
  settings.Settings.FormatIndex = opt.FormatIndex;
  settings.Settings.BitOrder = static_cast<std::uint8_t>(opt.BitOrder);
  settings.Settings.Direction = static_cast<std::uint8_t>(opt.Direction);
  settings.Settings.DoubleByte = opt.OneByte ? 0 : 1;
  settings.Dpi = opt.Dpi;
  settings.Jobs = glyph::JobCount(opt.Jobs);

  glyph::InputEncoding encoding = opt.Encoding;
  if (encoding == glyph::InputEncoding::Auto) {
    const auto judged = input->Judge();
    if (!judged) return kExitFailure;
    encoding = *judged;
  }
  if (const auto status = OpenOutputs(outputs)) return *status;

  try {
    const int sheetScale = opt.Scale ? opt.Scale : glyph::kDefaultSheetScale;
    // The sheet's glyphs, as the pipeline writes them. A sheet can only be so
    // large, so no more glyphs than it can show are kept.
    const std::size_t sheetCapacity = glyph::SheetCapacity(
        {opt.FormatIndex, opt.Direction, opt.BitOrder, glyph::SheetRowLength(std::size_t{32}), sheetScale});
    std::vector<std::vector<std::uint8_t>> sheetGlyphs;
    std::size_t glyphCount = 0;
    glyph::GlyphBytesConsumer toSheet;
    if (outputs.Has(sheetOut))
      toSheet = [&](std::span<const std::int32_t> bytes) {
        if (++glyphCount <= sheetCapacity) sheetGlyphs.emplace_back(bytes.begin(), bytes.end());
      };
    glyph::BatchPipeline pipeline(settings, outputs.Sink(codeOut), outputs.Sink(asmOut),
                                  std::move(toSheet));  // workers start now
    LineFeeder feeder([&pipeline](std::string gbk) { pipeline.AddLine(std::move(gbk)); },
                      encoding == glyph::InputEncoding::Utf8, settings.Settings.DoubleByte == 1);

    Progress progress;
    LineReader reader = input->Reader();
    std::string part;
    bool lineEnd = false;
    long long lineNo = 1;
    while (reader.NextPart(part, lineEnd)) {
      if (auto problem = feeder.Add(part, lineEnd, lineNo)) {
        PrintError(input->Name() + ": " + *problem);
        return kExitFailure;  // the writers remove their temporary files
      }
      if (lineEnd) ++lineNo;
      progress.Update(pipeline.Pieces());
    }
    if (reader.Failed()) {
      PrintError(input->Name() + ": " + ReadErrorText(reader));
      return kExitFailure;
    }
    pipeline.Finish();
    progress.Finish(pipeline.Pieces());
    if (glyphCount > sheetGlyphs.size()) {
      PrintError(SheetTooSmallText(glyphCount, sheetScale,
                                   glyph::LargestSheetScale({opt.FormatIndex, opt.Direction, opt.BitOrder,
                                                             glyph::SheetRowLength(glyphCount), sheetScale},
                                                            glyphCount)));
      return kExitUsage;  // the output set removes its temporary files
    }
    if (outputs.Has(sheetOut)) {
      const glyph::SheetLayout layout{opt.FormatIndex, opt.Direction, opt.BitOrder,
                                      glyph::SheetRowLength(sheetGlyphs.size()), sheetScale};
      outputs.Sink(sheetOut).Write(glyph::SheetPng(sheetGlyphs, layout));  // before any output is replaced
    }
    outputs.Commit();
    // The glyphs that came out blank, once the outputs are in place.
    for (const std::string& gap : pipeline.Gaps().Lines()) PrintError(gap);
  } catch (const glyph::OutputError& e) {
    PrintOutputError(e);
    return kExitFailure;
  } catch (const glyph::PictureError& e) {
    PrintError(opt.SheetOut + ": " + e.what());
    return kExitFailure;
  } catch (const std::exception& e) {
    PrintError(e.what());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace pixanto_cli
