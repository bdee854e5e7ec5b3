// FONTCONFIG_FILE naming something fontconfig cannot read to an end (a
// device, a FIFO, a folder) is refused before fontconfig starts, instead of
// spinning or blocking in it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/cli_process.h"

namespace {

using namespace cli_process;

struct Case {
  const char* Label;
  std::string Assignments;  // shell words put before the command
};

TEST(FontconfigFile, ANameThatIsNotARegularFileIsRefusedBeforeFontconfigStarts) {
  ScratchDir dir("pixanto-fcfile");
  const fs::path fifo = dir.Path() / "fonts.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Case cases[] = {
      {"a device", "FONTCONFIG_FILE=/dev/zero"},
      {"a FIFO", "FONTCONFIG_FILE=" + ShellQuote(fifo.string())},
      {"a folder", "FONTCONFIG_FILE=" + ShellQuote(dir.Path().string())},
      {"a relative name found in FONTCONFIG_PATH",
       "FONTCONFIG_PATH=" + ShellQuote(dir.Path().string()) + " FONTCONFIG_FILE=fonts.fifo"},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"render", "--font", "DejaVu Sans", "A"}, {"fonts"}};
  for (const auto& c : cases) {
    for (const auto& args : commands) {
      // The timeout only ends a run that hangs, which is the fault itself.
      const CliRun r = RunShell("env " + c.Assignments + " timeout 60 " + CliCommand(args), dir.Path());
      EXPECT_EQ(r.Code, 1) << c.Label << ", " << args[0] << ": " << r.Err;
      EXPECT_NE(r.Err.find("is not a regular file"), std::string::npos) << c.Label << ": " << r.Err;
      EXPECT_TRUE(r.Out.empty()) << c.Label;
    }
  }
  // The suite's own configuration, a regular file, is taken as before.
  const CliRun ok = RunCli({"render", "--font", "DejaVu Sans", "A"}, dir.Path());
  EXPECT_EQ(ok.Code, 0) << ok.Err;
}

}  // namespace
