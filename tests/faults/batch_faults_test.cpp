// Every call of the file layer failing in turn along a batch run with output
// files: the core conversion into two file writers, and pixanto-cli's batch
// command. Each listing file is either as it was or completely new, never
// both new after a failure (for the command: both as they were), no
// temporary file is left, and the next run works.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/batch_command.h"
#include "cli/cli_args.h"
#include "fault_support.h"
#include "glyph/batch/conversion.h"
#include "glyph/batch/one_word_code.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"
#include "glyph/io/file_ops.h"
#include "glyph/text/codepage.h"

namespace {

using faults::FileBytes;
using faults::PutFile;
using faults::TempDir;

constexpr const char* kFont = "AR PL UMing CN";
const std::string kOldCode = "previous C listing\r\n";
const std::string kOldAsm = "previous assembler listing\r\n";

// Enough 32 x 32 entries that each listing takes more than one buffered write.
std::vector<std::string> BatchLines() {
  const std::string line = glyph::Utf8ToGbk("请在这里输入您要处理的字串").Bytes;
  return std::vector<std::string>(30, line);
}

class CoreBatch {
 public:
  explicit CoreBatch(const TempDir& dir)
      : image_(glyph::kRenderBitmapSize, glyph::kRenderBitmapSize),
        canvas_(image_),
        code_(dir / "code.c"),
        asm_(dir / "code.asm") {}

  // The CLI's order: both writers, the run, then C commit and assembler commit.
  void Run() {
    glyph::TGetOneWordCode conv(canvas_);
    conv.Settings.Font.Name = kFont;
    conv.Settings.Font.Size = 11;
    conv.Settings.FormatIndex = 4;
    conv.Settings.BitOrder = 1;
    conv.Settings.Direction = 1;
    conv.Settings.DoubleByte = 1;
    glyph::TextFileWriter code(code_);
    glyph::TextFileWriter assembly(asm_);
    conv.CodeFile = &code;
    conv.AsmFile = &assembly;
    const auto lines = BatchLines();
    glyph::ConvertLines(conv, lines);
    code.Commit();
    assembly.Commit();
  }

 private:
  glyph::Bitmap image_;
  glyph::RenderCanvas canvas_;
  std::string code_, asm_;
};

struct Outcome {
  bool Failed = false;
  std::string Message;
};

// Runs `run` with every failing call in turn and checks the files after each.
// With `together`, a failed run leaves both files old.
void FailEveryCall(const TempDir& dir, const std::function<Outcome()>& run,
                   const std::function<void(const Outcome&, int err)>& checkMessage, bool together) {
  const std::string code = dir / "code.c", assembly = dir / "code.asm";
  const std::set<std::string> names = {"code.c", "code.asm", "input.txt"};
  const auto prepare = [&] {
    PutFile(code, kOldCode);
    PutFile(assembly, kOldAsm);
  };
  prepare();
  ASSERT_FALSE(run().Failed);
  const std::string newCode = FileBytes(code), newAsm = FileBytes(assembly);
  ASSERT_GT(newCode.size(), 65536u);
  ASSERT_GT(newAsm.size(), 65536u);

  for (const auto& op : faults::AllOps()) {
    prepare();
    const int calls = faults::CountCalls(op.Op, [&] { run(); });
    // Two files: at least two of each call, and more than one write each.
    if (faults::OnEveryWritePath(op.Op)) {
      EXPECT_GE(calls, op.Op == glyph::FileOp::Write ? 4 : 2) << op.Name;
    }
    for (int n = 1; n <= calls; ++n)
      for (const auto& err : faults::FailingErrnos()) {
        SCOPED_TRACE(std::string(op.Name) + " #" + std::to_string(n) + " fails with " + err.Name);
        prepare();
        Outcome out;
        {
          glyph::ScopedFileFault fault(op.Op, n, err.Err);
          out = run();
        }
        if (op.MustFail) {
          EXPECT_TRUE(out.Failed);
        }
        const std::string c = FileBytes(code), a = FileBytes(assembly);
        EXPECT_TRUE(c == kOldCode || c == newCode) << "C listing half written";
        EXPECT_TRUE(a == kOldAsm || a == newAsm) << "assembler listing half written";
        if (out.Failed) {
          EXPECT_FALSE(c == newCode && a == newAsm) << "failure reported after both were written";
          if (together) {
            EXPECT_EQ(c, kOldCode) << "one output replaced, the other not";
            EXPECT_EQ(a, kOldAsm) << "one output replaced, the other not";
          }
          checkMessage(out, err.Err);
        } else {
          EXPECT_EQ(c, newCode);
          EXPECT_EQ(a, newAsm);
        }
        EXPECT_EQ(dir.Names(), names);
        // The next run works.
        ASSERT_FALSE(run().Failed);
        EXPECT_EQ(FileBytes(code), newCode);
        EXPECT_EQ(FileBytes(assembly), newAsm);
      }
  }
}

TEST(BatchFaults, CoreConversionIntoFileWriters) {
  TempDir dir;
  PutFile(dir / "input.txt", "");
  CoreBatch batch(dir);
  FailEveryCall(
      dir,
      [&] {
        Outcome out;
        try {
          batch.Run();
        } catch (const glyph::EInOutError& e) {
          out = {true, e.what()};
        }
        return out;
      },
      [](const Outcome& out, int err) { EXPECT_EQ(out.Message, faults::LayerText(err)); }, false);
}

TEST(BatchFaults, CliBatchCommand) {
  TempDir dir;
  std::string input;
  for (const auto& line : BatchLines()) input += glyph::GbkToUtf8(line) + "\n";
  PutFile(dir / "input.txt", input);
  pixanto_cli::CliOptions opt;
  opt.Command = pixanto_cli::CliCommand::Batch;
  opt.FontName = kFont;
  opt.Glyph.FormatIndex = 4;
  opt.CodeOut = dir / "code.c";
  opt.AsmOut = dir / "code.asm";
  opt.Input = dir / "input.txt";
  opt.Jobs = 1;  // the fault counter is not shared between threads
  FailEveryCall(
      dir,
      [&] {
        testing::internal::CaptureStderr();
        const int status = pixanto_cli::RunBatchCommand(opt);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(status == pixanto_cli::kExitOk || status == pixanto_cli::kExitFailure);
        return Outcome{status != pixanto_cli::kExitOk, message};
      },
      [&](const Outcome& out, int err) {
        // "<file>: <text>" naming one of the two outputs.
        const std::string text = faults::LayerText(err) + "\n";
        EXPECT_TRUE(out.Message.find(opt.CodeOut + ": " + text) != std::string::npos ||
                    out.Message.find(opt.AsmOut + ": " + text) != std::string::npos)
            << out.Message;
      },
      true);
}

}  // namespace
