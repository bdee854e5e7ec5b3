// pixanto-cli COMMAND --help and help COMMAND: each command's own usage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_process.h"

namespace {

using Output = cli_process::CliRun;

class CommandHelp : public ::testing::Test {
 protected:
  Output RunCli(const std::vector<std::string>& args) { return cli_process::RunCli(args, scratch.Path()); }

  const cli_process::ScratchDir scratch{"pixanto-help-test"};
};

struct HelpCase {
  std::vector<std::string> Args;
  std::string FirstLine;  // the start of the usage's first line
};

TEST_F(CommandHelp, EachCommandPrintsItsOwnUsage) {
  const std::vector<HelpCase> cases = {
      {{"render", "--help"}, "Usage: pixanto-cli render [OPTIONS]"},
      {{"render", "--font", "AR PL UMing CN", "-h", "字"}, "Usage: pixanto-cli render"},
      {{"batch", "--c-out", "x.c", "--help"}, "Usage: pixanto-cli batch [OPTIONS]"},
      {{"table", "--help"}, "Usage: pixanto-cli table [OPTIONS] --charset"},
      {{"decode", "-h"}, "Usage: pixanto-cli decode"},
      {{"shape", "--help"}, "Usage: pixanto-cli shape [--direction D] FILE.shp"},
      {{"fonts", "--help"}, "Usage: pixanto-cli fonts"},
      {{"help", "batch"}, "Usage: pixanto-cli batch"},
      {{"--help", "render"}, "Usage: pixanto-cli render"},
  };
  for (const auto& c : cases) {
    const Output r = RunCli(c.Args);
    SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out.substr(0, c.FirstLine.size()), c.FirstLine);
    EXPECT_NE(r.Out.find("Exit status: 0 success"), std::string::npos);
  }
}

TEST_F(CommandHelp, GlyphCommandsListTheGlyphOptionsWithDefaults) {
  for (const char* command : {"render", "batch", "table"}) {
    const Output r = RunCli({command, "--help"});
    SCOPED_TRACE(command);
    EXPECT_NE(r.Out.find("--format F             0..4 or 8x8, 8x16, 16x16, 16x32, 32x32 (default 2"),
              std::string::npos);
    EXPECT_NE(r.Out.find("--size PT              size in points, 1 to 30 (default 11)"),
              std::string::npos);
  }
  EXPECT_EQ(RunCli({"fonts", "--help"}).Out.find("--size"), std::string::npos);
}

TEST_F(CommandHelp, TheOverviewListsEveryCommand) {
  const Output r = RunCli({"--help"});
  EXPECT_EQ(r.Code, 0);
  for (const char* line : {"pixanto-cli render ", "pixanto-cli batch ", "pixanto-cli shape ",
                           "pixanto-cli fonts", "pixanto-cli COMMAND --help"})
    EXPECT_NE(r.Out.find(line), std::string::npos) << line;
}

TEST_F(CommandHelp, HelpAfterTheEndOfOptionsIsAnArgument) {
  // "--" ends the options: the text "--help" is the character to render, and
  // that is no single character, so it is a usage error, not a help text.
  const Output r = RunCli({"render", "--", "--help"});
  EXPECT_NE(r.Code, 0);
  EXPECT_EQ(r.Out.find("Usage:"), std::string::npos);
}

TEST_F(CommandHelp, HelpForAnUnknownCommandIsAUsageError) {
  EXPECT_EQ(RunCli({"frobnicate", "--help"}).Code, 2);
}

}  // namespace
