// pixanto-cli decode, render --png and batch --sheet run as a process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct CliRun {
  int Code = -1;
  std::string Out, Err;
};

class DecodeCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("pixanto-decode-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  CliRun Cli(const std::vector<std::string>& args, const std::string& input = "") {
    const fs::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
    std::ofstream(in, std::ios::binary) << input;
    std::string cmd = Quote(PIXANTO_CLI);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " <" + Quote(in.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(cmd.c_str());
    CliRun r;
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = ReadBytes(out);
    r.Err = ReadBytes(err);
    return r;
  }

  std::string P(const char* name) const { return (dir / name).string(); }
  fs::path dir;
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
  const std::string png = ReadBytes(P("sheet.png"));
  ASSERT_GE(png.size(), 24u);
  ASSERT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 2u * (8 * 2 + 1) + 1);
  EXPECT_EQ(be32(20), 16u * 2 + 1 + 1);
}

TEST_F(DecodeCliTest, ErrorsNameTheLineAndExit1) {
  struct Case {
    std::string input, message;
  };
  const std::vector<Case> cases = {
      {"DB 1,2,3,4,5,6,7,8\nDB 1,2,3", "standard input: line 2: the last glyph starts here"},
      {"{1,2,3,\n4,5,6,7,0x1FF}", "standard input: line 2: value 0x1FF is out of range"},
      {"\n\n1 2 3 x 5 6 7 8", "standard input: line 3: \"x\" is not a value"},
      {"// empty\n", "standard input: no values to decode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const CliRun d = Cli({"decode", "--format", "8x8", "--shape-out", P("g.shp")}, c.input);
    EXPECT_EQ(d.Code, 1);
    EXPECT_NE(d.Err.find(c.message), std::string::npos) << d.Err;
    EXPECT_EQ(d.Out, "");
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
  const std::string shape = ReadBytes(P("g.shp"));
  ASSERT_EQ(shape.size(), 8200u);
  EXPECT_EQ(shape.substr(8192), std::string("\x03\0\0\0\0\0\0\0", 8));
}

TEST_F(DecodeCliTest, RenderPngAndOptionErrors) {
  const CliRun r = Cli({"render", "--format", "8x8", "--png", P("g.png"), "--scale", "4", "R"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::string png = ReadBytes(P("g.png"));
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

}  // namespace
