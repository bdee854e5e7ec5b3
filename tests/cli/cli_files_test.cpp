// pixanto-cli's files as a process sees them: outputs checked before any
// conversion, compared as files, standard input and standard output taken
// at their word, signals and concurrent runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_process.h"
#include "glyph/batch/conversion.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/text/codepage.h"

namespace {

namespace fs = std::filesystem;

using cli_process::ReadFile;
using cli_process::ShellQuote;
using cli_process::WriteFile;
using Result = cli_process::CliRun;

class CliFiles : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir / "work"); }

  // `shell`, with "CLI" standing for the executable, run in the work folder.
  Result Sh(const std::string& shell) { return cli_process::RunShellWithCli(shell, dir, dir / "work"); }
  std::string W() const { return (dir / "work").string(); }
  std::string P(const std::string& name) const { return (dir / "work" / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "work")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  const cli_process::ScratchDir scratch{"pixanto-cli-files"};
  const fs::path dir = scratch.Path();
};

bool OneLine(const std::string& err) {
  return !err.empty() && err.back() == '\n' && err.find('\n') == err.size() - 1 &&
         err.rfind("pixanto-cli: ", 0) == 0 && err.find('\x1B') == std::string::npos;
}

glyph::BatchListings InMemory(const std::vector<std::string>& gbkLines, bool doubleByte) {
  glyph::Bitmap bmp(glyph::kRenderBitmapSize, glyph::kRenderBitmapSize);
  glyph::RenderCanvas canvas(bmp);
  glyph::TGetOneWordCode conv(canvas);
  conv.Settings.Font.Name = "AR PL UMing CN";
  conv.Settings.Font.Size = 11;
  conv.Settings.FormatIndex = 0;
  conv.Settings.BitOrder = 1;
  conv.Settings.Direction = 1;
  conv.Settings.DoubleByte = doubleByte ? 1 : 0;
  return glyph::ConvertToMemory(conv, gbkLines);
}

const std::string kBatch = "CLI batch --font 'AR PL UMing CN' --format 8x8 ";

TEST_F(CliFiles, OutputsAreCheckedAsFilesBeforeAnyConversion) {
  WriteFile(P("in.txt"), "ab\n");
  WriteFile(P("readonly.txt"), "ro");
  fs::permissions(P("readonly.txt"), static_cast<fs::perms>(0444));
  WriteFile(P("linked.txt"), "hl");
  fs::create_hard_link(P("linked.txt"), P("linked2.txt"));
  fs::create_directory(P("folder"));
  ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
  fs::create_symlink("c.txt", P("alias.txt"));
  fs::create_symlink("in.txt", P("in-alias.txt"));
  struct Case {
    std::string args;
    int code;
    std::string err;
  } cases[] = {
      {"--c-out c.txt --asm-out ./c.txt in.txt", 2, "--c-out and --asm-out name the same file"},
      {"--c-out c.txt --asm-out alias.txt in.txt", 2, "--c-out and --asm-out name the same file"},
      {"--c-out folder/../c.txt --asm-out c.txt in.txt", 2, "--c-out and --asm-out name the same file"},
      {"--c-out in.txt --asm-out a.txt in.txt", 2, "--c-out names the input file"},
      {"--c-out c.txt --asm-out in-alias.txt in.txt", 2, "--asm-out names the input file"},
      {"--c-out c.txt --asm-out ./in.txt < in.txt", 2, "--asm-out names the input file"},
      {"--c-out c.txt --asm-out folder in.txt", 1, "folder: File access denied"},
      {"--c-out fifo --asm-out a.txt in.txt", 1, "fifo: File access denied"},
      {"--c-out /dev/null --asm-out a.txt in.txt", 1, "/dev/null: File access denied"},
      {"--c-out c.txt --asm-out /dev/full in.txt", 1, "/dev/full: File access denied"},
      {"--c-out readonly.txt --asm-out a.txt in.txt", 1, "readonly.txt: File access denied"},
      {"--c-out c.txt --asm-out linked.txt in.txt", 1, "linked.txt: File access denied"},
      {"--c-out c.txt --asm-out none/a.txt in.txt", 1, "none/a.txt: File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    WriteFile(P("c.txt"), "old C");
    const auto before = Names();
    const Result r = Sh(kBatch + c.args);
    EXPECT_EQ(r.Code, c.code);
    EXPECT_EQ(r.Err, "pixanto-cli: " + c.err + "\n");
    EXPECT_EQ(ReadFile(P("c.txt")), "old C");
    EXPECT_EQ(ReadFile(P("in.txt")), "ab\n");
    EXPECT_EQ(Names(), before);  // nothing created, no temporary file left
  }
  EXPECT_EQ(ReadFile(P("readonly.txt")), "ro");
  EXPECT_EQ(ReadFile(P("linked2.txt")), "hl");
  EXPECT_TRUE(fs::is_fifo(P("fifo")));
}

TEST_F(CliFiles, DeviceNodeOutputIsNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  WriteFile(P("in.txt"), "ab\n");
  ASSERT_EQ(::mknod(P("x").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  const Result r = Sh(kBatch + "--c-out x --asm-out a.txt in.txt");
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "pixanto-cli: x: File access denied\n");
  EXPECT_TRUE(fs::is_character_file(P("x")));
  EXPECT_FALSE(fs::exists(P("a.txt")));
}

TEST_F(CliFiles, SymlinkedAndLongNamedOutputs) {
  WriteFile(P("in.txt"), "ab\n");
  WriteFile(P("real.c"), "old");
  ::chmod(P("real.c").c_str(), 0600);
  fs::create_symlink("real.c", P("c.txt"));
  const std::string longName(250, 'L');
  const Result r = Sh(kBatch + "--c-out c.txt --asm-out " + longName + " in.txt");
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(fs::is_symlink(P("c.txt")));
  EXPECT_EQ(ReadFile(P("real.c")), InMemory({"ab"}, true).CodeText);
  EXPECT_EQ(fs::status(P("real.c")).permissions(), static_cast<fs::perms>(0600));
  EXPECT_EQ(ReadFile(P(longName)), InMemory({"ab"}, true).AsmText);
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(CliFiles, StandardInputIsReadFromTheCallersPositionOnly) {
  WriteFile(P("in.txt"), "xy\nab\n");
  for (const char* enc : {"auto", "gbk", "utf-8"}) {
    SCOPED_TRACE(enc);
    const Result r = Sh("{ read -r h; " + kBatch + "--input-encoding " + enc +
                        " --c-out c.txt --asm-out a.txt; } < in.txt");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(ReadFile(P("c.txt")), InMemory({"ab"}, true).CodeText);
  }
  const Result closed = Sh(kBatch + "--c-out c.txt --asm-out a.txt <&-");
  EXPECT_EQ(closed.Code, 1);
  EXPECT_TRUE(OneLine(closed.Err)) << closed.Err;
  EXPECT_NE(closed.Err.find("standard input is closed"), std::string::npos) << closed.Err;
}

TEST_F(CliFiles, FailedWritesToStandardOutputAreErrors) {
  WriteFile(P("x.shp"), std::string(8200, '\0'));
  const char* commands[] = {"CLI --help", "CLI --version", "CLI render A", "CLI render --preview A",
                            "CLI fonts", "CLI shape x.shp", "CLI shape --help"};
  for (const char* cmd : commands) {
    SCOPED_TRACE(cmd);
    const Result r = Sh(std::string(cmd) + " > /dev/full");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "pixanto-cli: standard output: Disk full\n");
  }
  const Result preview = Sh("CLI render --preview A 2>/dev/full >/dev/null");
  EXPECT_EQ(preview.Code, 1);
  const Result closedOut = Sh("CLI --version >&-");
  EXPECT_EQ(closedOut.Code, 1);
  EXPECT_TRUE(OneLine(closedOut.Err)) << closedOut.Err;
}

TEST_F(CliFiles, EveryMessageIsOneEscapedLine) {
  WriteFile(P("v.shp"), std::string(8200, '\0'));
  struct Case {
    std::string cmd;
    int code;
    std::string err;
  } cases[] = {
      {"CLI render --font \"$(printf 'No\\nSuch\\033[2J')\" A", 2,
       "unknown font \"No\\x0ASuch\\x1B[2J\" (pixanto-cli fonts lists the installed ones)"},
      {"CLI shape \"$(printf -- '--bogus\\033')\" v.shp", 2,
       "shape: unknown option \"--bogus\\x1B\" (usage: pixanto-cli shape [--direction D] FILE.shp)"},
      {"CLI shape --direction=\"$(printf 'up\\nx')\" v.shp", 2,
       "shape: invalid value \"up\\x0Ax\" for --direction (0, 1, horizontal or vertical) (usage: "
       "pixanto-cli shape [--direction D] FILE.shp)"},
      {"CLI shape", 2, "shape: no shape file given (usage: pixanto-cli shape [--direction D] FILE.shp)"},
      {"CLI shape \"$(printf 'no\\rfile.shp')\"", 1, "no\\x0Dfile.shp: File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    const Result r = Sh(c.cmd);
    EXPECT_EQ(r.Code, c.code);
    EXPECT_EQ(r.Err, "pixanto-cli: " + c.err + "\n");
  }
  // Option values ignore case in the shape command as elsewhere.
  const Result lower = Sh("CLI shape --direction horizontal v.shp");
  const Result upper = Sh("CLI shape --direction=HORIZONTAL v.shp");
  ASSERT_EQ(lower.Code, 0) << lower.Err;
  EXPECT_EQ(upper.Code, 0) << upper.Err;
  EXPECT_EQ(upper.Out, lower.Out);
  EXPECT_EQ(Sh("CLI shape --direction Vertical v.shp").Code, 0);
}

// A line far longer than the reader's buffer, in both modes and encodings:
// pairs and UTF-8 characters straddle the parts, and the listings are those
// of the whole line.
TEST_F(CliFiles, LongLinesStreamInPartsWithTheSameListings) {
  std::string utf8 = "a";  // an odd start: two-byte pairs straddle every character
  for (int i = 0; i < 30000; ++i) utf8 += i % 7 == 0 ? "x" : "中";
  utf8 += "z";
  const std::string gbk = glyph::Utf8ToGbk(utf8).Bytes;
  ASSERT_FALSE(gbk.empty());
  WriteFile(P("u.txt"), "\xEF\xBB\xBF" + utf8 + "\r\nq\n");
  WriteFile(P("g.txt"), gbk + "\r\nq");
  for (bool doubleByte : {true, false}) {
    const glyph::BatchListings want = InMemory({gbk, "q"}, doubleByte);
    for (const char* in : {"u.txt", "g.txt"}) {
      SCOPED_TRACE(std::string(in) + (doubleByte ? " two bytes" : " one byte"));
      const Result r = Sh(kBatch + (doubleByte ? "" : "--one-byte ") + "--jobs 2 --c-out c.txt --asm-out a.txt < " + in);
      ASSERT_EQ(r.Code, 0) << r.Err;
      EXPECT_TRUE(ReadFile(P("c.txt")) == want.CodeText);
      EXPECT_TRUE(ReadFile(P("a.txt")) == want.AsmText);
    }
  }
}

// The temporary files the process `pid` has in `folder`: named ones, and
// open ones without a name ("/folder/#123 (deleted)").
std::size_t TemporariesOf(pid_t pid, const fs::path& folder, const std::vector<std::string>& names) {
  std::size_t count = names.size();
  const std::string prefix = fs::canonical(folder).string() + "/#";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = fs::read_symlink(e.path(), ec).string();
    if (!ec && target.starts_with(prefix) && target.ends_with(" (deleted)")) ++count;
  }
  return count;
}

// A terminating signal midway: the temporary files go, the outputs stay as
// they were, and the exit status is 128 + the signal.
TEST_F(CliFiles, SignalsRemoveTemporaryFiles) {
  for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
    SCOPED_TRACE(signo);
    WriteFile(P("c.txt"), "old C");
    ASSERT_EQ(::mkfifo(P("feed").c_str(), 0600), 0);
    const pid_t pid = cli_process::StartBatchOnFifo(
        W(), "feed", {"--format", "8x8", "--input-encoding", "gbk", "--c-out", "c.txt", "--asm-out", "a.txt"});
    ASSERT_GE(pid, 0);
    const int feed = ::open(P("feed").c_str(), O_WRONLY);
    ASSERT_GE(feed, 0);
    const std::string line = "abcdefgh\n";
    ASSERT_EQ(::write(feed, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    // Wait until both temporary files exist: the run is under way.
    const auto temporaries = [&] {
      std::vector<std::string> named;
      for (const std::string& n : Names())
        if (n != "c.txt" && n != "feed") named.push_back(n);
      return TemporariesOf(pid, W(), named);
    };
    for (int i = 0; i < 500 && temporaries() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(temporaries(), 2u);
    ASSERT_EQ(::kill(pid, signo), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(feed);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signo);
    fs::remove(P("feed"));
    EXPECT_EQ(Names(), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(ReadFile(P("c.txt")), "old C");
  }
}

// Runs at once onto the same two outputs: each pair left is one run's.
TEST_F(CliFiles, ConcurrentRunsLeaveAConsistentPair) {
  constexpr int kRuns = 40;
  std::string script;
  for (int i = 0; i < kRuns; ++i) {
    std::string text;
    for (int k = 0; k < 200; ++k) text += static_cast<char>('A' + i % 26), text += static_cast<char>('a' + i / 26);
    WriteFile(P("in" + std::to_string(i) + ".txt"), text + "\n");
    script += "(" + kBatch + "--jobs 1 --c-out c.txt --asm-out a.txt in" + std::to_string(i) +
              ".txt; echo $? > ../status" + std::to_string(i) + ") & ";
  }
  for (int round = 0; round < 6; ++round) {  // without the lock about one round in three mixes
    const Result r = Sh(script + "wait");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    for (int i = 0; i < kRuns; ++i) EXPECT_EQ(ReadFile(dir / ("status" + std::to_string(i))), "0\n") << i;
    const std::string c = ReadFile(P("c.txt")), a = ReadFile(P("a.txt"));
    // The first comment of each listing names the run's piece.
    ASSERT_GE(c.size(), 6u);
    ASSERT_GE(a.size(), 5u);
    EXPECT_EQ(c.substr(4, 2), a.substr(3, 2));
    const std::string piece = c.substr(4, 2);
    const int run = (piece[1] - 'a') * 26 + (piece[0] - 'A');
    std::string text;
    for (int k = 0; k < 200; ++k) text += piece;
    EXPECT_EQ(c, InMemory({text}, true).CodeText) << "run " << run;
    EXPECT_EQ(a, InMemory({text}, true).AsmText) << "run " << run;
    EXPECT_EQ(Names().size(), kRuns + 2u);  // inputs and the pair, no temporary file
  }
}

}  // namespace
