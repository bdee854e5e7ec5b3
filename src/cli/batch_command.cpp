#include "batch_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "batch_input.h"
#include "glyph/batch/batch_pipeline.h"
#include "cli_messages.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"
#include "line_reader.h"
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
  const glyph::FileKey code = glyph::KeyOf(opt.CodeOut), assembly = glyph::KeyOf(opt.AsmOut);
  if (code == assembly) return "--c-out and --asm-out name the same file";
  const glyph::FileKey in = glyph::KeyOfDescriptor(input.Descriptor());  // empty unless a regular file
  if (in.Inode != 0 && in == code) return "--c-out names the input file";
  if (in.Inode != 0 && in == assembly) return "--asm-out names the input file";
  return std::nullopt;
}

// Longest prefix of `text` that does not end inside a UTF-8 character: a
// lead byte with fewer continuation bytes behind it than it announces is left
// for the next part. Anything else, valid or not, goes on to the converter.
std::size_t CompleteUtf8Prefix(std::string_view text) {
  const std::size_t n = text.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto b = static_cast<unsigned char>(text[n - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return len > back ? n - back : n;
  }
  return n;
}

// Feeds one line after the other to the pipeline in parts as they stream in,
// cut so that no part splits a piece: in two-byte mode a part has an even
// length counted from the line's start (an odd last byte of a line is
// dropped), and UTF-8 is converted a whole character at a time.
class LineFeeder {
 public:
  LineFeeder(glyph::BatchPipeline& pipeline, bool utf8, bool doubleByte)
      : pipeline_(pipeline), utf8_(utf8), doubleByte_(doubleByte) {}

  // One part of line `lineNo`; an error text when the UTF-8 cannot be converted.
  std::optional<std::string> Add(std::string_view part, bool lineEnd, long long lineNo) {
    std::string gbk = std::move(pendingGbk_);
    pendingGbk_.clear();
    if (utf8_) {
      pendingUtf8_.append(part);
      std::string_view text = pendingUtf8_;
      if (lineNo == 1 && lineOffset_ == 0) {
        // The BOM question waits until three bytes are there (or the line ends).
        if (text.size() < 3 && !lineEnd && std::string_view("\xEF\xBB\xBF").starts_with(text)) return std::nullopt;
        if (text.starts_with("\xEF\xBB\xBF")) {
          text.remove_prefix(3);
          lineOffset_ = 3;
        }
      }
      const std::size_t take = lineEnd ? text.size() : CompleteUtf8Prefix(text);
      glyph::GbkResult converted = glyph::Utf8ToGbk(text.substr(0, take));
      if (!converted.ok()) {
        converted.Error->ByteOffset += lineOffset_;
        return UnencodableText(*converted.Error, lineNo);
      }
      lineOffset_ += take;
      gbk += converted.Bytes;
      pendingUtf8_ = std::string(text.substr(take));
    } else {
      gbk.append(part);
    }
    if (doubleByte_ && gbk.size() % 2 == 1) {
      if (!lineEnd) pendingGbk_ = gbk.back();  // the first byte of the next pair
      gbk.pop_back();
    }
    if (lineEnd) {
      pendingUtf8_.clear();
      lineOffset_ = 0;
    }
    if (!gbk.empty()) pipeline_.AddLine(std::move(gbk));
    return std::nullopt;
  }

 private:
  glyph::BatchPipeline& pipeline_;
  bool utf8_, doubleByte_;
  std::string pendingUtf8_;  // an unfinished character (or BOM) of the line
  std::string pendingGbk_;   // an odd byte waiting for its pair
  std::size_t lineOffset_ = 0;  // UTF-8 bytes of the line converted so far
};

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
  auto input = BatchInput::Open(opt);
  if (!input) return kExitFailure;
  if (const auto problem = SameFileProblem(opt, *input)) {
    PrintError(*problem);
    return kExitUsage;
  }
  // Both outputs are checked before anything is converted.
  for (const std::string* out : {&opt.CodeOut, &opt.AsmOut}) {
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
    currentFile.clear();

    NamedSink codeSink(code, opt.CodeOut, currentFile), asmSink(assembly, opt.AsmOut, currentFile);
    glyph::BatchPipeline pipeline(settings, codeSink, asmSink);  // workers start now
    LineFeeder feeder(pipeline, encoding == glyph::InputEncoding::Utf8, settings.Settings.DoubleByte == 1);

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
    // Runs onto the same outputs rename their pairs one after the other.
    glyph::OutputFoldersLock lock({opt.CodeOut, opt.AsmOut});
    currentFile = opt.CodeOut;
    code.Commit();
    currentFile = opt.AsmOut;
    assembly.Commit();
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
