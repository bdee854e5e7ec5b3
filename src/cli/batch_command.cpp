#include "batch_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "batch_input.h"
#include "glyph/batch/batch_pipeline.h"
#include "glyph/decode/glyph_collector.h"
#include "glyph/picture/glyph_picture.h"
#include "glyph/picture/png_writer.h"
#include "cli_messages.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"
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

// The outputs against each other and against the input, compared as files
// (device and inode, or folder and name before they exist), not as strings.
std::optional<std::string> SameFileProblem(const CliOptions& opt, const BatchInput& input) {
  static constexpr const char* kOptions[] = {"--c-out", "--asm-out", "--sheet"};
  const std::vector<std::string> outputs = {opt.CodeOut, opt.AsmOut, opt.SheetOut};
  if (const auto same = glyph::FirstSameFile(outputs))
    return std::string(kOptions[same->first]) + " and " + kOptions[same->second] + " name the same file";
  const glyph::FileKey in = glyph::KeyOfDescriptor(input.Descriptor());  // empty unless a regular file
  for (std::size_t i = 0; i < outputs.size(); ++i)
    if (!outputs[i].empty() && in.Inode != 0 && in == glyph::KeyOf(outputs[i]))
      return std::string(kOptions[i]) + " names the input file";
  return std::nullopt;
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

// Remembers which output failed, for the message.
class NamedSink final : public glyph::OutputSink {
 public:
  NamedSink(glyph::OutputSink& sink, const std::string& name, std::string& failing)
      : sink_(sink), name_(name), failing_(failing) {}
  void Write(std::string_view text) override {
    try {
      sink_.Write(text);
    } catch (...) {
      failing_ = name_;
      throw;
    }
  }

 private:
  glyph::OutputSink& sink_;
  const std::string& name_;
  std::string& failing_;
};

}  // namespace

int RunBatchCommand(const CliOptions& opt) {
  const auto font = FontFromOptions(opt);
  if (!font) return kExitUsage;
  auto input = BatchInput::Open(opt);
  if (!input) return kExitFailure;
  if (const auto problem = SameFileProblem(opt, *input)) {
    PrintError(*problem);
    return kExitUsage;
  }
  // Every output is checked before anything is converted.
  for (const std::string* out : {&opt.CodeOut, &opt.AsmOut, &opt.SheetOut}) {
    if (out->empty()) continue;
    try {
      glyph::CheckReplaceable(*out);
    } catch (const glyph::EInOutError& e) {
      PrintError(*out + ": " + e.what());
      return kExitFailure;
    }
  }

  glyph::BatchSettings settings;
  settings.Settings.Font = *font;
  settings.Settings.FormatIndex = opt.FormatIndex;
  settings.Settings.BitOrder = static_cast<std::uint8_t>(opt.BitOrder);
  settings.Settings.Direction = static_cast<std::uint8_t>(opt.Direction);
  settings.Settings.DoubleByte = opt.OneByte ? 0 : 1;
  settings.Dpi = opt.Dpi;
  settings.Jobs = opt.Jobs > 0 ? opt.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  glyph::InputEncoding encoding = opt.Encoding;
  if (encoding == glyph::InputEncoding::Auto) {
    const auto judged = input->Judge();
    if (!judged) return kExitFailure;
    encoding = *judged;
  }

  std::string currentFile;
  try {
    currentFile = opt.CodeOut;
    glyph::TextFileWriter code(opt.CodeOut);
    currentFile = opt.AsmOut;
    glyph::TextFileWriter assembly(opt.AsmOut);
    std::optional<glyph::TextFileWriter> sheetFile;
    if (!opt.SheetOut.empty()) {
      currentFile = opt.SheetOut;
      sheetFile.emplace(opt.SheetOut);
    }
    currentFile.clear();

    NamedSink codeSink(code, opt.CodeOut, currentFile), asmSink(assembly, opt.AsmOut, currentFile);
    const glyph::FormatSize format = glyph::FormatFromIndex(opt.FormatIndex);
    const int sheetScale = opt.Scale ? opt.Scale : glyph::kDefaultSheetScale;
    // A sheet can only be so large, so no more glyphs than it can show are kept.
    const std::size_t sheetCapacity = glyph::SheetCapacity(
        {opt.FormatIndex, opt.Direction, opt.BitOrder, glyph::SheetRowLength(std::size_t{32}), sheetScale});
    glyph::GlyphCollector collected(codeSink, format.Columns * format.Rows / 8, sheetCapacity);
    glyph::OutputSink& codeOut = opt.SheetOut.empty() ? static_cast<glyph::OutputSink&>(codeSink) : collected;
    glyph::BatchPipeline pipeline(settings, codeOut, asmSink);  // workers start now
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
    if (sheetFile && collected.Overflowed()) {
      PrintError(SheetTooSmallText(collected.Count(), sheetScale,
                                   glyph::LargestSheetScale({opt.FormatIndex, opt.Direction, opt.BitOrder,
                                                             glyph::SheetRowLength(collected.Count()), sheetScale},
                                                            collected.Count())));
      return kExitUsage;  // the writers remove their temporary files
    }
    if (sheetFile) {
      currentFile = opt.SheetOut;
      const glyph::SheetLayout layout{opt.FormatIndex, opt.Direction, opt.BitOrder,
                                      glyph::SheetRowLength(collected.Glyphs().size()), sheetScale};
      sheetFile->Write(glyph::SheetPng(collected.Glyphs(), layout));  // before any output is replaced
    }
    // Runs onto the same outputs rename their files one run after the other.
    glyph::OutputFoldersLock lock({opt.CodeOut, opt.AsmOut, opt.SheetOut});
    currentFile = opt.CodeOut;
    code.Commit();
    currentFile = opt.AsmOut;
    assembly.Commit();
    if (sheetFile) {
      currentFile = opt.SheetOut;
      sheetFile->Commit();
    }
    // The glyphs that came out blank, once the outputs are in place.
    for (const std::string& gap : pipeline.Gaps().Lines()) PrintError(gap);
  } catch (const glyph::EInOutError& e) {
    PrintError((currentFile.empty() ? std::string("output") : currentFile) + ": " + e.what());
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
