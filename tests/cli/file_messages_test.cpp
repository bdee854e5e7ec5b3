// Messages that say what went wrong: a symlink loop, a folder that makes no
// files, a sheet too large for its glyphs (naming the scale that fits) and
// counts in the singular.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_process.h"

namespace {

namespace fs = std::filesystem;

using cli_process::WriteFile;
using Result = cli_process::CliRun;

class FileMessagesTest : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string>& args) { return cli_process::RunCli(args, dir.Path()); }
  std::string P(const char* name) const { return (dir.Path() / name).string(); }
  // The test folder's entries besides the ones the test made.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    return names;
  }

  cli_process::ScratchDir dir{"pixanto-file-messages"};
};

TEST_F(FileMessagesTest, ASymlinkLoopIsCalledOne) {
  fs::create_symlink("loop2", P("loop1"));
  fs::create_symlink("loop1", P("loop2"));
  WriteFile(P("in.txt"), "A\n");
  const Result r = Run({"batch", "--font", "DejaVu Sans", "--c-out", P("loop1"), "--asm-out", P("a.asm"), P("in.txt")});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "pixanto-cli: " + P("loop1") + ": Symlink loop (too many levels of symbolic links)\n");
  EXPECT_FALSE(fs::exists(P("a.asm")));
}

TEST_F(FileMessagesTest, AFileOfAFolderThatMakesNoFilesIsNotCalledMissing) {
  ASSERT_TRUE(fs::exists("/proc/1/comm"));
  const Result r = Run({"render", "--font", "DejaVu Sans", "--png", "/proc/1/comm", "A"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err.find("File not found"), std::string::npos) << r.Err;
  // Root may write the file, but /proc makes no file beside it; others may not write it.
  EXPECT_EQ(r.Err, "pixanto-cli: /proc/1/comm: File access denied\n");
}

TEST_F(FileMessagesTest, ASheetTooLargeNamesTheLargestScaleThatFits) {
  // 95 codes in rows of 16, 32 dots wide: a row is 16 * (32 * scale + 1) + 1
  // pixels, at most 32768, so 63 fits and 64 does not.
  const Result table = Run({"table", "--font", "DejaVu Sans", "--charset", "ascii", "--format", "32x32", "--sheet",
                            P("s.png"), "--scale", "64", "--bin", P("t.bin")});
  EXPECT_EQ(table.Code, 2) << table.Err;
  EXPECT_EQ(table.Err,
            "pixanto-cli: --sheet: 95 glyphs do not fit on one sheet at --scale 64; the largest scale that fits is "
            "--scale 63\n");
  // 1100 glyphs of 16 x 16 in rows of 32 need 35 rows of 16 * scale + 1 pixels.
  WriteFile(P("in.txt"), std::string(1100, 'A') + "\n");
  const Result batch = Run({"batch", "--font", "DejaVu Sans", "--one-byte", "--c-out", P("c.c"), "--asm-out",
                            P("a.asm"), "--sheet", P("s.png"), "--scale", "64", P("in.txt")});
  EXPECT_EQ(batch.Code, 2) << batch.Err;
  EXPECT_EQ(batch.Err,
            "pixanto-cli: --sheet: 1100 glyphs do not fit on one sheet at --scale 64; the largest scale that fits "
            "is --scale 58\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"in.txt"});  // nothing written, no temporary left
}

TEST_F(FileMessagesTest, OneSlotIsOneSlot) {
  const Result r = Run({"table", "--font", "DejaVu Sans", "--charset", "ascii", "--range", "0x41-0x41", "--bin", P("t.bin")});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Err.find("1 slot of 32 bytes: 32 bytes\n"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find("1 slots"), std::string::npos) << r.Err;
}

}  // namespace
