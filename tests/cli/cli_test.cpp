// pixanto-cli run as a process: output, errors and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "glyph/batch/conversion.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/text/codepage.h"

namespace {

namespace fs = std::filesystem;

using cli_process::ReadFile;
using cli_process::WriteFile;
using Result = cli_process::CliRun;

// Each test gets its own folder, which holds both its own files and, while a run lasts, the
// runner's capture files "stdout" and "stderr"; a test must not use those two names itself. The
// executable is not started in that folder but in the test process's current directory, so tests
// that read or write files pass full paths made with P().
class CliTest : public ::testing::Test {
 protected:
  // Runs the executable; `stdinFile` feeds standard input through a pipe.
  Result Run(const std::vector<std::string>& args, const std::string& stdinFile = "") {
    // An empty `stdinFile` stands for /dev/null, so a file cannot be fed by an empty name. In the
    // piped form the shell reports the status of the last command in the pipeline, so Code is
    // still that of pixanto-cli and not of cat.
    return stdinFile.empty() ? cli_process::RunCli(args, dir) : cli_process::RunCliPipedFrom(args, stdinFile, dir);
  }

  std::string P(const char* name) const { return (dir / name).string(); }

  const cli_process::ScratchDir scratch{"pixanto-cli-test"};
  // Has to stay declared after `scratch`: members are initialised in the order of declaration, and
  // this one copies the path that `scratch` makes.
  const fs::path dir = scratch.Path();
};

std::string Gbk(const std::string& utf8) { return glyph::Utf8ToGbk(utf8).Bytes; }

// The font of the listing comparisons, named on both roads.
constexpr const char* kListingFont = "AR PL UMing CN";

// The listings the batch window makes of the same lines and settings.
glyph::BatchListings InMemory(const std::vector<std::string>& gbkLines, int format = 2) {
  // Bitmap, canvas and converter are built in this order since each is constructed from the one
  // before.
  glyph::Bitmap bmp(glyph::kRenderBitmapSize, glyph::kRenderBitmapSize);
  glyph::RenderCanvas canvas(bmp);
  glyph::TGetOneWordCode conv(canvas);
  conv.Settings.Font.Name = kListingFont;
  // The tests that compare against these listings pass the font but no size, bit order or
  // direction, so the values here have to equal what the executable uses when those options are
  // absent. `format` follows the same rule: 2 goes with no --format at all, 4 with --format 32x32.
  // Changing a default in the program means changing it here too.
  conv.Settings.Font.Size = 11;
  conv.Settings.FormatIndex = format;
  conv.Settings.BitOrder = 1;
  conv.Settings.Direction = 1;
  conv.Settings.DoubleByte = 1;
  return glyph::ConvertToMemory(conv, gbkLines);
}

TEST_F(CliTest, UsageErrorsPrintOneLineAndExit2) {
  // The output names are bare because these runs are expected to end before anything is written; a
  // run that got further would leave its files in the test process's current directory, outside
  // the scratch folder.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"draw", "A"},
      {"render"},
      {"render", "A", "B"},
      {"render", "--size", "0", "A"},
      {"render", "--size", "31", "A"},
      {"render", "--size", "eleven", "A"},
      {"render", "--format", "64x64", "A"},
      {"render", "--bit-order", "2", "A"},
      {"render", "--direction", "diagonal", "A"},
      {"render", "--dpi", "-3", "A"},
      {"render", "--font"},
      {"render", "--font", "No Such Family 123", "A"},
      {"render", "--frobnicate", "A"},
      {"render", "--c-out", "x", "A"},
      {"render", "ABC"},
      {"batch", "--asm-out", "a.txt"},
      {"batch", "--c-out", "c.txt"},
      {"batch", "--c-out", "x.txt", "--asm-out", "x.txt"},
      {"batch", "--c-out", "c", "--asm-out", "a", "--preview"},
      {"batch", "--c-out", "c", "--asm-out", "a", "--jobs", "0"},
      {"batch", "--c-out", "c", "--asm-out", "a", "--input-encoding", "latin1"},
      {"batch", "--c-out", "c", "--asm-out", "a", "in1", "in2"},
      {"fonts", "extra"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    const Result r = Run(args);
    EXPECT_EQ(r.Code, 2) << joined;
    EXPECT_EQ(r.Out, "") << joined;
    // Exactly one line break: a usage text printed after the message would fail here, and so would
    // an empty standard error.
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << joined << ": " << r.Err;
    // rfind with position 0 can only match at the very start, so this is a starts-with test.
    EXPECT_EQ(r.Err.rfind("pixanto-cli: ", 0), 0u) << joined;
  }
}

TEST_F(CliTest, AnOptionOfAnotherCommandIsNamedAsSuch) {
  // A known option in the wrong command says so; it is no unknown option.
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
  };
  // batch refuses to run without both --c-out and --asm-out, so its rows give the two; otherwise
  // the missing option could be what gets reported instead of the misplaced one.
  const std::vector<Case> cases = {
      {{"render", "--charset", "gbk", "A"}, "option --charset does not apply to render"},
      {{"batch", "--c-out", "c", "--asm-out", "a", "--zones", "1-2"},
       "option --zones does not apply to batch"},
      {{"batch", "--c-out", "c", "--asm-out", "a", "--range", "0x20-0x7E"},
       "option --range does not apply to batch"},
      {{"render", "--bin", "x.bin", "A"}, "option --bin does not apply to render"},
      {{"fonts", "--report", "r.tsv"}, "option --report does not apply to fonts"},
      {{"table", "--charset", "gbk", "--bin", "t.bin", "--char", "A"},
       "option --char does not apply to table"},
      {{"decode", "--comment-encoding", "utf-8"}, "option --comment-encoding does not apply to decode"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.Args);
    EXPECT_EQ(r.Code, 2) << c.Message;
    EXPECT_EQ(r.Err, "pixanto-cli: " + c.Message + "\n");
  }
}

TEST_F(CliTest, HelpAndVersion) {
  const Result help = Run({"--help"});
  // Only batch's usage line is pinned, character for character; the rest of the help text may
  // change without touching this test.
  EXPECT_EQ(help.Code, 0);
  EXPECT_NE(help.Out.find("pixanto-cli batch [OPTIONS] [--one-byte] --c-out FILE --asm-out FILE [INPUT]"),
            std::string::npos);
  const Result version = Run({"--version"});
  EXPECT_EQ(version.Code, 0);
  EXPECT_EQ(version.Out, std::string("pixanto-cli ") + PIXANTO_TEST_VERSION + "\n");
}

TEST_F(CliTest, FontsListsSortedFamiliesWithTheDefaultFirst) {
  const Result r = Run({"fonts"});
  ASSERT_EQ(r.Code, 0);
  std::vector<std::string> lines;
  std::istringstream in(r.Out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_FALSE(lines.empty());
  // The order is that of std::string's operator<, byte by byte, not that of any language's
  // alphabet. Equal neighbours pass too.
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "AR PL UMing CN"), lines.end());
}

TEST_F(CliTest, RenderPrintsThePanesAndAPreviewThatMatchesThem) {
  // 8 x 16, horizontal, D7-->D0: one byte a row, so the preview can be read back.
  const Result r = Run({"render", "--preview", "--format", "8x16", "--direction", "horizontal",
                        "--bit-order", "d7-d0", "--font", "DejaVu Sans", "A"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  std::istringstream out(r.Out);
  std::string code, assembly, extra;
  std::getline(out, code);
  std::getline(out, assembly);
  // The listing is exactly two lines, the C one and the assembler one; a third would fail here.
  EXPECT_FALSE(std::getline(out, extra));
  ASSERT_EQ(code.rfind("char code  {", 0), 0u);
  ASSERT_EQ(assembly.rfind("DB  ", 0), 0u);
  // "char code  {" is 12 characters long and "DB  " is 4. The length size() - 13 takes off those
  // 12 and the one character that closes the C line, so what is compared is the bare value list of
  // both.
  EXPECT_EQ(code.substr(12, code.size() - 13), assembly.substr(4));

  std::vector<int> bytes;
  std::istringstream values(assembly.substr(4));
  // std::stoi reads base ten and skips leading blanks, so this relies on the listing being
  // decimal.
  for (std::string v; std::getline(values, v, ',');) bytes.push_back(std::stoi(v));
  ASSERT_EQ(bytes.size(), 16u);
  std::istringstream preview(r.Err);
  int row = 0, lit = 0;
  for (std::string l; std::getline(preview, l); ++row) {
    ASSERT_EQ(l.size(), 8u) << l;
    int value = 0;
    // The leftmost dot ends up in bit 7, as --bit-order d7-d0 asks: "..##...." gives 32 + 16 = 48.
    // The comma puts both updates in the loop body, so `lit` counts over all rows while `value`
    // starts again on each.
    for (char c : l) value = value * 2 + (c == '#'), lit += c == '#';
    EXPECT_EQ(value, bytes[row]) << "row " << row;
  }
  EXPECT_EQ(row, 16);
  // A blank picture would agree with sixteen zero bytes row by row; this makes sure that a
  // character was really drawn.
  EXPECT_GT(lit, 10);

  const Result empty = Run({"render", ""});  // a script's empty variable, not a character
  EXPECT_EQ(empty.Code, 2);
  EXPECT_EQ(empty.Out, "");
}

TEST_F(CliTest, EditorRoadAndBatchRoadGiveTheSameBytes) {
  // render goes through the editor object, batch through the converter.
  for (const char* format : {"8x16", "16x16", "32x32"}) {
    for (const std::string ch : {"啊", "W", "g"}) {
      const std::vector<std::string> style = {"--bold", "--italic", "--underline"};
      for (const std::string& s : style) {
        // Neither run names a font or size, so both depend on the same defaults as well as on the
        // same drawing.
        const Result r = Run({"render", "--format", format, s, ch});
        ASSERT_EQ(r.Code, 0) << r.Err;
        const std::string values = r.Out.substr(12, r.Out.find('}') - 12);
        WriteFile(P("in.txt"), ch + "\n");
        std::vector<std::string> args = {"batch", "--format", format, s, "--c-out", P("c.txt"),
                                         "--asm-out", P("a.txt"), P("in.txt")};
        // batch otherwise cuts a line into two-byte pieces, and "W" or "g" is a single byte. The
        // hanzi takes three bytes in UTF-8, so it stays in the two-byte mode.
        if (ch.size() == 1) args.push_back("--one-byte");
        const Result b = Run(args);
        ASSERT_EQ(b.Code, 0) << b.Err;
        const std::string entry = ReadFile(P("c.txt"));
        const auto open = entry.find("={");
        ASSERT_NE(open, std::string::npos);
        // `open + 2` steps over "={". The input is one character, so the file has one entry and
        // the first closing brace ends it.
        EXPECT_EQ(entry.substr(open + 2, entry.find('}') - open - 2), values)
            << format << " " << ch << " " << s;
      }
    }
  }
}

TEST_F(CliTest, TextTheCodePageCannotHoldExits1) {
  const Result r = Run({"render", "\xF0\x9F\x98\x80"});  // U+1F600
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("U+1F600"), std::string::npos) << r.Err;

  // The first two lines convert without trouble and only the third fails, so the error comes after
  // good input has been read. One output exists beforehand and the other does not, which covers
  // both states an output can be left in.
  WriteFile(P("in.txt"), "ab\n\xE5\x95\x8A\nok \xF0\x9F\x98\x80\n");
  WriteFile(P("c.txt"), "old C");
  const Result b = Run({"batch", "--c-out", P("c.txt"), "--asm-out", P("a.txt"), P("in.txt")});
  EXPECT_EQ(b.Code, 1);
  EXPECT_NE(b.Err.find("line 3"), std::string::npos) << b.Err;
  EXPECT_NE(b.Err.find("U+1F600"), std::string::npos) << b.Err;
  EXPECT_EQ(ReadFile(P("c.txt")), "old C") << "nothing written half";
  EXPECT_FALSE(fs::exists(P("a.txt")));
  // The two are in.txt and c.txt. The runner deletes its capture files before it returns, so they
  // do not count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary files left";
}

TEST_F(CliTest, FileFailuresNameTheFileAndExit1) {
  const Result missing = Run({"batch", "--c-out", P("c.txt"), "--asm-out", P("a.txt"), P("nope.txt")});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_EQ(missing.Err, "pixanto-cli: " + P("nope.txt") + ": File not found\n");

  const Result dirInput = Run({"batch", "--c-out", P("c.txt"), "--asm-out", P("a.txt"), dir.string()});
  EXPECT_EQ(dirInput.Code, 1);
  // Only the start is compared, leaving the reason given for a directory open.
  EXPECT_EQ(dirInput.Err.rfind("pixanto-cli: " + dir.string() + ": ", 0), 0u) << dirInput.Err;
  EXPECT_FALSE(fs::exists(P("c.txt")));

  WriteFile(P("in.txt"), "ab\n");
  const std::string bad = P("no-such-dir/c.txt");
  const Result r = Run({"batch", "--c-out", bad, "--asm-out", P("a.txt"), P("in.txt")});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "pixanto-cli: " + bad + ": File not found\n");
  // The path of a.txt is fine by itself, yet it must not appear: when one output cannot be made,
  // neither is.
  EXPECT_FALSE(fs::exists(P("a.txt")));
}

TEST_F(CliTest, BatchFilesEqualTheInMemoryListingsForEveryEncodingAndLineEnd) {
  const std::vector<std::string> utf8Lines = {"请在这里输入您要处理的字串", "abc", "", "一二"};
  std::vector<std::string> gbkLines;
  for (const auto& l : utf8Lines) gbkLines.push_back(Gbk(l));
  const glyph::BatchListings want = InMemory(gbkLines);
  // Fits two-byte pieces: 13 hanzi, one piece from "abc", none from the empty line and 2 from the
  // last make 16. A count of 17 would mean that the odd "c" had become an entry of its own.
  ASSERT_EQ(want.Pieces, 16u);

  // The break follows every line, the last one included.
  auto join = [](const std::vector<std::string>& lines, const std::string& brk) {
    std::string s;
    for (const auto& l : lines) s += l + brk;
    return s;
  };
  struct Input {
    const char* what;
    std::string bytes;
    std::vector<std::string> extra;
  };
  // The first three rows give no --input-encoding, so the program has to tell UTF-8 from GBK by
  // the bytes themselves. All rows must lead to the one listing in `want`, whatever the encoding,
  // line end or number of jobs.
  const std::vector<Input> inputs = {
      {"utf-8 LF", join(utf8Lines, "\n"), {}},
      {"utf-8 BOM CRLF", "\xEF\xBB\xBF" + join(utf8Lines, "\r\n"), {}},
      {"gbk CR", join(gbkLines, "\r"), {}},
      {"gbk forced", join(gbkLines, "\n"), {"--input-encoding", "gbk"}},
      {"utf-8 forced, 3 jobs", join(utf8Lines, "\n"), {"--input-encoding", "utf-8", "--jobs", "3"}},
  };
  for (const Input& in : inputs) {
    WriteFile(P("in.txt"), in.bytes);
    for (bool viaStdin : {false, true}) {
      std::vector<std::string> args = {"batch", "--font", kListingFont, "--c-out", P("c.txt"),
                                       "--asm-out", P("a.txt")};
      args.insert(args.end(), in.extra.begin(), in.extra.end());
      if (!viaStdin) args.push_back(P("in.txt"));
      const Result r = Run(args, viaStdin ? P("in.txt") : "");
      ASSERT_EQ(r.Code, 0) << in.what << ": " << r.Err;
      EXPECT_EQ(ReadFile(P("c.txt")), want.CodeText) << in.what << (viaStdin ? " (stdin)" : "");
      EXPECT_EQ(ReadFile(P("a.txt")), want.AsmText) << in.what << (viaStdin ? " (stdin)" : "");
    }
  }
}

TEST_F(CliTest, ManyWorkersWriteTheSameBytesAsOne) {
  // 3000 hanzi over 60 lines: many chunks, finished out of order.
  std::string text;
  std::vector<std::string> gbkLines;
  int n = 0;
  // A line holds the 94 trail bytes 0xA1 to 0xFE of one lead byte. 3000 is 31 * 94 + 86, so the
  // loops stop in the 32nd line, at lead 0xCF, well inside the part of the table where each pair
  // is a hanzi.
  for (int lead = 0xB0; lead <= 0xF7 && n < 3000; ++lead) {
    std::string line;
    for (int trail = 0xA1; trail <= 0xFE && n < 3000; ++trail, ++n) {
      line += static_cast<char>(lead);
      line += static_cast<char>(trail);
    }
    gbkLines.push_back(line);
    text += line + "\r\n";
  }
  WriteFile(P("in.txt"), text);
  const glyph::BatchListings want = InMemory(gbkLines, 4);
  for (const char* jobs : {"1", "7"}) {
    const Result r = Run({"batch", "--font", kListingFont, "--format", "32x32", "--jobs", jobs, "--input-encoding", "gbk",
                          "--c-out", P("c.txt"), "--asm-out", P("a.txt"), P("in.txt")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // EXPECT_TRUE on == keeps a failure short: EXPECT_EQ would print both listings, 3000 entries
    // of 128 bytes each.
    EXPECT_TRUE(ReadFile(P("c.txt")) == want.CodeText) << "jobs " << jobs;
    EXPECT_TRUE(ReadFile(P("a.txt")) == want.AsmText) << "jobs " << jobs;
  }
}

// A piece whose last byte is a backslash, ASCII "\" or one of GBK's
// characters with trail byte 0x5C (乗 俓 ...), must not join the C line
// after its comment to the comment: the preprocessor keeps every _wordN.
TEST_F(CliTest, TheCPreprocessorKeepsEveryBatchEntryOfPiecesEndingInABackslash) {
  std::string trail5C;
  int defined = 0;
  // Tries each of the 126 lead bytes with trail byte 0x5C. Pairs that do not decode to a single
  // real character are dropped, which leaves the 118 asserted below; that number also fixes the
  // piece count of the first run.
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    const std::string c = {static_cast<char>(lead), '\\'};
    const std::u32string cp = glyph::DecodeGbk(c);
    if (cp.size() != 1 || cp[0] == 0xFFFD) continue;
    trail5C += c;
    ++defined;
  }
  ASSERT_EQ(defined, 118);
  // Four bytes are the first two pairs, a spot check that the loop gathered the characters meant.
  ASSERT_EQ(glyph::GbkToUtf8(trail5C.substr(0, 4)), "乗俓");
  struct Run_ {
    const char* What;
    std::string Text;
    bool OneByte;
    int Pieces;
  };
  const Run_ runs[] = {
      {"gbk pieces", trail5C + "\n" + Gbk("丁") + "\na\\\\ \\\t", false, 118 + 1 + 3},
      {"one-byte pieces", "\\x\\\\\n\\", true, 5},
  };
  for (const Run_& run : runs) {
    SCOPED_TRACE(run.What);
    WriteFile(P("in.txt"), run.Text);
    std::vector<std::string> args = {"batch", "--font", "AR PL UMing CN", "--input-encoding", "gbk",
                                     "--c-out", P("c.c"), "--asm-out", P("a.asm"), P("in.txt")};
    if (run.OneByte) args.push_back("--one-byte");
    const Result r = Run(args);
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Preprocessing only, so the listing need not compile. Lines are joined before comments are
    // removed, so an entry pulled into the comment above it vanishes from the output. A machine
    // without gcc fails the next assertion; the test does not skip.
    const Result cpp = cli_process::RunShell("gcc -E -P -x c c.c", dir, dir);
    ASSERT_EQ(cpp.Code, 0) << cpp.Err;
    for (int n = 1; n <= run.Pieces; ++n) {
      // The "={" belongs to the search: without it, _word1 would also be found in _word10.
      const std::string name = "_word" + std::to_string(n) + "={";
      EXPECT_NE(cpp.Out.find(name), std::string::npos) << name;
    }
    // With the entry after the last one absent, the numbering ends exactly at `Pieces`.
    EXPECT_EQ(cpp.Out.find("_word" + std::to_string(run.Pieces + 1) + "={"), std::string::npos);
  }
}

}  // namespace
