// pixanto-cli's outputs as a set: outputs that name the program's own
// streams, the font file as an output, the file size limit, a full file
// system at commit time, a closed standard output and SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_process.h"

namespace {

namespace fs = std::filesystem;

using cli_process::ReadFile;
using cli_process::ShellQuote;
using cli_process::WriteFile;
using Result = cli_process::CliRun;

const std::string kFont = "--font 'AR PL UMing CN' ";
const std::string kTable = "CLI table " + kFont + "--charset ascii ";

class CliOutputs : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir / "work"); }

  // `shell`, with "CLI" standing for the executable, run in the work folder.
  Result Sh(const std::string& shell) { return cli_process::RunShellWithCli(shell, dir, dir / "work"); }
  std::string P(const std::string& name) const { return (dir / "work" / name).string(); }
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  const cli_process::ScratchDir scratch{"pixanto-cli-outputs"};
  const fs::path dir = scratch.Path();
};

TEST_F(CliOutputs, OutputsOnTheOwnStreamsAreWrittenThroughThem) {
  ASSERT_EQ(Sh(kTable + "--bin ref.bin").Code, 0);
  const std::string bin = ReadFile(P("ref.bin"));
  ASSERT_EQ(bin.size(), 95u * 32u);
  // Appended to the file behind ">>", which stays the same file.
  for (const char* name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "out.log"}) {
    SCOPED_TRACE(name);
    WriteFile(P("out.log"), "log\n");
    const Result r = Sh(kTable + "--bin " + name + " >> out.log");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(ReadFile(P("out.log")) == "log\n" + bin);
  }
  for (const char* name : {"/dev/stderr", "/dev/fd/2", "/proc/self/fd/2"}) {
    SCOPED_TRACE(name);
    WriteFile(P("err.log"), "log\n");
    const Result r = Sh(kTable + "--bin " + name + " 2>> err.log");
    ASSERT_EQ(r.Code, 0);
    EXPECT_TRUE(ReadFile(P("err.log")).starts_with("log\n" + bin));  // the summary follows
  }
  // Through a pipe.
  for (const char* name : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(name);
    const Result r = Sh(kTable + "--bin " + name + " | cat > piped.bin");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(ReadFile(P("piped.bin")) == bin);
  }
  // A picture on standard error beside render's listing on standard output.
  WriteFile(P("err.log"), "log\n");
  const Result png = Sh("CLI render " + kFont + "--png /dev/stderr A 2>> err.log");
  ASSERT_EQ(png.Code, 0);
  EXPECT_FALSE(png.Out.empty());
  EXPECT_TRUE(ReadFile(P("err.log")).starts_with("log\n\x89PNG\r\n"));
  // batch's C listing on standard output, the assembler listing in a file.
  WriteFile(P("in.txt"), "ab\n");
  ASSERT_EQ(Sh("CLI batch " + kFont + "--c-out c.ref --asm-out a.ref in.txt").Code, 0);
  const Result listing = Sh("CLI batch " + kFont + "--c-out - --asm-out a.asm in.txt");
  ASSERT_EQ(listing.Code, 0) << listing.Err;
  EXPECT_EQ(listing.Out, ReadFile(P("c.ref")));
  EXPECT_EQ(ReadFile(P("a.asm")), ReadFile(P("a.ref")));
}

TEST_F(CliOutputs, TwoOutputsOnOneStreamOrBesideTheCommandsTextExitTwo) {
  WriteFile(P("in.txt"), "ab\n");
  ASSERT_EQ(Sh("CLI batch " + kFont + "--c-out in.c --asm-out in.asm in.txt").Code, 0);
  struct Case {
    std::string Command, Message;
  } cases[] = {
      {"CLI render " + kFont + "--png /dev/stdout A >> out.log",
       "--png names standard output, which already takes the listing"},
      {"CLI render " + kFont + "--png - A >> out.log", "--png names standard output, which already takes the listing"},
      {"CLI decode --png /proc/self/fd/1 in.c >> out.log",
       "--png names standard output, which already takes the dots"},
      {kTable + "--bin - --c-out /dev/stdout >> out.log", "--bin and --c-out name the same file"},
      {kTable + "--bin /dev/stderr --report /proc/self/fd/2 >> out.log", "--bin and --report name the same file"},
      {"CLI batch " + kFont + "--c-out /dev/stdout --asm-out /dev/fd/1 in.txt >> out.log",
       "--c-out and --asm-out name the same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Command);
    WriteFile(P("out.log"), "log\n");
    const Result r = Sh(c.Command);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "pixanto-cli: " + c.Message + "\n");
    EXPECT_EQ(ReadFile(P("out.log")), "log\n");
  }
}

// The font's own file, with a fontconfig setup of the test's own that has it.
TEST_F(CliOutputs, TheFontFileIsNeverAnOutput) {
  const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::exists(font)) GTEST_SKIP() << "no " << font;
  fs::create_directories(P("fonts"));
  fs::copy_file(font, P("fonts/DejaVuSans.ttf"));
  fs::create_symlink("fonts/DejaVuSans.ttf", P("link.ttf"));
  WriteFile(P("fonts.conf"), "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + P("fonts") + "</dir><cachedir>" +
                                 P("cache") + "</cachedir></fontconfig>\n");
  const std::string bytes = ReadFile(P("fonts/DejaVuSans.ttf"));
  WriteFile(P("in.txt"), "ab\n");
  const std::string env = "FONTCONFIG_FILE=" + ShellQuote(P("fonts.conf")) + " ";
  struct Case {
    std::string Command, Message;
  } cases[] = {
      {"CLI table --font 'DejaVu Sans' --charset ascii --bin fonts/DejaVuSans.ttf", "--bin names the font file"},
      {"CLI table --font 'DejaVu Sans' --charset ascii --report link.ttf", "--report names the font file"},
      {"CLI render --font 'DejaVu Sans' --png fonts/DejaVuSans.ttf A", "--png names the font file"},
      {"CLI batch --font 'DejaVu Sans' --c-out c.txt --asm-out link.ttf in.txt", "--asm-out names the font file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Command);
    const Result r = Sh(env + c.Command);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "pixanto-cli: " + c.Message + "\n");
    EXPECT_TRUE(ReadFile(P("fonts/DejaVuSans.ttf")) == bytes);
  }
}

TEST_F(CliOutputs, TheFileSizeLimitIsAnErrorThatLeavesNothing) {
  for (bool old : {false, true}) {
    SCOPED_TRACE(old ? "over an old file" : "a new file");
    if (old) WriteFile(P("big.bin"), "old");
    const Result r = Sh("ulimit -f 8; CLI table " + kFont + "--charset gb2312 --bin big.bin --report big.tsv");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "pixanto-cli: big.bin: File too large\n");
    EXPECT_EQ(Names(dir / "work"), old ? std::vector<std::string>{"big.bin"} : std::vector<std::string>{});
    if (old) {
      EXPECT_EQ(ReadFile(P("big.bin")), "old");
    }
  }
}

TEST_F(CliOutputs, AClosedStandardOutputSaysSo) {
  for (const std::string& cmd : {std::string("CLI --version"), "CLI render " + kFont + "A", kTable + "--bin -"}) {
    SCOPED_TRACE(cmd);
    const Result r = Sh(cmd + " >&-");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err.substr(r.Err.find("pixanto-cli: ")), "pixanto-cli: standard output: File not open\n");
  }
}

// The listings of one batch run go to a file system with room for the
// first but not for both: neither changes, though the old files' room would
// have been enough for the second after the first had replaced its file.
TEST_F(CliOutputs, AFullFileSystemAtCommitTimeLeavesEveryOutputOld) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const fs::path mnt = dir / "small";
  fs::create_directories(mnt);
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=2m") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    fs::path p;
    ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
  } unmount{mnt};
  std::string text;
  for (int i = 0; i < 60; ++i) text += "请在这里输入";
  WriteFile(P("in.txt"), text + "\n");
  ASSERT_EQ(Sh("CLI batch " + kFont + "--c-out c.ref --asm-out a.ref in.txt").Code, 0);
  const auto pages = [](std::uintmax_t bytes) { return (bytes + 4095) / 4096; };
  const std::uintmax_t codePages = pages(fs::file_size(P("c.ref"))), asmPages = pages(fs::file_size(P("a.ref")));
  // Each listing takes one buffer, so it is written to the disk only at commit time.
  ASSERT_GT(codePages, 2u);
  ASSERT_LT(fs::file_size(P("c.ref")), 65536u);
  ASSERT_LT(fs::file_size(P("a.ref")), 65536u);
  WriteFile(mnt / "c.txt", "old C");  // a page each
  WriteFile(mnt / "a.txt", "old asm");
  struct statvfs vfs {};
  ASSERT_EQ(::statvfs(mnt.c_str(), &vfs), 0);
  ASSERT_EQ(vfs.f_frsize, 4096u);
  // Room for all of the C listing and all but two pages of the other.
  const std::uintmax_t room = codePages + asmPages - 2;
  ASSERT_GT(vfs.f_bavail, room);
  WriteFile(mnt / "filler", std::string((vfs.f_bavail - room) * 4096, 'x'));
  ASSERT_EQ(::statvfs(mnt.c_str(), &vfs), 0);
  ASSERT_EQ(vfs.f_bavail, room);
  const Result r = Sh("CLI batch " + kFont + "--c-out " + ShellQuote((mnt / "c.txt").string()) + " --asm-out " +
                      ShellQuote((mnt / "a.txt").string()) + " in.txt");
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "pixanto-cli: " + (mnt / "a.txt").string() + ": Disk full\n");
  EXPECT_EQ(ReadFile(mnt / "c.txt"), "old C");
  EXPECT_EQ(ReadFile(mnt / "a.txt"), "old asm");
  EXPECT_EQ(Names(mnt), (std::vector<std::string>{"a.txt", "c.txt", "filler"}));
  // With room for both, the run replaces both.
  fs::remove(mnt / "filler");
  ASSERT_EQ(Sh("CLI batch " + kFont + "--c-out " + ShellQuote((mnt / "c.txt").string()) + " --asm-out " +
               ShellQuote((mnt / "a.txt").string()) + " in.txt")
                .Code,
            0);
  EXPECT_EQ(ReadFile(mnt / "c.txt"), ReadFile(P("c.ref")));
  EXPECT_EQ(ReadFile(mnt / "a.txt"), ReadFile(P("a.ref")));
}

// Unnamed temporary files: not even SIGKILL midway leaves one.
TEST_F(CliOutputs, SigkillMidwayLeavesNoTemporaryFile) {
  WriteFile(P("c.txt"), "old C");
  ASSERT_EQ(::mkfifo(P("feed").c_str(), 0600), 0);
  const pid_t pid = cli_process::StartBatchOnFifo(
      P(""), "feed", {"--font", "AR PL UMing CN", "--input-encoding", "gbk", "--c-out", "c.txt", "--asm-out", "a.txt"});
  ASSERT_GE(pid, 0);
  const int feed = ::open(P("feed").c_str(), O_WRONLY);
  ASSERT_GE(feed, 0);
  ASSERT_EQ(::write(feed, "ab\n", 3), 3);
  // Wait until both temporary files are open: the run is under way.
  const std::string prefix = fs::canonical(P("")).string() + "/#";
  const auto unnamed = [&] {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
      const std::string target = fs::read_symlink(e.path(), ec).string();
      if (!ec && target.starts_with(prefix)) ++n;
    }
    return n;
  };
  for (int i = 0; i < 500 && unnamed() < 2 && Names(dir / "work").size() < 4; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool named = Names(dir / "work").size() > 2;
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::close(feed);
  fs::remove(P("feed"));
  if (named) GTEST_SKIP() << "this file system has no unnamed files (O_TMPFILE)";
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Names(dir / "work"), std::vector<std::string>{"c.txt"});
  EXPECT_EQ(ReadFile(P("c.txt")), "old C");
}

}  // namespace
