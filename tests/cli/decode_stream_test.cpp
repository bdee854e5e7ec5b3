// pixanto-cli decode as a stream: real driver files, pipes held open, large
// listings in bounded memory, one reading of the comments, inputs that are
// no regular files, and the notes and messages on standard error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cli/cli_process.h"

namespace {

namespace fs = std::filesystem;

using cli_process::CliCommand;
using cli_process::CliRun;
using cli_process::ReadFile;
using cli_process::RunShell;
using cli_process::ShellQuote;
using cli_process::WriteFile;

// Runs the decode command as a child process on generated listings and checks its exit code,
// standard output and standard error. Most tests go through Cli or a shell command line, which
// give back a finished run; PipedChild instead keeps both pipes open, so a test can write a piece,
// read the answer and write again. The expected text comes from render's own output, from a run on
// a plain file or from literals. GoogleTest builds a new fixture for each test, so the files of
// one test never meet those of another.
class DecodeStreamTest : public ::testing::Test {
 protected:
  CliRun Cli(const std::vector<std::string>& args, const std::string& input = "") {
    return cli_process::RunCliWithInput(args, input, dir);
  }
  std::string P(const char* name) const { return (dir / name).string(); }

  // Must stay above dir: members are initialised in the order of declaration, and dir takes its
  // value from scratch.Path().
  const cli_process::ScratchDir scratch{"pixanto-decode-stream-test"};
  const fs::path dir = scratch.Path();
};

// The values of a listing line such as render prints.
std::vector<int> ValuesOf(const std::string& line) {
  std::vector<int> values;
  // Takes each run of digits as a decimal number and skips what lies between, so "{0,128,7}" gives
  // 0, 128, 7. It suits decimal listings only: "0x1F" would give 0 and 1.
  const std::regex number("[0-9]+");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
    values.push_back(std::stoi(it->str()));
  return values;
}

// Needs v in 0 to 255, as v >> 4 indexes a table of 16 digits. There are always two digits, so 5
// becomes 0x05; the GB2312 case below relies on that when it cuts off the "0x".
std::string Hex(int v) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[v >> 4] + kHex[v & 0xF];
}

// The man page's example, on a driver file as people write them: a byte-order
// mark, CR LF, includes, integer suffixes, casts, a table of two glyphs and
// the functions that use it.
TEST_F(DecodeStreamTest, TheManPagesDriverFileDecodes) {
  const std::vector<std::string> font = {"--font", "AR PL UMing CN", "--format", "16x16"};
  std::string previews;
  std::string driver = "\xEF\xBB\xBF#include <stdint.h>\r\n#include \"lcd.h\"\r\n\r\n"
                       "/* 16 x 16, column by column */\r\n"
                       "static const uint8_t font16[2][32] PROGMEM = {\r\n";
  int n = 0;
  for (const char* ch : {"A", "国"}) {
    std::vector<std::string> render = {"render", "--preview"};
    render.insert(render.end(), font.begin(), font.end());
    render.push_back(ch);
    const CliRun r = Cli(render);
    ASSERT_EQ(r.Code, 0) << r.Err;
    // With --preview the picture comes on standard error and the listing on standard output, so
    // Err holds exactly the dots that decode has to give back.
    previews += r.Err;
    // Only the first line, the C form, is parsed; the lines after it would add further numbers. 16
    // x 16 dots at 8 to a byte make the 32 values checked next.
    const std::vector<int> values = ValuesOf(r.Out.substr(0, r.Out.find('\n')));
    ASSERT_EQ(values.size(), 32u);
    driver += "  {";
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string v = Hex(values[i]);
      // Three spellings take turns: index 0 gives 0x..U, index 1 a cast before the hex value,
      // index 2 a decimal with u. The 8 in uint8_t must not be read as a value.
      driver += i % 3 == 0 ? v + "U" : i % 3 == 1 ? "(uint8_t)" + v : std::to_string(values[i]) + "u";
      driver += i + 1 < values.size() ? "," : "";
      // Splits each initialiser over two lines after its 16th value, so a glyph's data and its
      // trailing comment end one line below the brace that opens it.
      if (i == 15) driver += "\r\n   ";
    }
    driver += std::string("}, /* ") + (n++ == 0 ? "A" : "guo") + " */\r\n";
  }
  // Code after the table has braces, numbers and a format string with {%u} of its own. A decoder
  // that took any of these for data would add dots or a message, and the checks below would fail.
  driver += "};\r\n\r\nstatic uint8_t column;\r\n\r\n"
            "void lcd_glyph(uint8_t index) {\r\n"
            "  const uint8_t *g = font16[index];\r\n"
            "  for (uint8_t i = 0; i < 32; ++i) {\r\n"
            "    lcd_write(g[i] | 0x00U);  // a byte a column\r\n"
            "  }\r\n"
            "  printf(\"glyph {%u}; done\\n\", index);\r\n"
            "}\r\n";
  WriteFile(P("driver.c"), driver);
  const CliRun d = RunShell("cd " + ShellQuote(dir.string()) + " && " +
                                CliCommand({"decode", "--format", "16x16", "driver.c"}),
                            dir);
  ASSERT_EQ(d.Code, 0) << d.Err;
  EXPECT_EQ(d.Err, "");
  EXPECT_TRUE(d.Out.starts_with("glyph 1, line 6: A\n")) << d.Out;
  EXPECT_NE(d.Out.find("\nglyph 2, line 8: guo\n"), std::string::npos) << d.Out;
  std::string dots;
  // Keeps just the lines made wholly of # and dots, dropping headings and blank lines, so that the
  // rest can be compared with the two previews joined together.
  for (std::size_t at = 0; at < d.Out.size();) {
    const std::size_t end = d.Out.find('\n', at);
    const std::string line = d.Out.substr(at, end - at);
    if (!line.empty() && line.find_first_not_of("#.") == std::string::npos) dots += line + "\n";
    at = end + 1;
  }
  EXPECT_EQ(dots, previews);
}

// A child with pipes for standard input and output.
class PipedChild {
 public:
  // The child gets in[0] and out[1] as its standard input and output; standard error stays that of
  // the test. When a pipe or the fork fails, pid_ is not positive, so callers must check Started()
  // before anything else.
  explicit PipedChild(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
      // execv wants writable char pointers, so argv points into cli and copy, which must stay
      // alive and unchanged until the call. execv returns only on failure; _exit then ends the
      // child with 127 without running the test program's exit handlers.
      std::vector<char*> argv;
      std::string cli = PIXANTO_CLI;
      argv.push_back(cli.data());
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(cli.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent keeps only the far ends. Had it kept out[1] open, reading would never see the end
    // of the output.
    in_ = in[1];
    out_ = out[0];
  }
  // Cleans up when a failed assertion leaves the test early: the child is killed and reaped. After
  // Wait() this is skipped, since the system may have given the process number to another process.
  ~PipedChild() {
    CloseInput();
    if (out_ >= 0) ::close(out_);
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0; }
  // Makes a single write and counts a short one as failure, which suits the few bytes sent here.
  bool Write(const std::string& s) { return ::write(in_, s.data(), s.size()) == static_cast<ssize_t>(s.size()); }
  // Setting in_ to -1 makes a second call harmless; the destructor calls this again after a test
  // has closed the input itself.
  void CloseInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }
  // Reads until `lines` more lines have come (or the output ends). The poll's
  // bound only turns a decode that never prints into a failure, not a hang.
  std::string ReadLines(int lines) {
    std::string got;
    while (std::count(got.begin(), got.end(), '\n') < lines) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 60000) <= 0) break;
      char c;
      // Reads one byte at a time so that nothing beyond the last wanted line is taken; the rest
      // waits in the pipe for the next call. At the end of the output read gives 0 and the loop
      // stops.
      if (::read(out_, &c, 1) != 1) break;
      got += c;
    }
    return got;
  }
  // Blocks until the child ends, so close the input first, or a decode still waiting for data
  // would hang the test. A child ended by a signal gives -1.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool waited_ = false;
};

TEST_F(DecodeStreamTest, AGlyphOfAPipeShowsBeforeTheInputEnds) {
  PipedChild child({"decode", "--format", "8x8", "--direction", "horizontal", "--bit-order", "d7-d0"});
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.Write("// first\nchar code  {128,64,32,16,8,4,2,1}\n"));
  // Nine lines are the heading and eight rows. The input is still open here, so decode has to
  // print the glyph without waiting for more. With d7-d0, 128 sets the leftmost dot and 1 the
  // rightmost, hence the diagonal.
  EXPECT_EQ(child.ReadLines(9),
            "glyph 1, line 2: first\n#.......\n.#......\n..#.....\n...#....\n....#...\n.....#..\n......#.\n.......#\n");
  ASSERT_TRUE(child.Write("DB 255,0,0,0,0,0,0,255 ; second\n"));  // C already: only braces read
  ASSERT_TRUE(child.Write("{255,0,0,0,0,0,0,255} // second\n"));
  EXPECT_EQ(child.ReadLines(10), "\nglyph 2, line 4: second\n########\n........\n........\n........\n"
                                 "........\n........\n........\n########\n");
  child.CloseInput();
  EXPECT_EQ(child.ReadLines(1), "");
  EXPECT_EQ(child.Wait(), 0);
}

// More than 64 MB of listing, from a file and from a pipe, in less than 64 MB
// of memory.
TEST_F(DecodeStreamTest, ALargeListingDecodesInBoundedMemory) {
  const fs::path big = dir / "big.c";
  std::size_t glyphs = 0;
  {
    std::ofstream out(big, std::ios::binary);
    std::string entry;
    // 32 x 32 dots need 128 bytes; the mask keeps each value within what Hex accepts.
    for (int i = 0; i < 128; ++i) entry += (i ? "," : "") + Hex((i * 37) & 0xFF);
    while (static_cast<std::size_t>(out.tellp()) < (std::size_t{70} << 20)) {
      ++glyphs;
      out << "//  X\r\nchar code _word" << glyphs << "={" << entry << "}\r\n";
    }
  }
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "pipe" : "file");
    const std::string decode = CliCommand({"decode", "--format", "32x32"}) + (piped ? "" : " " + ShellQuote(big.string()));
    std::string command = (piped ? "cat " + ShellQuote(big.string()) + " | " : std::string()) + decode;
#ifndef __SANITIZE_ADDRESS__
    // The limit is set inside the subshell, so it covers decode, and cat in the piped case, but
    // not the test. AddressSanitizer reserves far more address space than this, so such builds go
    // without it.
    command = "ulimit -v 262144 && " + command;  // 256 MB of address space
#endif
    // tail keeps the last heading and its 32 rows, so the test never holds the whole output. A
    // pipeline's exit status is that of tail, so decode's own goes to a file.
    const CliRun r = RunShell("{ (" + command + "); echo $? >" + ShellQuote(P("code")) + "; } | tail -n 33", dir);
    EXPECT_EQ(ReadFile(P("code")), "0\n") << r.Err;
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), "glyph " + std::to_string(glyphs) + ", line " +
                                                     std::to_string(glyphs * 2) + ": X");
  }
#ifndef __SANITIZE_ADDRESS__
  // Covers all children waited for so far, including their own waited-for children, and reports
  // the largest; on Linux the unit is kB, so 64 * 1024 is 64 MB.
  rusage use {};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &use), 0);
  EXPECT_LT(use.ru_maxrss, 64 * 1024) << "peak resident kB of the largest child";
#endif
}

// Comments are read in one encoding for the whole input.
TEST_F(DecodeStreamTest, CommentsAreReadInOneEncoding) {
  const std::string g = "{1,2,3,4,5,6,7,8}";
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> heads;
  };
  // The bytes C2 A1 are 隆 in GBK and ¡ in UTF-8, so they show which reading won. Two-byte pairs
  // alone give GBK, as does B0 A1, which is not UTF-8; the three-byte 啊 or a byte-order mark gives
  // UTF-8.
  const std::vector<Case> cases = {
      {"GBK, valid UTF-8 as well", g + ", /* C2A1 \xC2\xA1 */\n" + g + ", /* C2A2 \xC2\xA2 */\n",
       {"glyph 1, line 1: C2A1 隆", "glyph 2, line 2: C2A2 垄"}},
      {"GBK after ASCII", g + " // A\n" + g + " // \xB0\xA1\n" + g + " // \xC2\xA1\n",
       {"glyph 1, line 1: A", "glyph 2, line 2: 啊", "glyph 3, line 3: 隆"}},
      {"UTF-8", g + " // \xE5\x95\x8A\n" + g + " // \xC2\xA1\n", {"glyph 1, line 1: 啊", "glyph 2, line 2: ¡"}},
      {"UTF-8 by its byte-order mark", "\xEF\xBB\xBF" + g + " // \xC2\xA1\n", {"glyph 1, line 1: ¡"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun d = Cli({"decode", "--format", "8x8"}, c.input);
    ASSERT_EQ(d.Code, 0) << d.Err;
    std::vector<std::string> heads;
    for (std::size_t at = 0; at < d.Out.size();) {
      const std::size_t end = d.Out.find('\n', at);
      if (d.Out.compare(at, 6, "glyph ") == 0) heads.push_back(d.Out.substr(at, end - at));
      at = end + 1;
    }
    EXPECT_EQ(heads, c.heads);
  }
  // The table a whole GB2312 zone: every comment as GBK.
  std::string zone;
  // Runs through 94 second bytes. Up to BF the pair is valid UTF-8 too, from C0 on it is not, so
  // the first and last headings together show one reading for all.
  for (int low = 0xA1; low <= 0xFE; ++low)
    zone += g + ", /* C2" + Hex(low).substr(2) + " \xC2" + std::string(1, static_cast<char>(low)) + " */\n";
  const CliRun z = Cli({"decode", "--format", "8x8"}, zone);
  ASSERT_EQ(z.Code, 0) << z.Err;
  EXPECT_NE(z.Out.find("glyph 1, line 1: C2A1 隆\n"), std::string::npos);
  EXPECT_NE(z.Out.find("glyph 94, line 94: C2FE 漫\n"), std::string::npos);
}

// A FIFO, /dev/stdin and a process substitution read as a file does.
TEST_F(DecodeStreamTest, FifosDevStdinAndProcessSubstitutionRead) {
  const std::string listing = "// A\nchar code  {1,2,3,4,5,6,7,8}\n";
  WriteFile(P("listing.txt"), listing);
  const CliRun want = Cli({"decode", "--format", "8x8", P("listing.txt")});
  ASSERT_EQ(want.Code, 0) << want.Err;
  // The FIFO must exist before the shell command runs, or the redirection would create a regular
  // file. Opening it for writing blocks until a reader comes, so printf goes to the background.
  ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
  const std::string decode = CliCommand({"decode", "--format", "8x8"});
  const std::string printf = "printf '// A\\nchar code  {1,2,3,4,5,6,7,8}\\n'";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"FIFO", printf + " >" + ShellQuote(P("fifo")) + " & " + decode + " " + ShellQuote(P("fifo")) + "; wait"},
      {"/dev/stdin", printf + " | " + decode + " /dev/stdin"},
      {"process substitution", "bash -c " + ShellQuote(decode + " <(" + printf + ")")},
  };
  for (const auto& [name, command] : cases) {
    SCOPED_TRACE(name);
    const CliRun r = RunShell(command, dir);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, want.Out);
    EXPECT_EQ(r.Err, "");
  }
}

TEST_F(DecodeStreamTest, AFailedOpenSaysWhy) {
  fs::create_directory(P("folder"));
  // A symbolic link may point to a name that does not exist yet, so the first link can be made
  // before the second closes the loop.
  fs::create_symlink(P("loop-b"), P("loop-a"));
  fs::create_symlink(P("loop-a"), P("loop-b"));
  WriteFile(P("secret.txt"), "1 2 3 4 5 6 7 8");
  fs::permissions(P("secret.txt"), fs::perms::none);
  struct Case {
    std::string path, why;
  };
  std::vector<Case> cases = {
      {P("none.txt"), "File not found"},
      {P("folder"), "Is a folder"},
      {P("loop-a"), "Symbolic link loop"},
  };
  if (::geteuid() != 0) cases.push_back({P("secret.txt"), "File access denied"});  // root reads it anyway
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const CliRun d = Cli({"decode", c.path});
    EXPECT_EQ(d.Code, 1);
    EXPECT_EQ(d.Err, "pixanto-cli: " + c.path + ": " + c.why + "\n");
    EXPECT_EQ(d.Out, "");
  }
}

// One initialiser of several glyphs is likely a wrong --format: said once.
TEST_F(DecodeStreamTest, AnInitialiserOfSeveralGlyphsIsNoted) {
  const CliRun r = Cli({"render", "--font", "AR PL UMing CN", "--format", "16x16", "国"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::string line = r.Out.substr(0, r.Out.find('\n') + 1);
  const CliRun wrong = Cli({"decode", "--format", "8x8"}, line + line);
  EXPECT_EQ(wrong.Code, 0);
  EXPECT_EQ(wrong.Err, "pixanto-cli: standard input: line 1: one initialiser holds 4 glyphs of 8x8 "
                       "(8 bytes each); is --format right?\n");
  EXPECT_NE(wrong.Out.find("glyph 8, line 2\n"), std::string::npos) << wrong.Out;
  const CliRun right = Cli({"decode", "--format", "16x16"}, line + line);
  EXPECT_EQ(right.Code, 0);
  EXPECT_EQ(right.Err, "");
}

}  // namespace
