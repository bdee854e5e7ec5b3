// pixanto-cli shape, run as the real executable.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor_fixture.h"

namespace glyph::testing {
namespace {

namespace fs = std::filesystem;

struct CliRun {
  int Status;
  std::string Out, Err;
};

[[maybe_unused]] std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class CliShape : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef PIXANTO_CLI
    GTEST_SKIP() << "pixanto-cli is not built";
#endif
    dir_ = fs::path(::testing::TempDir()) / ("pixanto-cli-shape-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Arguments are quoted for the shell; none of ours holds a quote.
  CliRun Cli(const std::string& args) {
#ifdef PIXANTO_CLI
    const fs::path err = dir_ / "stderr.txt";
    const std::string cmd = std::string("'") + PIXANTO_CLI + "' shape " + args + " 2>'" +
                            err.string() + "'";
    CliRun run{-1, "", ""};
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.Out.append(buf, n);
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = Slurp(err);
    return run;
#else
    (void)args;
    return {-1, "", ""};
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

  fs::path dir_;
};

TEST_F(CliShape, PrintsTheCLineThenTheAssemblerLines) {
  EditorRig rig;
  rig.Draw.SetFormat(4);
  rig.FormatIndex = 4;
  for (int k = 0; k < 32; ++k) rig.Draw.LightDot(k, (k * 5) % 32, kRed);
  const std::string file = Path("diagonal.shp");
  rig.Draw.SaveShape(file);

  const CliRun vertical = Cli("'" + file + "'");
  EXPECT_EQ(vertical.Status, 0) << vertical.Err;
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
  for (const Case& k : {Case{Path("absent.shp"), "File not found"},
                        Case{shortFile, "Read beyond end of file"}}) {
    const CliRun run = Cli("'" + k.File + "'");
    EXPECT_EQ(run.Status, 1) << k.File;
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
    EXPECT_EQ(run.Status, 2) << args;
    EXPECT_TRUE(run.Out.empty()) << args;
    EXPECT_NE(run.Err.find("usage"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace glyph::testing
