// pixanto-cli table run as a process: slot bytes, the C file compiling,
// usage errors and outputs that stay as they were on a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli_process.h"

namespace {

namespace fs = std::filesystem;

using cli_process::ReadFile;
using cli_process::ShellQuote;
using Result = cli_process::CliRun;

class TableCliTest : public ::testing::Test {
 protected:
  Result Shell(const std::string& command) { return cli_process::RunShell(command, dir); }
  Result Run(const std::vector<std::string>& args) { return cli_process::RunCli(args, dir); }
  std::string P(const char* name) const { return (dir / name).string(); }

  // The bytes of the C pane that `render` prints for one character.
  std::vector<unsigned char> RenderBytes(const std::string& utf8, const std::vector<std::string>& opts) {
    std::vector<std::string> args = {"render"};
    args.insert(args.end(), opts.begin(), opts.end());
    args.push_back("--");
    args.push_back(utf8);
    const Result r = Run(args);
    EXPECT_EQ(r.Code, 0) << r.Err;
    std::vector<unsigned char> out;
    const auto open = r.Out.find('{'), close = r.Out.find('}');
    std::string values = r.Out.substr(open + 1, close - open - 1);
    for (std::size_t p = 0; p < values.size();) {
      const std::size_t comma = values.find(',', p);
      out.push_back(static_cast<unsigned char>(std::stoi(values.substr(p, comma - p))));
      p = comma == std::string::npos ? values.size() : comma + 1;
    }
    return out;
  }

  const cli_process::ScratchDir scratch{"pixanto-table-test"};
  const fs::path dir = scratch.Path();
};

std::vector<unsigned char> Slot(const std::string& bin, std::size_t slot, std::size_t bytes) {
  return {bin.begin() + static_cast<std::ptrdiff_t>(slot * bytes),
          bin.begin() + static_cast<std::ptrdiff_t>((slot + 1) * bytes)};
}

TEST_F(TableCliTest, Gb2312BinaryIsTheRenderCommandsBytesAtTheClassicAddress) {
  const std::vector<std::string> opts = {"--font", "AR PL UMing CN", "--format", "16x16",
                                         "--bit-order", "d7-d0", "--direction", "horizontal"};
  std::vector<std::string> args = {"table", "--charset", "gb2312", "--bin", P("t.bin"), "--report", P("t.tsv")};
  args.insert(args.end(), opts.begin(), opts.end());
  const Result r = Run(args);
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::string bin = ReadFile(P("t.bin"));
  ASSERT_EQ(bin.size(), 8178u * 32);
  // (H, L) at ((H - 0xA1) * 94 + (L - 0xA1)) * 32
  const struct { const char* Utf8; int H, L; } chars[] = {{"啊", 0xB0, 0xA1}, {"中", 0xD6, 0xD0}, {"Ａ", 0xA3, 0xC1}, {"齄", 0xF7, 0xFE}};
  for (const auto& c : chars)
    EXPECT_EQ(Slot(bin, static_cast<std::size_t>((c.H - 0xA1) * 94 + (c.L - 0xA1)), 32), RenderBytes(c.Utf8, opts)) << c.Utf8;
  EXPECT_NE(r.Err.find("8178 slots of 32 bytes: 261696 bytes"), std::string::npos) << r.Err;
  const std::string tsv = ReadFile(P("t.tsv"));
  EXPECT_NE(tsv.find("slots\t8178\n"), std::string::npos) << tsv;
  EXPECT_NE(tsv.find("table_bytes\t261696\n"), std::string::npos) << tsv;
}

TEST_F(TableCliTest, AsciiRangeSlotsAreOneBytePiecesAndJobsDoNotChangeTheBytes) {
  const std::vector<std::string> opts = {"--font", "DejaVu Sans", "--format", "8x16", "--bit-order", "d0-d7", "--direction", "vertical"};
  auto table = [&](const char* jobs, const char* bin, const char* c, const char* asmOut) {
    std::vector<std::string> args = {"table", "--charset", "ascii", "--range", "0x20-0x7F", "--jobs", jobs,
                                     "--bin", P(bin), "--c-out", P(c), "--asm-out", P(asmOut)};
    args.insert(args.end(), opts.begin(), opts.end());
    const Result r = Run(args);
    EXPECT_EQ(r.Code, 0) << r.Err;
  };
  table("1", "a1.bin", "a1.c", "a1.asm");
  table("7", "a7.bin", "a7.c", "a7.asm");
  const std::string bin = ReadFile(P("a1.bin"));
  ASSERT_EQ(bin.size(), 96u * 16);
  EXPECT_EQ(ReadFile(P("a7.bin")), bin);
  EXPECT_EQ(ReadFile(P("a7.c")), ReadFile(P("a1.c")));
  EXPECT_EQ(ReadFile(P("a7.asm")), ReadFile(P("a1.asm")));
  for (const char* ch : {"A", "g", "~", " "})
    EXPECT_EQ(Slot(bin, static_cast<std::size_t>(ch[0] - 0x20), 16), RenderBytes(ch, opts)) << ch;
  const std::string assembly = ReadFile(P("a1.asm"));
  EXPECT_EQ(assembly.rfind(";  20  \r\n DB  ", 0), 0u) << assembly.substr(0, 80);
  EXPECT_NE(assembly.find("\r\n;  7F\r\n DB  "), std::string::npos);  // DEL: no character shown
}

TEST_F(TableCliTest, TheCFileCompilesAndItsSlotMacroFindsTheBinarysBytes) {
  for (const char* enc : {"gbk", "utf-8"}) {
    SCOPED_TRACE(enc);
    for (const char* charset : {"gb2312", "gbk", "ascii"}) {
      SCOPED_TRACE(charset);
      std::vector<std::string> args = {"table", "--charset", charset, "--font", "AR PL UMing CN", "--format", "16x16",
                                       "--name", "hz16", "--comment-encoding", enc,
                                       "--c-out", P("hz16.c"), "--bin", P("hz16.bin")};
      if (std::string(charset) == "gb2312") args.insert(args.end(), {"--zones", "16-87"});
      ASSERT_EQ(Run(args).Code, 0);
      const std::string code = ReadFile(P("hz16.c"));
      // 啊 (B0A1) or 'A'
      const bool ascii = std::string(charset) == "ascii";
      std::ofstream(P("main.c")) << "#include <stdio.h>\n#include \"hz16.c\"\n"
                                 << "int main(void) {\n  int i; const int code = " << (ascii ? "0x41" : "0xB0A1") << ";\n"
                                 << "  printf(\"%d %d %X\\n\", HZ16_SLOTS, HZ16_BYTES, HZ16_FIRST_CODE);\n"
                                 << "  for (i = 0; i < HZ16_BYTES; ++i) printf(\"%d,\", hz16[HZ16_SLOT(code)][i]);\n"
                                 << "  return 0;\n}\n";
      const Result cc = Shell("cd " + ShellQuote(dir.string()) + " && gcc -c -Wall -Wextra -Werror hz16.c -o hz16.o && "
                              "gcc -Wall -Wextra -Werror main.c -o main && ./main");
      ASSERT_EQ(cc.Code, 0) << cc.Err;
      const std::string bin = ReadFile(P("hz16.bin"));
      std::size_t slot = ascii ? 0x41 - 0x20 : std::string(charset) == "gbk" ? (0xB0 - 0x81) * 190 + (0xA1 - 0x40) - 1 : 0;
      std::string want = std::string(charset) == "gbk" ? "23940 32 8140\n" : ascii ? "95 32 20\n" : "6768 32 B0A1\n";
      for (unsigned char b : Slot(bin, slot, 32)) want += std::to_string(b) + ",";
      EXPECT_EQ(cc.Out, want);
      if (!ascii) {
        const std::string ah = std::string(enc) == "gbk" ? "/* B0A1 \xB0\xA1 */\r\n" : "/* B0A1 啊 */\r\n";
        EXPECT_NE(code.find(ah), std::string::npos);
      }
    }
  }
}

// The array links from C and from C++ (an Arduino sketch is C++): the C
// file compiled either way, a second file reaching the array through the
// --h-out header, compiled either way. At 32x32 the full block's slot is too
// long for one C89 line and wraps; no line of either file passes 509.
TEST_F(TableCliTest, TheArrayLinksFromCAndCppThroughItsHeader) {
  const Result r = Run({"table", "--charset", "gbk", "--font", "AR PL UMing CN", "--format", "32x32", "--size", "30",
                        "--name", "hz32", "--c-out", P("hz32.c"), "--h-out", P("hz32.h"), "--bin", P("hz32.bin")});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::string code = ReadFile(P("hz32.c")), header = ReadFile(P("hz32.h"));
  for (const std::string* text : {&code, &header}) {
    std::size_t longest = 0;
    for (std::size_t p = 0, end; p < text->size(); p = end + 2) {
      end = text->find("\r\n", p);
      ASSERT_NE(end, std::string::npos);
      longest = std::max(longest, end - p);
    }
    EXPECT_LE(longest, 509u);
  }
  EXPECT_NE(code.find("\r\n   254,254,"), std::string::npos);  // a wrapped slot: the full block's

  const std::string reader =
      "#include <stdio.h>\n#include \"hz32.h\"\n"
      "int main(void) {\n  const int codes[2] = {0xA880, 0xB0A1};\n  int c, i;\n"
      "  for (c = 0; c < 2; ++c) {\n"
      "    for (i = 0; i < HZ32_BYTES; ++i) printf(\"%d,\", hz32[HZ32_SLOT(codes[c])][i]);\n"
      "    printf(\"\\n\");\n  }\n  return 0;\n}\n";
  std::ofstream(P("main.c")) << reader;
  std::ofstream(P("main.cpp")) << reader;
  const std::string bin = ReadFile(P("hz32.bin"));
  std::string want;
  for (const std::size_t slot : {std::size_t{(0xA8 - 0x81) * 190 + (0x80 - 0x40) - 1},
                                 std::size_t{(0xB0 - 0x81) * 190 + (0xA1 - 0x40) - 1}}) {
    for (unsigned char b : Slot(bin, slot, 128)) want += std::to_string(b) + ",";
    want += "\n";
  }
  ASSERT_NE(want.find("254,254,254,254"), std::string::npos);
  // The table compiled as C and as C++, each linked with a C and a C++ user.
  const Result objects = Shell("cd " + ShellQuote(dir.string()) +
                               " && gcc -std=c89 -pedantic -Wall -Wextra -Werror -x c -c hz32.c -o c.o"
                               " && g++ -std=c++98 -pedantic -Wall -Wextra -Werror -x c++ -c hz32.c -o cpp.o");
  ASSERT_EQ(objects.Code, 0) << objects.Err;
  for (const char* object : {"c.o", "cpp.o"})
    for (const char* user : {"gcc -std=c89 -pedantic main.c", "g++ -std=c++98 -pedantic main.cpp",
                             "g++ -std=c++20 main.cpp"}) {
      SCOPED_TRACE(std::string(object) + " / " + user);
      const Result cc = Shell("cd " + ShellQuote(dir.string()) + " && rm -f main && " + user +
                              " -Wall -Wextra -Werror " + object + " -o main && ./main");
      ASSERT_EQ(cc.Code, 0) << cc.Err;
      EXPECT_EQ(cc.Out, want);
    }
}

TEST_F(TableCliTest, OptionErrorsAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"table", "--bin", "x.bin"},
      {"table", "--charset", "big5", "--bin", "x.bin"},
      {"table", "--charset", "gbk"},
      {"table", "--charset", "gbk", "--zones", "1-2", "--bin", "x.bin"},
      {"table", "--charset", "gb2312", "--range", "0-5", "--bin", "x.bin"},
      {"table", "--charset", "gb2312", "--zones", "0-87", "--bin", "x.bin"},
      {"table", "--charset", "gb2312", "--zones", "87-16", "--bin", "x.bin"},
      {"table", "--charset", "ascii", "--range", "0x20-0x100", "--bin", "x.bin"},
      {"table", "--charset", "ascii", "--name", "int", "--c-out", "x.c"},
      {"table", "--charset", "ascii", "--name", "9lives", "--c-out", "x.c"},
      {"table", "--charset", "ascii", "--name", "class", "--h-out", "x.h"},
      {"table", "--charset", "ascii", "--name", "_", "--h-out", "x.h"},
      {"table", "--charset", "ascii", "--bin", "x", "--h-out", "./x"},
      {"table", "--charset", "ascii", "--c-out", "x", "--h-out", "x"},
      {"table", "--charset", "ascii", "--h-out"},
      {"table", "--charset", "ascii", "--h-out", ""},
      {"batch", "--h-out", "x.h", "--c-out", "a", "--asm-out", "b"},
      {"table", "--charset", "ascii", "--bin", "x", "--c-out", "x"},
      {"table", "--charset", "ascii", "--bin", "x", "--report", "./x"},  // one file by two names
      {"table", "--charset", "ascii", "--asm-out", "x", "--sheet", "./x"},
      {"table", "--charset", "ascii", "--bin", "x", "--one-byte"},
      {"table", "--charset", "ascii", "--bin", "x", "--comment-encoding", "latin1"},
      {"table", "--charset", "ascii", "--bin", "x", "extra"},
      {"table", "--charset", "ascii", "--bin"},
      {"batch", "--charset", "gbk", "--c-out", "a", "--asm-out", "b"},
  };
  for (const auto& args : cases) {
    const Result r = Run(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(r.Code, 2) << shown;
    EXPECT_EQ(r.Err.rfind("pixanto-cli: ", 0), 0u) << shown << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << shown << r.Err;
    EXPECT_FALSE(fs::exists(P("x.bin")) || fs::exists(P("x")));
  }
}

TEST_F(TableCliTest, AFailedOutputLeavesEveryOutputAsItWas) {
  std::ofstream(P("old.bin")) << "old binary";
  std::ofstream(P("old.c")) << "old c";
  std::ofstream(P("old.h")) << "old h";
  for (const char* failing : {"--asm-out", "--h-out"}) {
    SCOPED_TRACE(failing);
    std::vector<std::string> args = {"table", "--charset", "gb2312", "--zones", "16-16", "--font", "AR PL UMing CN",
                                     "--bin", P("old.bin"), "--c-out", P("old.c"), failing, P("missing/dir/t.x")};
    if (std::string(failing) != "--h-out") args.insert(args.end(), {"--h-out", P("old.h")});
    const Result r = Run(args);
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("missing/dir/t.x"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadFile(P("old.bin")), "old binary");
    EXPECT_EQ(ReadFile(P("old.c")), "old c");
    EXPECT_EQ(ReadFile(P("old.h")), "old h");
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 3u);  // no temporary file left behind
  }
}

// A refused --name says why; a long one is quoted by its start.
TEST_F(TableCliTest, ARefusedNameSaysWhy) {
  const std::string longName(5000, 'n');
  const struct {
    std::string Name, Message;
  } cases[] = {
      {"typeof_unqual", "invalid value \"typeof_unqual\" for --name (a keyword of C or C++)"},
      {"main", "invalid value \"main\" for --name (main is the program's entry point)"},
      {"_", "invalid value \"_\" for --name (reserved: no _ first)"},
      {"font_", "invalid value \"font_\" for --name (reserved: no _ last (the macros would hold __))"},
      {longName, "invalid value \"" + std::string(40, 'n') + "...\" for --name (5000 characters, more than 63)"},
      {std::string(63, 'a') + "\xE5\xAD\x97", "invalid value \"" + std::string(40, 'a') +
                                                "...\" for --name (66 characters, more than 63)"},
      {std::string(39, 'a') + "\xE5\xAD\x97" + std::string(30, 'a'),
       "invalid value \"" + std::string(39, 'a') + "...\" for --name (72 characters, more than 63)"},
  };
  for (const auto& c : cases) {
    const Result r = Run({"table", "--charset", "ascii", "--c-out", P("x.c"), "--name", c.Name});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "pixanto-cli: " + c.Message + "\n");
  }
  EXPECT_FALSE(fs::exists(P("x.c")));
}

// The report goes to standard error; when that fails the run is no success.
TEST_F(TableCliTest, AFailedReportOnStandardErrorIsAnError) {
  const std::string table = ShellQuote(PIXANTO_CLI) + " table --charset ascii --range 0x41-0x42 --font 'DejaVu Sans' --bin " +
                            ShellQuote(P("t.bin"));
  const Result ok = Shell(table);
  ASSERT_EQ(ok.Code, 0) << ok.Err;
  ASSERT_NE(ok.Err.find("2 slots"), std::string::npos) << ok.Err;
  EXPECT_EQ(Shell(table + " 2>/dev/full").Code, 1);
}

}  // namespace
