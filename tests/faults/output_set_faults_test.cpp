// A run's outputs under signals: a signal at the first rename waits until
// every output is new, a signal midway leaves no temporary file even where
// the folder was renamed meanwhile, and no temporary file is ever more
// readable than its target.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "cli/batch_command.h"
#include "cli/cli_args.h"
#include "fault_support.h"
#include "glyph/io/file_layer.h"
#include "glyph/io/file_ops.h"
#include "glyph/io/output_set.h"
#include "glyph/io/temp_registry.h"

namespace {

using faults::FileBytes;
using faults::PutFile;
using faults::TempDir;

// Runs `child` in a child process with standard error silenced; its wait status.
template <typename Fn>
int InChild(Fn&& child) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::_exit(child());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// The open files of this process without a name in `folder` ("/folder/#123 (deleted)").
std::size_t UnnamedFilesIn(const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string prefix = fs::canonical(folder).string() + "/#";
  std::size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
    const std::string target = fs::read_symlink(e.path(), ec).string();
    if (!ec && target.starts_with(prefix) && target.ends_with(" (deleted)")) ++n;
  }
  return n;
}

// The system's calls, but the first rename of the run raises SIGTERM once it is done.
int gRenames = 0;
glyph::FileOps SigtermAfterFirstRename() {
  glyph::FileOps ops = glyph::SystemFileOps();
  ops.rename = [](const char* a, const char* b) {
    const int r = glyph::SystemFileOps().rename(a, b);
    if (++gRenames == 1) ::raise(SIGTERM);
    return r;
  };
  ops.renameat2 = [](int da, const char* a, int db, const char* b, unsigned f) {
    const int r = glyph::SystemFileOps().renameat2(da, a, db, b, f);
    if (++gRenames == 1) ::raise(SIGTERM);
    return r;
  };
  return ops;
}

TEST(OutputSetSignals, SigtermAtTheFirstRenameWaitsUntilEveryOutputIsNew) {
  TempDir dir;
  PutFile(dir / "input.txt", "ab\n");
  pixanto_cli::CliOptions opt;
  opt.Command = pixanto_cli::CliCommand::Batch;
  opt.FontName = "AR PL UMing CN";
  opt.CodeOut = dir / "code.c";
  opt.AsmOut = dir / "code.asm";
  opt.SheetOut = dir / "sheet.png";
  opt.Input = dir / "input.txt";
  opt.Jobs = 1;
  testing::internal::CaptureStderr();
  ASSERT_EQ(pixanto_cli::RunBatchCommand(opt), pixanto_cli::kExitOk) << testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStderr();
  const std::string newCode = FileBytes(opt.CodeOut), newAsm = FileBytes(opt.AsmOut),
                    newSheet = FileBytes(opt.SheetOut);
  for (bool oldFiles : {true, false}) {
    SCOPED_TRACE(oldFiles ? "over old files" : "new files");
    for (const std::string* out : {&opt.CodeOut, &opt.AsmOut, &opt.SheetOut}) {
      ::unlink(out->c_str());
      if (oldFiles) PutFile(*out, "old");
    }
    const int status = InChild([&] {
      glyph::RemoveTempsOnSignals();
      gRenames = 0;
      const glyph::ScopedFileOps ops(SigtermAfterFirstRename());
      return pixanto_cli::RunBatchCommand(opt);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(FileBytes(opt.CodeOut), newCode);
    EXPECT_EQ(FileBytes(opt.AsmOut), newAsm);
    EXPECT_EQ(FileBytes(opt.SheetOut), newSheet);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"input.txt", "code.c", "code.asm", "sheet.png"}));
  }
}

// A file system without O_TMPFILE: temporary files with names.
glyph::FileOps WithoutUnnamedFiles() {
  glyph::FileOps ops = glyph::SystemFileOps();
  ops.openat = [](int d, const char* p, int f, mode_t m) {
    if ((f & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return glyph::SystemFileOps().openat(d, p, f, m);
  };
  return ops;
}

// a.bin (there before, "old a") and b.bin (new) in `folder`, opened and
// written, not yet committed.
void OpenAndWriteTwo(glyph::OutputSet& outputs, const std::filesystem::path& folder) {
  outputs.Add("--a", folder / "a.bin");
  outputs.Add("--b", folder / "b.bin");
  outputs.Open();
  outputs.Sink(0).Write("new a");
  outputs.Sink(1).Write("new b");
}

// What a renamed folder holds after the run: its old file, byte for byte,
// and nothing else; the folder goes afterwards.
void ExpectOnlyTheOldFileIn(const std::filesystem::path& moved) {
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(moved)) left.insert(e.path().filename());
  EXPECT_EQ(left, std::set<std::string>{"a.bin"});
  EXPECT_EQ(FileBytes(moved / "a.bin"), "old a");
  std::filesystem::remove_all(moved);
}

TEST(OutputSetSignals, EveryTerminatingSignalRemovesTemporariesFromAFolderRenamedMeanwhile) {
  for (const bool named : {true, false})
    for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
      SCOPED_TRACE(std::string(named ? "named" : "unnamed") + " temporaries, signal " + std::to_string(signo));
      TempDir dir;
      ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
      PutFile(dir / "out/a.bin", "old a");
      const int status = InChild([&] {
        glyph::RemoveTempsOnSignals();
        const glyph::ScopedFileOps ops(named ? WithoutUnnamedFiles() : glyph::SystemFileOps());
        glyph::OutputSet outputs;
        OpenAndWriteTwo(outputs, dir / "out");
        if (::rename((dir / "out").c_str(), (dir / "moved").c_str()) != 0) return 91;
        ::raise(signo);
        return 92;  // the signal ends the process first
      });
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), 128 + signo);
      ExpectOnlyTheOldFileIn(dir / "moved");
    }
}

// The folder renamed before the commit: the run fails and leaves nothing there.
TEST(OutputSetFolders, AFolderRenamedDuringTheRunKeepsNoTemporaryFile) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "named" : "unnamed");
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
    PutFile(dir / "out/a.bin", "old a");
    {
      const glyph::ScopedFileOps ops(named ? WithoutUnnamedFiles() : glyph::SystemFileOps());
      glyph::OutputSet outputs;
      OpenAndWriteTwo(outputs, dir / "out");
      ASSERT_EQ(::rename((dir / "out").c_str(), (dir / "moved").c_str()), 0);
      try {
        outputs.Commit();
        ADD_FAILURE() << "the commit did not fail";
      } catch (const glyph::OutputError& e) {
        EXPECT_STREQ(e.what(), "File not found");
      }
    }
    ExpectOnlyTheOldFileIn(dir / "moved");
  }
}

// The permission bits of the temporary files of a set and of a text file writer.
TEST(OutputSetModes, TemporaryIsNeverMoreReadableThanItsTarget) {
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0644}}) {
    for (const bool named : {true, false}) {
      SCOPED_TRACE(std::to_string(mode) + (named ? " named" : " unnamed"));
      TempDir dir;
      PutFile(dir / "t.bin", "old");
      ASSERT_EQ(::chmod((dir / "t.bin").c_str(), mode), 0);
      const glyph::ScopedFileOps ops(named ? WithoutUnnamedFiles() : glyph::SystemFileOps());
      glyph::OutputSet outputs;
      outputs.Add("--t", dir / "t.bin");
      outputs.Open();
      std::size_t seen = 0;
      const auto check = [&](int fd) {
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        EXPECT_EQ(st.st_mode & 0777 & ~mode, 0u) << std::oct << (st.st_mode & 0777);
        ++seen;
      };
      for (const std::string& name : dir.Names()) {
        if (name == "t.bin") continue;
        const int fd = ::open((dir / name).c_str(), O_RDONLY);
        check(fd);
        ::close(fd);
      }
      if (!named) {
        EXPECT_EQ(UnnamedFilesIn(dir.Path()), 1u);
        namespace fs = std::filesystem;
        const std::string prefix = fs::canonical(dir.Path()).string() + "/#";
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
          std::error_code ec;
          const std::string target = fs::read_symlink(e.path(), ec).string();
          if (!ec && target.starts_with(prefix)) check(std::stoi(e.path().filename().string()));
        }
      }
      EXPECT_EQ(seen, 1u);
      outputs.Sink(0).Write("new");
      outputs.Commit();
      struct stat st {};
      ASSERT_EQ(::stat((dir / "t.bin").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode);
      EXPECT_EQ(FileBytes(dir / "t.bin"), "new");
    }
    // The writer of single files names its temporary file.
    TempDir dir;
    PutFile(dir / "w.txt", "old");
    ASSERT_EQ(::chmod((dir / "w.txt").c_str(), mode), 0);
    glyph::TextFileWriter writer(dir / "w.txt");
    for (const std::string& name : dir.Names()) {
      if (name == "w.txt") continue;
      struct stat st {};
      ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777 & ~mode, 0u) << name << " " << std::oct << (st.st_mode & 0777);
    }
  }
}

// Every call of a three-output commit failing in turn, two outputs over old
// files and one new: a failure leaves every output old (the new one absent)
// and no other file; a success every output new.
TEST(OutputSetFaults, EveryFailingCallLeavesEveryOutputOld) {
  for (const bool named : {false, true}) {
    TempDir dir;
    const std::string a = dir / "a.bin", b = dir / "b.bin", c = dir / "c.bin";
    const std::string bigA(100000, 'A');  // more than one buffered write
    const auto prepare = [&] {
      PutFile(a, "old a");
      PutFile(b, "old b");
      ::unlink(c.c_str());
    };
    const auto run = [&]() -> bool {
      try {
        glyph::OutputSet outputs;
        outputs.Add("--a", a);
        outputs.Add("--b", b);
        outputs.Add("--c", c);
        outputs.Open();
        outputs.Sink(0).Write(bigA);
        outputs.Sink(1).Write("new b");
        outputs.Sink(2).Write("new c");
        outputs.Commit();
        return true;
      } catch (const glyph::OutputError& e) {
        EXPECT_TRUE(e.Name == a || e.Name == b || e.Name == c) << e.Name;
        return false;
      }
    };
    const glyph::ScopedFileOps ops(named ? WithoutUnnamedFiles() : glyph::SystemFileOps());
    for (const auto& op : faults::AllOps()) {
      prepare();
      const int calls = faults::CountCalls(op.Op, [&] { run(); });
      for (int n = 1; n <= calls; ++n)
        for (const auto& err : faults::FailingErrnos()) {
          SCOPED_TRACE(std::string(named ? "named: " : "unnamed: ") + op.Name + " #" + std::to_string(n) +
                       " fails with " + err.Name);
          prepare();
          bool ok = false;
          {
            glyph::ScopedFileFault fault(op.Op, n, err.Err);
            ok = run();
          }
          if (op.MustFail) {
            EXPECT_FALSE(ok);
          }
          if (ok) {
            EXPECT_TRUE(FileBytes(a) == bigA);
            EXPECT_EQ(FileBytes(b), "new b");
            EXPECT_EQ(FileBytes(c), "new c");
          } else {
            EXPECT_EQ(FileBytes(a), "old a");
            EXPECT_EQ(FileBytes(b), "old b");
            EXPECT_EQ(FileBytes(c), "<missing>");
          }
          const std::set<std::string> names = ok ? std::set<std::string>{"a.bin", "b.bin", "c.bin"}
                                                 : std::set<std::string>{"a.bin", "b.bin"};
          EXPECT_EQ(dir.Names(), names);
        }
    }
  }
}

// A large output on standard output goes through an unnamed copy in the
// temporary folder, not memory, and reaches the stream whole; a copy that
// cannot be kept is an error that writes nothing to the stream.
TEST(OutputSetStreams, ALargeStreamOutputIsKeptInTheTemporaryFolder) {
  TempDir dir;
  std::string chunk(100000, '\0');
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 7 % 251);
  constexpr int kChunks = 100;  // 10 MB
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "the copy fails" : "the copy works");
    const std::string out = dir / "stdout.bin";
    PutFile(out, "");
    const int status = InChild([&] {
      const int fd = ::open(out.c_str(), O_WRONLY | O_APPEND);
      ::dup2(fd, STDOUT_FILENO);
      std::optional<glyph::ScopedFileFault> fault;
      if (failing) fault.emplace(glyph::FileOp::Write, 1, ENOSPC);
      glyph::OutputSet outputs;
      outputs.Add("--bin", "-");
      outputs.Open();
      try {
        for (int i = 0; i < kChunks; ++i) outputs.Sink(0).Write(chunk);
        if (UnnamedFilesIn(std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") != 1)
          return 3;
        outputs.Commit();
      } catch (const glyph::OutputError& e) {
        const std::string want = "standard output: cannot keep a copy in the temporary folder Disk full";
        return e.Name + " " + e.what() == want ? 4 : 5;
      }
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    if (failing) {
      EXPECT_EQ(WEXITSTATUS(status), 4);
      EXPECT_EQ(FileBytes(out), "");
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      const std::string got = FileBytes(out);
      ASSERT_EQ(got.size(), chunk.size() * kChunks);
      for (int i = 0; i < kChunks; ++i) ASSERT_TRUE(got.compare(chunk.size() * i, chunk.size(), chunk) == 0) << i;
    }
  }
}

}  // namespace
