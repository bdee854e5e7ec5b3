// pixanto-cli decode, render --png, batch --sheet and table --sheet run as a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/png_read.h"
#include "cli/cli_process.h"

namespace {

namespace fs = std::filesystem;

using cli_process::CliRun;
using cli_process::ReadFile;

class DecodeCliTest : public ::testing::Test {
 protected:
  CliRun Cli(const std::vector<std::string>& args, const std::string& input = "") {
    return cli_process::RunCliWithInput(args, input, dir);
  }

  std::string P(const char* name) const { return (dir / name).string(); }

  const cli_process::ScratchDir scratch{"pixanto-decode-test"};
  const fs::path dir = scratch.Path();
};

// The dot lines of decode's output, without the glyph headers.
std::string DotsOnly(const std::string& out) {
  std::string dots;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    if (!line.empty() && line.find_first_not_of("#.") == std::string::npos) dots += line + "\n";
    at = end + 1;
  }
  return dots;
}

// Every format x direction x bit order: rendered, listed, decoded gives
// exactly the dots of render --preview, from the C pane and from the DB lines.
TEST_F(DecodeCliTest, RenderedListedDecodedGivesThePreview) {
  const std::vector<std::string> formats = {"8x8", "8x16", "16x16", "16x32", "32x32"};
  for (const std::string& format : formats)
    for (const std::string direction : {"horizontal", "vertical"})
      for (const std::string order : {"d7-d0", "d0-d7"}) {
        SCOPED_TRACE(format + " " + direction + " " + order);
        const std::vector<std::string> layout = {"--format", format, "--direction", direction,
                                                 "--bit-order", order};
        std::vector<std::string> render = {"render", "--size", format == "32x32" ? "22" : "11",
                                           "--preview"};
        render.insert(render.end(), layout.begin(), layout.end());
        render.push_back(format.starts_with("8x") ? "R" : "国");
        const CliRun r = Cli(render);
        ASSERT_EQ(r.Code, 0) << r.Err;
        ASSERT_NE(r.Err.find('#'), std::string::npos) << "nothing lit to compare";
        const std::size_t split = r.Out.find('\n') + 1;
        for (const std::string& listing : {r.Out.substr(0, split), r.Out.substr(split)}) {
          std::vector<std::string> decode = {"decode"};
          decode.insert(decode.end(), layout.begin(), layout.end());
          const CliRun d = Cli(decode, listing);
          ASSERT_EQ(d.Code, 0) << d.Err;
          EXPECT_EQ(DotsOnly(d.Out), r.Err);
          EXPECT_TRUE(d.Out.starts_with("glyph 1, line 1\n")) << d.Out;
        }
      }
}

TEST_F(DecodeCliTest, BatchEntriesDecodeWithTheirPieces) {
  std::ofstream(P("text.txt"), std::ios::binary) << "AB";
  const CliRun b = Cli({"batch", "--one-byte", "--format", "8x16", "--c-out", P("c.txt"), "--asm-out",
                     P("a.txt"), "--sheet", P("sheet.png"), P("text.txt")});
  ASSERT_EQ(b.Code, 0) << b.Err;
  for (const char* file : {"c.txt", "a.txt"}) {
    SCOPED_TRACE(file);
    const CliRun d = Cli({"decode", "--format", "8x16", P(file)});
    ASSERT_EQ(d.Code, 0) << d.Err;
    EXPECT_NE(d.Out.find("glyph 1, line 2: A\n"), std::string::npos) << d.Out;
    EXPECT_NE(d.Out.find("glyph 2, line 4: B\n"), std::string::npos) << d.Out;
    const CliRun preview = Cli({"render", "--format", "8x16", "--preview", "B"});
    EXPECT_NE(d.Out.find(preview.Err), std::string::npos);
  }
  // Two glyphs of 8 x 16 at 2 pixels a dot, one row of boxes.
  const std::string png = ReadFile(P("sheet.png"));
  ASSERT_GE(png.size(), 24u);
  ASSERT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 2u * (8 * 2 + 1) + 1);
  EXPECT_EQ(be32(20), 16u * 2 + 1 + 1);
}

// The batch sheet shows the glyphs the C listing holds, a C entry broken
// over several lines as well: the same picture decode --png makes of it.
TEST_F(DecodeCliTest, BatchSheetShowsTheGlyphsOfTheListing) {
  // A full block at 32 x 32 fills almost every byte with 255: its C line
  // would pass 509 characters and breaks.
  std::ofstream(P("text.txt"), std::ios::binary) << "\xE2\x96\x88\xE2\x96\xA0" "A" "\xE5\x9B\xBD";  // full block, square, A, a hanzi
  const std::vector<std::string> layout = {"--format", "32x32", "--direction", "vertical", "--bit-order", "d0-d7"};
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    std::vector<std::string> batch = {"batch", "--font", "WenQuanYi Zen Hei", "--size", "30", "--bold",
                                      "--jobs", jobs, "--c-out", P("c.txt"), "--asm-out", P("a.txt"),
                                      "--sheet", P("sheet.png")};
    batch.insert(batch.end(), layout.begin(), layout.end());
    batch.push_back(P("text.txt"));
    const CliRun b = Cli(batch);
    ASSERT_EQ(b.Code, 0) << b.Err;
    const std::string code = ReadFile(P("c.txt"));
    ASSERT_NE(code.find(",\r\n255,"), std::string::npos) << "no C entry is broken over lines:\n" << code;
    std::vector<std::string> decode = {"decode", "--png", P("decoded.png")};
    decode.insert(decode.end(), layout.begin(), layout.end());
    decode.push_back(P("c.txt"));
    const CliRun d = Cli(decode);
    ASSERT_EQ(d.Code, 0) << d.Err;
    EXPECT_TRUE(ReadFile(P("sheet.png")) == ReadFile(P("decoded.png")));
  }
}

// A batch sheet is an output like the listings: checked before the run, its
// glyphs bounded by what one picture can show, replaced only with them.
TEST_F(DecodeCliTest, BatchSheetIsCheckedAndReplacedWithTheListings) {
  std::ofstream(P("text.txt"), std::ios::binary) << std::string(1100, 'A');
  for (const char* f : {"c.txt", "a.txt", "s.png"}) std::ofstream(P(f), std::ios::binary) << "old";
  fs::create_directory(P("folder"));
  auto batch = [&](const std::string& sheet, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"batch", "--one-byte", "--c-out", P("c.txt"), "--asm-out", P("a.txt"),
                                     "--sheet", sheet};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(P("text.txt"));
    return Cli(args);
  };
  struct Case {
    std::string Sheet;
    std::vector<std::string> More;
    int Code;
    std::string Message;
  };
  const Case cases[] = {
      {(dir / "." / "c.txt").string(), {}, 2, "--c-out and --sheet name the same file"},
      {P("text.txt"), {}, 2, "--sheet names the input file"},
      {P("folder"), {}, 1, "File access denied"},
      // 32 x 32 at 30 pixels a dot: 34 rows of 32 boxes fit, 1100 glyphs do not; at 29, 35 rows do.
      {P("s.png"), {"--format", "32x32", "--scale", "30"}, 2,
       "--sheet: 1100 glyphs do not fit on one sheet at --scale 30; the largest scale that fits is --scale 29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    const CliRun r = batch(c.Sheet, c.More);
    EXPECT_EQ(r.Code, c.Code);
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    for (const char* f : {"c.txt", "a.txt", "s.png"}) EXPECT_EQ(ReadFile(P(f)), "old") << f;
  }
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.path().filename().string().rfind("std", 0) != 0;
  EXPECT_EQ(files, 5u) << "a temporary file outlived a run";
  const CliRun ok = batch(P("s.png"));
  ASSERT_EQ(ok.Code, 0) << ok.Err;
  EXPECT_EQ(ReadFile(P("s.png")).substr(1, 3), "PNG");
  EXPECT_NE(ReadFile(P("c.txt")), "old");
}

// Endless binary input ends at its first byte with a message, not with all
// memory; the byte is shown as it is.
TEST_F(DecodeCliTest, EndlessBinaryInputEndsAtOnce) {
  const CliRun r = cli_process::RunShell(cli_process::CliCommand({"decode"}) + " </dev/zero", dir);
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "pixanto-cli: standard input: line 1: \"\\x00\" is not a value\n");
  EXPECT_EQ(r.Out, "");
}

// The glyphs before the fault have been printed as they came; no file output
// is written.
TEST_F(DecodeCliTest, ErrorsNameTheLineAndExit1) {
  struct Case {
    std::string input, message;
    std::string printed;  // the glyph headers printed before the fault
  };
  const std::vector<Case> cases = {
      {"DB 1,2,3,4,5,6,7,8\nDB 1,2,3", "standard input: line 2: the last glyph starts here", "glyph 1, line 1\n"},
      {"{1,2,3,\n4,5,6,7,0x1FF}", "standard input: line 2: value 0x1FF is out of range", ""},
      {"\n\n1 2 3 x 5 6 7 8", "standard input: line 3: \"x\" is not a value", ""},
      {"1 2 3 4 5 6 7 8\r9 \x01\x1b[2J", "standard input: line 2: \"\\x01\\x1B\" is not a value", "glyph 1, line 1\n"},
      {"// empty\n", "standard input: no values to decode", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const CliRun d = Cli({"decode", "--format", "8x8", "--shape-out", P("g.shp")}, c.input);
    EXPECT_EQ(d.Code, 1);
    EXPECT_NE(d.Err.find(c.message), std::string::npos) << d.Err;
    EXPECT_EQ(std::count(d.Err.begin(), d.Err.end(), '\n'), 1) << d.Err;
    std::string printed;
    for (std::size_t at = 0; at < d.Out.size();) {
      const std::size_t end = d.Out.find('\n', at);
      if (d.Out.compare(at, 6, "glyph ") == 0) printed += d.Out.substr(at, end - at + 1);
      at = end + 1;
    }
    EXPECT_EQ(printed, c.printed);
    EXPECT_FALSE(fs::exists(P("g.shp")));
  }
  const CliRun missing = Cli({"decode", P("none.txt")});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Err.find("none.txt"), std::string::npos);
}

TEST_F(DecodeCliTest, ShapeOutOpensWithTheListing) {
  const CliRun r = Cli({"render", "--format", "16x32", "--bit-order", "0", "--direction", "0", "国"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const CliRun d = Cli({"decode", "--format", "16x32", "--bit-order", "0", "--direction", "0",
                     "--shape-out", P("g.shp")}, r.Out);
  ASSERT_EQ(d.Code, 0) << d.Err;
  // The shape command lists it with the direction given; the file keeps format and bit order.
  const CliRun s = Cli({"shape", "--direction", "0", P("g.shp")});
  ASSERT_EQ(s.Code, 0) << s.Err;
  EXPECT_EQ(s.Out, r.Out);
  const std::string shape = ReadFile(P("g.shp"));
  ASSERT_EQ(shape.size(), 8200u);
  EXPECT_EQ(shape.substr(8192), std::string("\x03\0\0\0\0\0\0\0", 8));
}

TEST_F(DecodeCliTest, RenderPngAndOptionErrors) {
  const CliRun r = Cli({"render", "--format", "8x8", "--png", P("g.png"), "--scale", "4", "R"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::string png = ReadFile(P("g.png"));
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(static_cast<unsigned char>(png[19]), 8 * 4 + 1);

  const std::vector<std::vector<std::string>> usage = {
      {"decode", "--font", "x"},         {"decode", "--png"},
      {"decode", "a", "b"},              {"render", "--scale", "0", "--png", "x.png", "A"},
      {"render", "--scale", "3", "A"},   {"render", "--sheet", "x.png", "A"},
      {"batch", "--shape-out", "x"},     {"decode", "--sheet", "x.png"},
      {"decode", "--png", "x", "--shape-out", "x"},
  };
  for (const auto& args : usage) {
    SCOPED_TRACE(args[1]);
    const CliRun u = Cli(args);
    EXPECT_EQ(u.Code, 2) << u.Err;
    EXPECT_EQ(std::count(u.Err.begin(), u.Err.end(), '\n'), 1) << u.Err;
  }
}


// A table made by `table`, one slot of it read back by decode --table, gives
// the dots of render --preview with the same options.
TEST_F(DecodeCliTest, TableSlotDecodesToTheRenderPreview) {
  struct Case {
    std::vector<std::string> Table;   // charset and its zones or range
    std::vector<std::string> Layout;  // format, direction, bit order, size
    std::vector<std::pair<std::string, std::string>> Chars;  // character, "slot N, code XXXX"
  };
  const std::vector<Case> cases = {
      {{"--charset", "gb2312", "--zones", "16-16"},
       {"--format", "16x16", "--direction", "horizontal", "--bit-order", "d7-d0"},
       {{"啊", "slot 0, code B0A1"}, {"八", "slot 42, code B0CB"}, {"安", "slot 17, code B0B2"}}},
      {{"--charset", "gb2312", "--zones", "16-17"},
       {"--format", "32x32", "--direction", "vertical", "--bit-order", "d7-d0", "--size", "22"},
       {{"薄", "slot 94, code B1A1"}, {"爱", "slot 13, code B0AE"}}},
      {{"--charset", "gbk"},
       {"--format", "8x16", "--direction", "vertical", "--bit-order", "d0-d7"},
       {{"丂", "slot 0, code 8140"}, {"亐", "slot 63, code 8180"}, {"中", "slot 16293, code D6D0"}}},
      {{"--charset", "ascii"},
       {"--format", "8x8", "--direction", "horizontal", "--bit-order", "d0-d7"},
       {{"A", "slot 33, code 41"}, {"g", "slot 71, code 67"}, {"~", "slot 94, code 7E"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Table[1] + " " + c.Layout[1]);
    std::vector<std::string> table = {"table", "--font", "AR PL UMing CN", "--bin", P("t.bin")};
    table.insert(table.end(), c.Table.begin(), c.Table.end());
    table.insert(table.end(), c.Layout.begin(), c.Layout.end());
    const CliRun t = Cli(table);
    ASSERT_EQ(t.Code, 0) << t.Err;
    for (const auto& [ch, header] : c.Chars) {
      SCOPED_TRACE(ch);
      std::vector<std::string> render = {"render", "--font", "AR PL UMing CN", "--preview"};
      render.insert(render.end(), c.Layout.begin(), c.Layout.end());
      render.push_back(ch);
      const CliRun r = Cli(render);
      ASSERT_EQ(r.Code, 0) << r.Err;
      ASSERT_NE(r.Err.find('#'), std::string::npos) << "nothing lit to compare";
      std::vector<std::string> decode = {"decode", "--table", P("t.bin"), "--char", ch};
      decode.insert(decode.end(), c.Table.begin(), c.Table.end());
      for (std::size_t i = 0; i + 1 < c.Layout.size(); i += 2)
        if (c.Layout[i] != "--size") decode.insert(decode.end(), {c.Layout[i], c.Layout[i + 1]});
      const CliRun d = Cli(decode);
      ASSERT_EQ(d.Code, 0) << d.Err;
      EXPECT_EQ(d.Out, header + ": " + ch + "\n" + r.Err);
    }
  }
}

TEST_F(DecodeCliTest, TableSlotOutputsAreThoseOfDecode) {
  const CliRun t = Cli({"table", "--charset", "ascii", "--range", "0x41-0x5A", "--format", "8x16",
                        "--bin", P("t.bin")});
  ASSERT_EQ(t.Code, 0) << t.Err;
  const CliRun d = Cli({"decode", "--table", P("t.bin"), "--charset", "ascii", "--range", "0x41-0x5A",
                        "--format", "8x16", "--char", "R", "--png", P("r.png"), "--scale", "3",
                        "--shape-out", P("r.shp")});
  ASSERT_EQ(d.Code, 0) << d.Err;
  const GreyPicture p = ReadPng(ReadFile(P("r.png")));
  ASSERT_EQ(p.Width, 8 * 3 + 1);
  ASSERT_EQ(p.Height, 16 * 3 + 1);
  const std::string dots = DotsOnly(d.Out);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(p.At(x * 3 + 2, y * 3 + 2) == 0, dots[static_cast<std::size_t>(y) * 9 + x] == '#') << x << "," << y;
  const CliRun s = Cli({"shape", P("r.shp")});
  ASSERT_EQ(s.Code, 0) << s.Err;
  const CliRun r = Cli({"render", "--format", "8x16", "R"});
  EXPECT_EQ(s.Out, r.Out);
}

TEST_F(DecodeCliTest, TableSlotErrorsAreOneLine) {
  ASSERT_EQ(Cli({"table", "--charset", "gb2312", "--zones", "16-16", "--bin", P("t.bin")}).Code, 0);
  const std::string t = P("t.bin");
  struct Case {
    std::vector<std::string> Args;
    int Code;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {{"--charset", "gb2312", "--zones", "16-17", "--char", "啊"}, 1,
       "t.bin: the table is 3008 bytes; a gb2312 table of zones 16-17 at 32 bytes a glyph is 188 x 32 = 6016 bytes"},
      {{"--charset", "gb2312", "--zones", "16-16", "--format", "32x32", "--char", "啊"}, 1, "94 x 128 = 12032 bytes"},
      {{"--charset", "gb2312", "--zones", "16-16", "--char", "中"}, 1,
       "\"中\" (D6D0) is not in a gb2312 table of zones 16-16"},
      {{"--charset", "gbk", "--char", "A"}, 1, "\"A\" (41) is not in a gbk table"},
      {{"--charset", "ascii", "--char", "啊"}, 1, "(B0A1) is not in an ascii table of codes 0x20-0x7E"},
      {{"--charset", "gb2312", "--zones", "16-16", "--char", "ก"}, 1, "U+0E01"},
      {{"--charset", "gb2312", "--char", "ab"}, 2, "invalid value \"ab\" for --char (one character)"},
      {{"--charset", "gb2312"}, 2, "--table needs --char C"},
      {{"--char", "啊"}, 2, "--table needs --charset"},
      {{"--charset", "gbk", "--zones", "1-2", "--char", "啊"}, 2, "--zones applies only to --charset gb2312"},
      {{"--charset", "gb2312", "--char", "啊", "--bin", "x.bin"}, 2, "option --bin does not apply to decode"},
      {{"--charset", "gb2312", "--char", "啊", "--png", t}, 2, "an output names the table file"},
      {{"--charset", "gb2312", "--char", "啊", "listing.c"}, 2, "decode --table takes no INPUT"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"decode", "--table", t, "--png", P("out.png")};
    if (std::find(c.Args.begin(), c.Args.end(), t) != c.Args.end()) args.resize(3);
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    std::string trace;
    for (const auto& a : c.Args) trace += a + " ";
    SCOPED_TRACE(trace);
    const CliRun d = Cli(args);
    EXPECT_EQ(d.Code, c.Code);
    EXPECT_NE(d.Err.find(c.Message), std::string::npos) << d.Err;
    EXPECT_EQ(std::count(d.Err.begin(), d.Err.end(), '\n'), 1) << d.Err;
    EXPECT_EQ(d.Out, "");
    EXPECT_FALSE(fs::exists(P("out.png")));
  }
  // The layout options belong to --table.
  const CliRun u = Cli({"decode", "--charset", "gbk"}, "1 2 3 4 5 6 7 8");
  EXPECT_EQ(u.Code, 2);
  EXPECT_NE(u.Err.find("need --table FILE.bin"), std::string::npos) << u.Err;
}

// decode --png: one glyph makes its own picture, several make a sheet, and
// --shape-out keeps the first; every dot where decode prints it.
TEST_F(DecodeCliTest, PngOfOneGlyphAndSheetOfSeveral) {
  const std::string first = "{0x81,0x42,0x24,0x18,0x18,0x24,0x42,0x81}\n";
  const std::string second = "{1,2,4,8,16,32,64,0}\n";
  auto litAt = [](const GreyPicture& p, int px, int py) { return p.At(px, py) == 0 ? '#' : p.At(px, py) == 0xFF ? '.' : '?'; };

  const CliRun one = Cli({"decode", "--format", "8x8", "--png", P("one.png"), "--scale", "3"}, first);
  ASSERT_EQ(one.Code, 0) << one.Err;
  const std::string oneDots = DotsOnly(one.Out);
  ASSERT_EQ(oneDots.size(), 8u * 9);
  const GreyPicture p1 = ReadPng(ReadFile(P("one.png")));
  ASSERT_EQ(p1.Width, 8 * 3 + 1);
  ASSERT_EQ(p1.Height, 8 * 3 + 1);
  std::string shown;
  for (int y = 0; y < 8; ++y, shown += '\n')
    for (int x = 0; x < 8; ++x) shown += litAt(p1, x * 3 + 2, y * 3 + 2);
  EXPECT_EQ(shown, oneDots);

  const CliRun two = Cli({"decode", "--format", "8x8", "--png", P("two.png"), "--shape-out", P("two.shp")},
                         first + second);
  ASSERT_EQ(two.Code, 0) << two.Err;
  const std::string twoDots = DotsOnly(two.Out);
  ASSERT_EQ(twoDots.size(), 2u * 8 * 9);
  ASSERT_EQ(twoDots.substr(0, 8 * 9), oneDots);
  const GreyPicture p2 = ReadPng(ReadFile(P("two.png")));
  const int box = 8 * 2 + 1;
  ASSERT_EQ(p2.Width, 2 * box + 1);
  ASSERT_EQ(p2.Height, box + 1);
  shown.clear();
  for (int g = 0; g < 2; ++g)
    for (int y = 0; y < 8; ++y, shown += '\n')
      for (int x = 0; x < 8; ++x) shown += litAt(p2, g * box + 1 + x * 2, 1 + y * 2);
  EXPECT_EQ(shown, twoDots);
  // The shape file holds the first glyph: its listing decodes to those dots.
  const CliRun s = Cli({"shape", P("two.shp")});
  ASSERT_EQ(s.Code, 0) << s.Err;
  const CliRun back = Cli({"decode", "--format", "8x8"}, s.Out);
  ASSERT_EQ(back.Code, 0) << back.Err;
  EXPECT_EQ(DotsOnly(back.Out).substr(0, 8 * 9), oneDots);
}

// decode's two outputs, like batch's, are compared as files, with each other
// and with what decode reads, and both are checked before either is written.
TEST_F(DecodeCliTest, OutputsAreComparedAsFilesAndCheckedBeforeEither) {
  ASSERT_EQ(Cli({"table", "--charset", "ascii", "--range", "0x41-0x42", "--format", "8x8", "--bin", P("t.bin")}).Code, 0);
  const std::string listing = "1,2,3,4,5,6,7,8\n";
  std::ofstream(P("g.txt"), std::ios::binary) << listing;
  std::ofstream(P("old.png"), std::ios::binary) << "old";
  fs::create_directory(P("folder"));
  const std::string same = (dir / "." / "old.png").string();
  struct Case {
    std::vector<std::string> Args;
    int Code;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {{"--png", P("old.png"), "--shape-out", same}, 2, "--shape-out and --png name the same file"},
      {{"--png", P("old.png"), "--shape-out", (dir / "." / "g.txt").string(), P("g.txt")}, 2,
       "--shape-out names the input file"},
      {{"--png", P("old.png"), "--shape-out", P("stdin")}, 2, "--shape-out names the input file"},
      {{"--shape-out", P("old.png"), "--png", (dir / "." / "t.bin").string(), "--table", P("t.bin"), "--charset",
        "ascii", "--range", "0x41-0x42", "--format", "8x8", "--char", "A"},
       2, "--png names the table file"},
      {{"--png", P("old.png"), "--shape-out", P("folder")}, 1, "folder: File access denied"},
      {{"--shape-out", P("old.png"), "--png", P("folder")}, 1, "folder: File access denied"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"decode", "--format", "8x8"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    SCOPED_TRACE(c.Message);
    const CliRun d = Cli(args, listing);
    EXPECT_EQ(d.Code, c.Code);
    EXPECT_EQ(d.Err, "pixanto-cli: " + (c.Code == 1 ? P("") : std::string()) + c.Message + "\n");
    EXPECT_EQ(d.Out, "");
    EXPECT_EQ(ReadFile(P("old.png")), "old");
    EXPECT_EQ(ReadFile(P("g.txt")), listing);
    EXPECT_EQ(ReadFile(P("t.bin")).size(), 16u);
  }
}

// A GB2312 sheet has a zone a row: each character's box at (zone, position)
// shows the dots of render --preview.
TEST_F(DecodeCliTest, TableSheetHasAZoneARow) {
  const std::vector<std::string> layout = {"--font", "AR PL UMing CN", "--format", "16x16"};
  std::vector<std::string> table = {"table", "--charset", "gb2312", "--zones", "16-17", "--sheet", P("s.png")};
  table.insert(table.end(), layout.begin(), layout.end());
  const CliRun t = Cli(table);
  ASSERT_EQ(t.Code, 0) << t.Err;
  const GreyPicture p = ReadPng(ReadFile(P("s.png")));
  const int s = 2, box = 16 * s + 1;
  ASSERT_EQ(p.Width, 94 * box + 1);
  ASSERT_EQ(p.Height, 2 * box + 1);
  const struct {
    const char* Char;
    int Row, Column;
  } chars[] = {{"啊", 0, 0}, {"八", 0, 0xCB - 0xA1}, {"薄", 1, 0}};
  for (const auto& c : chars) {
    SCOPED_TRACE(c.Char);
    std::vector<std::string> render = {"render", "--preview"};
    render.insert(render.end(), layout.begin(), layout.end());
    render.push_back(c.Char);
    const CliRun r = Cli(render);
    ASSERT_EQ(r.Code, 0) << r.Err;
    ASSERT_EQ(r.Err.size(), 16u * 17);
    std::string shown;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const int px = c.Column * box + 1 + x * s, py = c.Row * box + 1 + y * s;
        shown += p.At(px, py) == 0x00 ? '#' : p.At(px, py) == 0xFF ? '.' : '?';
      }
      shown += '\n';
    }
    EXPECT_EQ(shown, r.Err);
  }
  // Box edges are grey lines.
  EXPECT_EQ(p.At(box, 5), 0xC8);
  EXPECT_EQ(p.At(5, box), 0xC8);
}

TEST_F(DecodeCliTest, TableSheetRowsOfGbkAndAscii) {
  const struct {
    std::vector<std::string> Args;
    int Width, Height;
  } cases[] = {
      {{"--charset", "gbk", "--format", "8x8", "--scale", "1"}, 190 * 9 + 1, 126 * 9 + 1},
      {{"--charset", "ascii", "--format", "8x16"}, 16 * 17 + 1, 6 * 33 + 1},
      {{"--charset", "ascii", "--range", "0x30-0x39", "--format", "8x8"}, 10 * 17 + 1, 17 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args[1]);
    std::vector<std::string> args = {"table", "--sheet", P("s.png")};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const CliRun t = Cli(args);
    ASSERT_EQ(t.Code, 0) << t.Err;
    const GreyPicture p = ReadPng(ReadFile(P("s.png")));
    EXPECT_EQ(p.Width, c.Width);
    EXPECT_EQ(p.Height, c.Height);
  }
}

// The sheet is replaced only when the whole run succeeds, like every output.
TEST_F(DecodeCliTest, TableSheetStaysAsItWasWhenTheRunFails) {
  std::ofstream(P("s.png"), std::ios::binary) << "old sheet";
  std::ofstream(P("t.bin"), std::ios::binary) << "old table";
  const CliRun missing = Cli({"table", "--charset", "ascii", "--sheet", P("s.png"), "--bin",
                              P("no-such-folder/t.bin")});
  EXPECT_EQ(missing.Code, 1);
  // Too large a picture: the table is refused before it is rendered.
  const CliRun large = Cli({"table", "--charset", "gbk", "--format", "32x32", "--scale", "8", "--sheet",
                            P("s.png"), "--bin", P("t.bin")});
  EXPECT_EQ(large.Code, 2);  // 190 boxes a row of 32 * 8 + 1 pixels: 48831 wide; at 5, 30591
  EXPECT_NE(large.Err.find("--sheet: 23940 glyphs do not fit on one sheet at --scale 8; the largest scale that "
                           "fits is --scale 5"),
            std::string::npos) << large.Err;
  EXPECT_EQ(std::count(large.Err.begin(), large.Err.end(), '\n'), 1) << large.Err;
  EXPECT_EQ(ReadFile(P("s.png")), "old sheet");
  EXPECT_EQ(ReadFile(P("t.bin")), "old table");
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.path().filename().string().rfind("std", 0) != 0;
  EXPECT_EQ(files, 2u) << "a temporary file outlived the run";

  const std::vector<std::vector<std::string>> usage = {
      {"table", "--charset", "ascii", "--sheet", P("s.png"), "--bin", P("s.png")},
      {"table", "--charset", "ascii", "--scale", "2", "--bin", P("t.bin")},
  };
  for (const auto& args : usage) {
    const CliRun u = Cli(args);
    EXPECT_EQ(u.Code, 2) << u.Err;
  }
  const CliRun onlySheet = Cli({"table", "--charset", "ascii", "--sheet", P("s.png")});
  EXPECT_EQ(onlySheet.Code, 0) << onlySheet.Err;
  EXPECT_EQ(ReadFile(P("s.png")).substr(1, 3), "PNG");
}

}  // namespace
