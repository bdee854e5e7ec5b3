// pixanto-cli shape, run as the real executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cli/cli_process.h"
#include "editor_fixture.h"

namespace glyph::testing {
namespace {

namespace fs = std::filesystem;

using cli_process::CliRun;

class CliShape : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef PIXANTO_CLI
    GTEST_SKIP() << "pixanto-cli is not built";
#endif
  }

  // Arguments are quoted for the shell; none of ours holds a quote.
  CliRun Cli(const std::string& args) {
#ifdef PIXANTO_CLI
    return cli_process::RunShell(cli_process::ShellQuote(PIXANTO_CLI) + " shape " + args, dir_);
#else
    (void)args;
    return {};
#endif
  }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  // What loading the file into the editor with this direction lists.
  static std::string EditorListing(const std::string& file, std::uint8_t direction) {
    EditorRig rig;
    rig.Draw.Direction = direction;
    rig.Draw.LoadShape(file);
    std::string out;
    for (const auto& l : rig.Code.Lines) out += l + "\n";
    for (const auto& l : rig.Asm.Lines) out += l + "\n";
    return out;
  }

  const cli_process::ScratchDir scratch_{"pixanto-cli-shape"};
  const fs::path dir_ = scratch_.Path();
};

TEST_F(CliShape, PrintsTheCLineThenTheAssemblerLines) {
  EditorRig rig;
  rig.Draw.SetFormat(4);
  rig.FormatIndex = 4;
  for (int k = 0; k < 32; ++k) rig.Draw.LightDot(k, (k * 5) % 32, kRed);
  const std::string file = Path("diagonal.shp");
  rig.Draw.SaveShape(file);

  const CliRun vertical = Cli("'" + file + "'");
  EXPECT_EQ(vertical.Code, 0) << vertical.Err;
  EXPECT_EQ(vertical.Out, EditorListing(file, kVertical));
  EXPECT_EQ(std::count(vertical.Out.begin(), vertical.Out.end(), '\n'), 9);  // 1 + 8 lines
  EXPECT_EQ(vertical.Out.rfind("char code  {", 0), 0u);
  EXPECT_TRUE(vertical.Err.empty());

  const std::string horizontal = EditorListing(file, kHorizontal);
  ASSERT_NE(horizontal, vertical.Out);
  for (const char* opt : {"--direction 0", "--direction horizontal", "--direction=0"})
    EXPECT_EQ(Cli(std::string(opt) + " '" + file + "'").Out, horizontal) << opt;
  for (const char* opt : {"--direction 1", "--direction vertical"})
    EXPECT_EQ(Cli(std::string(opt) + " '" + file + "'").Out, vertical.Out) << opt;
}

TEST_F(CliShape, FileErrorsExitOneWithTheFileLayersText) {
  const std::string shortFile = Path("short.shp");
  std::ofstream(shortFile, std::ios::binary) << std::string(8199, '\0');
  struct Case {
    std::string File;
    const char* Text;
  };
  const std::string textFile = Path("notes.txt");
  std::ofstream(textFile, std::ios::binary) << std::string(9000, 'x');
  for (const Case& k : {Case{Path("absent.shp"), "File not found"},
                        Case{shortFile, "not a shape file (a shape file is exactly 8200 bytes)"},
                        Case{textFile, "not a shape file (a shape file is exactly 8200 bytes)"}}) {
    const CliRun run = Cli("'" + k.File + "'");
    EXPECT_EQ(run.Code, 1) << k.File;
    EXPECT_TRUE(run.Out.empty());
    EXPECT_NE(run.Err.find(k.Text), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(k.File), std::string::npos) << run.Err;
  }
  EXPECT_FALSE(fs::exists(Path("absent.shp")));
}

TEST_F(CliShape, UsageErrorsExitTwo) {
  const std::string file = Path("any.shp");
  for (const std::string& args : {std::string(""), "--direction 2 '" + file + "'",
                                 "--direction sideways '" + file + "'", "'" + file + "' --direction",
                                 "--bogus '" + file + "'", "'" + file + "' '" + file + "'"}) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.Code, 2) << args;
    EXPECT_TRUE(run.Out.empty()) << args;
    EXPECT_NE(run.Err.find("usage"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace glyph::testing
