#include "batch_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "glyph/batch/batch_pipeline.h"
#include "glyph/decode/glyph_collector.h"
#include "glyph/picture/glyph_picture.h"
#include "glyph/picture/png_writer.h"
#include "cli_messages.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"
#include "line_reader.h"
#include "render_command.h"

namespace pixanto_cli {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f && f != stdin) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string ReadErrorText(const LineReader& reader) {
  return glyph::InOutErrorText(reader.Errno() != 0 ? glyph::InOutCodeFromErrno(reader.Errno())
                                                    : glyph::kErrReadBeyondEnd);
}

// Where the input comes from, readable twice when the encoding must be
// guessed: a file is read again from its start; standard input that cannot
// seek is kept in an unnamed temporary file during the first reading.
struct Input {
  FilePtr file;
  std::string name;
};

std::optional<Input> OpenInput(const CliOptions& opt) {
  Input in;
  if (opt.Input.empty() || opt.Input == "-") {
    in.name = "standard input";
    in.file.reset(stdin);
  } else {
    in.name = opt.Input;
    in.file.reset(std::fopen(opt.Input.c_str(), "rb"));
    if (!in.file) {
      PrintError(glyph::CannotOpenText(opt.Input));
      return std::nullopt;
    }
  }
  return in;
}

// Reads the input once to decide: UTF-8 when every line is valid UTF-8
// (no UTF-8 sequence contains a line break byte, so line by line is the
// same as the whole text), else GBK. Leaves the input at its start.
std::optional<glyph::InputEncoding> DetectEncoding(Input& in) {
  std::FILE* f = in.file.get();
  const bool seekable = std::fseek(f, 0, SEEK_CUR) == 0;
  FilePtr spool;
  if (!seekable) {
    spool.reset(std::tmpfile());
    if (!spool) {
      PrintError("cannot create a temporary file for standard input");
      return std::nullopt;
    }
  }
  LineReader reader(f);
  std::string line;
  bool utf8 = true;
  bool first = true;
  // When spooling, the bytes are copied as they are, breaks normalised to LF.
  while (reader.Next(line)) {
    if (utf8 && !glyph::IsValidUtf8(first ? glyph::StripUtf8Bom(line) : std::string_view(line)))
      utf8 = false;
    first = false;
    if (spool) {
      line += '\n';
      if (std::fwrite(line.data(), 1, line.size(), spool.get()) != line.size()) {
        PrintError("cannot write the temporary copy of standard input");
        return std::nullopt;
      }
    } else if (!utf8) {
      break;
    }
  }
  if (reader.Failed()) {
    PrintError(in.name + ": " + ReadErrorText(reader));
    return std::nullopt;
  }
  if (spool) {
    in.file = std::move(spool);
  }
  std::rewind(in.file.get());
  return utf8 ? glyph::InputEncoding::Utf8 : glyph::InputEncoding::Gbk;
}

// Prints "N pieces" on a terminal once a run has taken over a second.
class Progress {
 public:
  Progress() : enabled_(::isatty(STDERR_FILENO) == 1), start_(Clock::now()), last_(start_) {}
  void Update(std::size_t pieces) {
    if (!enabled_) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    shown_ = true;
    std::fprintf(stderr, "\r%zu pieces", pieces);
  }
  void Finish(std::size_t pieces) {
    if (shown_) std::fprintf(stderr, "\r%zu pieces\n", pieces);
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_, last_;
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
  auto input = OpenInput(opt);
  if (!input) return kExitFailure;

  glyph::BatchSettings settings;
  settings.Settings.Font = *font;
  settings.Settings.FormatIndex = opt.FormatIndex;
  settings.Settings.BitOrder = static_cast<std::uint8_t>(opt.BitOrder);
  settings.Settings.Direction = static_cast<std::uint8_t>(opt.Direction);
  settings.Settings.DoubleByte = opt.OneByte ? 0 : 1;
  settings.Dpi = opt.Dpi;
  settings.Jobs = opt.Jobs > 0 ? opt.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  std::string currentFile;
  try {
    currentFile = opt.CodeOut;
    glyph::TextFileWriter code(opt.CodeOut);
    currentFile = opt.AsmOut;
    glyph::TextFileWriter assembly(opt.AsmOut);
    currentFile.clear();

    NamedSink codeSink(code, opt.CodeOut, currentFile), asmSink(assembly, opt.AsmOut, currentFile);
    const glyph::FormatSize format = glyph::FormatFromIndex(opt.FormatIndex);
    glyph::GlyphCollector collected(codeSink, format.Columns * format.Rows / 8);
    glyph::OutputSink& codeOut = opt.SheetOut.empty() ? static_cast<glyph::OutputSink&>(codeSink) : collected;
    glyph::BatchPipeline pipeline(settings, codeOut, asmSink);  // workers start now

    glyph::InputEncoding encoding = opt.Encoding;
    if (encoding == glyph::InputEncoding::Auto) {
      auto detected = DetectEncoding(*input);
      if (!detected) return kExitFailure;
      encoding = *detected;
    }
    Progress progress;
    LineReader reader(input->file.get());
    std::string line;
    long long lineNo = 0;
    while (reader.Next(line)) {
      ++lineNo;
      std::string_view text = line;
      if (encoding == glyph::InputEncoding::Utf8) {
        if (lineNo == 1) text = glyph::StripUtf8Bom(text);
        glyph::GbkResult gbk = glyph::Utf8ToGbk(text);
        if (!gbk.ok()) {
          PrintError(input->name + ": " + UnencodableText(*gbk.Error, lineNo));
          return kExitFailure;  // the writers remove their temporary files
        }
        pipeline.AddLine(std::move(gbk.Bytes));
      } else {
        pipeline.AddLine(std::string(text));
      }
      progress.Update(pipeline.Pieces());
    }
    if (reader.Failed()) {
      PrintError(input->name + ": " + ReadErrorText(reader));
      return kExitFailure;
    }
    pipeline.Finish();
    progress.Finish(pipeline.Pieces());
    std::string sheet;
    if (!opt.SheetOut.empty()) {
      currentFile = opt.SheetOut;
      glyph::SheetLayout layout{opt.FormatIndex, opt.Direction, opt.BitOrder,
                                glyph::SheetRowLength(collected.Glyphs().size()),
                                opt.Scale ? opt.Scale : glyph::kDefaultSheetScale};
      sheet = glyph::SheetPng(collected.Glyphs(), layout);  // before any output is replaced
    }
    currentFile = opt.CodeOut;
    code.Commit();
    currentFile = opt.AsmOut;
    assembly.Commit();
    if (!opt.SheetOut.empty()) {
      currentFile = opt.SheetOut;
      glyph::WritePngFile(opt.SheetOut, sheet);
    }
  } catch (const glyph::EInOutError& e) {
    PrintError((currentFile.empty() ? std::string("output") : currentFile) + ": " + e.what());
    return kExitFailure;
  } catch (const std::exception& e) {
    PrintError(e.what());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace pixanto_cli
