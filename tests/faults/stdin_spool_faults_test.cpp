// The copy of standard input that the automatic encoding reads twice:
// every write and read of it checked, the outputs left alone on a failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "cli/batch_command.h"
#include "cli/cli_args.h"
#include "fault_support.h"
#include "glyph/io/file_ops.h"

namespace {

using faults::FileBytes;
using faults::PutFile;
using faults::TempDir;

// Standard input from a pipe holding `bytes` for the scope's lifetime.
class PipedStdin {
 public:
  explicit PipedStdin(const std::string& bytes) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    if (::write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fds[1]);
    saved_ = ::dup(STDIN_FILENO);
    ::dup2(fds[0], STDIN_FILENO);
    ::close(fds[0]);
  }
  ~PipedStdin() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_ = -1;
};

struct SpoolRun {
  int Status;
  std::string Err;
};

SpoolRun RunOnStdin(const pixanto_cli::CliOptions& opt, const std::string& input) {
  PipedStdin in(input);
  testing::internal::CaptureStderr();
  const int status = pixanto_cli::RunBatchCommand(opt);
  return {status, testing::internal::GetCapturedStderr()};
}

TEST(StdinSpoolFaults, EveryWriteAndReadOfTheCopyIsChecked) {
  TempDir dir;
  std::string input;
  for (int i = 0; i < 20; ++i) input += "每个字占用2个字节\n";
  pixanto_cli::CliOptions opt;
  opt.Command = pixanto_cli::CliCommand::Batch;
  opt.FontName = "AR PL UMing CN";
  opt.Glyph.FormatIndex = 0;
  opt.CodeOut = dir / "c.txt";
  opt.AsmOut = dir / "a.txt";
  opt.Jobs = 1;
  const SpoolRun clean = RunOnStdin(opt, input);
  ASSERT_EQ(clean.Status, 0) << clean.Err;
  const std::string wantC = FileBytes(opt.CodeOut), wantA = FileBytes(opt.AsmOut);
  ASSERT_GT(wantC.size(), 1000u);

  struct Case {
    glyph::FileOp op;
    int err;
    std::string message;
  } cases[] = {
      // The copy is written first: a full temporary folder.
      {glyph::FileOp::Write, ENOSPC,
       "pixanto-cli: standard input: cannot keep a copy in the temporary folder: Disk full\n"},
      {glyph::FileOp::Open, EACCES,
       "pixanto-cli: standard input: cannot keep a copy in the temporary folder: File access denied\n"},
      // ... and read back for the conversion.
      {glyph::FileOp::Read, EIO, "pixanto-cli: standard input: I/O error 1005\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PutFile(opt.CodeOut, "old C");
    PutFile(opt.AsmOut, "old asm");
    SpoolRun r;
    {
      glyph::ScopedFileFault fault(c.op, 1, c.err);
      r = RunOnStdin(opt, input);
    }
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, c.message);
    EXPECT_EQ(FileBytes(opt.CodeOut), "old C");
    EXPECT_EQ(FileBytes(opt.AsmOut), "old asm");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"a.txt", "c.txt"}));
  }
  // The next run works.
  const SpoolRun again = RunOnStdin(opt, input);
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(FileBytes(opt.CodeOut), wantC);
  EXPECT_EQ(FileBytes(opt.AsmOut), wantA);
}

}  // namespace
