// Glyphs that come out blank are said so: a font whose glyphs FreeType
// cannot load (render fails, batch and table count them apart), and
// characters that no installed font has (render warns, batch counts them).
// Each test runs pixanto-cli under a fontconfig configuration of its own
// that lists only the font files the test puts in its folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/font_files.h"

namespace {

namespace fs = std::filesystem;

using cli_process::ReadFile;
using cli_process::ShellQuote;
using cli_process::WriteFile;
using Result = cli_process::CliRun;

// Runs the command under a private fontconfig file, so the fonts it can find are those a test puts
// in its scratch folder: a copy of this family's file with broken outlines, or the intact file.
// SetUp locates the file and writes the configuration; each test then calls PutFont before its
// first Run, which hands the configuration over in the environment. NotCovered loads the same
// configuration inside the test process, so the expected messages follow what the font really
// covers.
constexpr const char* kFamily = "DejaVu Sans";

using test_fonts::FontFileOf;
using test_fonts::WithBrokenOutlines;

class FontGapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = FontFileOf(kFamily);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an empty
    // source path.
    ASSERT_FALSE(source.empty()) << "the suite's fonts have no " << kFamily;
    fs::create_directories(fonts);
    // The file names one font folder and includes no other configuration, which keeps the system's
    // fonts out. The cache folder is in the scratch folder as well, so the user's font cache is
    // neither used nor changed.
    WriteFile(conf, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>" +
                        fonts.string() + "</dir><cachedir>" + (dir.Path() / "cache").string() +
                        "</cachedir></fontconfig>\n");
  }

  void PutFont(const std::string& bytes) { WriteFile(fonts / "font.ttf", bytes); }

  // Standard input always comes from a file, an empty one when no input is given, so a command
  // that reads it gets an end at once instead of waiting. The variable is set for this one command
  // only.
  Result Run(const std::vector<std::string>& args, const std::string& input = {}) {
    WriteFile(dir.Path() / "input", input);
    return cli_process::RunShell("FONTCONFIG_FILE=" + ShellQuote(conf.string()) + " " +
                                     cli_process::CliCommand(args) + " <" + ShellQuote((dir.Path() / "input").string()),
                                 dir.Path());
  }

  // The characters of `text` that no font of this test's configuration has.
  std::u32string NotCovered(const std::u32string& text) {
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcConfigCreate(), FcConfigDestroy);
    EXPECT_TRUE(FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue));
    EXPECT_TRUE(FcConfigBuildFonts(config.get()));
    // An empty pattern matches every font of the configuration, and the object set asks for
    // nothing but their character sets.
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* set = FcFontList(config.get(), pat, os);
    std::u32string missing;
    for (char32_t c : text) {
      bool has = false;
      for (int i = 0; set && i < set->nfont && !has; ++i) {
        FcCharSet* cs = nullptr;
        // The character set still belongs to the font's pattern, so it is not destroyed here and
        // must not be used after the font set is gone. With no font set at all, every character
        // counts as missing.
        has = FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs) == FcResultMatch && FcCharSetHasChar(cs, c);
      }
      if (!has) missing += c;
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return missing;
  }

  // Writes a character as the messages do: U+4E2D gives the bytes E4 B8 AD in quotes, then
  // (U+4E2D). It has only the two-byte and three-byte forms, so c must lie between U+0080 and
  // U+FFFF.
  static std::string Named(char32_t c) {
    std::string utf8;
    if (c < 0x800) {
      utf8 = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return "\"" + utf8 + "\" (" + code + ")";
  }

  cli_process::ScratchDir dir{"pixanto-font-gaps"};
  // Both paths are built from dir, which therefore has to be declared first.
  fs::path fonts = dir.Path() / "fonts", conf = dir.Path() / "fonts.conf";
  std::string source;
};

TEST_F(FontGapsTest, AGlyphTheFontFailsToLoadIsAnErrorForRenderAndCountedByBatchAndTable) {
  const std::string broken = WithBrokenOutlines(ReadFile(source));
  ASSERT_FALSE(broken.empty()) << "no glyf table in " << source;
  PutFont(broken);

  // One glyph was asked for and cannot be drawn, so render fails with 1. The batch and table runs
  // below meet the same font, finish with 0 and report the blanks.
  const Result render = Run({"render", "--font", kFamily, "A"});
  EXPECT_EQ(render.Code, 1) << render.Err;
  EXPECT_EQ(render.Out, "");  // no bytes that look like a glyph
  EXPECT_NE(render.Err.find("\"A\" (U+0041)"), std::string::npos) << render.Err;
  EXPECT_NE(render.Err.find("\"DejaVu Sans\""), std::string::npos) << render.Err;
  EXPECT_NE(render.Err.find("failed to load"), std::string::npos) << render.Err;

  const Result batch = Run({"batch", "--one-byte", "--font", kFamily, "--c-out", (dir.Path() / "o.c").string(),
                            "--asm-out", (dir.Path() / "o.asm").string()},
                           "ABA\n");
  EXPECT_EQ(batch.Code, 0) << batch.Err;
  // The count is of glyphs, not of different characters: "ABA" gives 3, though only A and B are
  // named.
  EXPECT_NE(batch.Err.find("3 glyphs blank: the font failed to load the glyphs of \"A\" (U+0041) in \"DejaVu Sans\""),
            std::string::npos)
      << batch.Err;
  EXPECT_NE(batch.Err.find("\"B\" (U+0042)"), std::string::npos) << batch.Err;

  const fs::path report = dir.Path() / "report.tsv";
  const Result table = Run({"table", "--font", kFamily, "--charset", "ascii", "--report", report.string()});
  EXPECT_EQ(table.Code, 0) << table.Err;
  const std::string tsv = ReadFile(report);
  // The report gives the code in hex, so A is 41. The message checked below starts at 21, the
  // exclamation mark, because the space before it loads.
  EXPECT_NE(tsv.find("load_failed_char\t41\tA\tDejaVu Sans\n"), std::string::npos) << tsv;
  EXPECT_NE(tsv.find("own_face\tDejaVu Sans\t1\n"), std::string::npos) << tsv;  // the space alone has no outline
  EXPECT_NE(table.Err.find("blank: the font failed to load the glyph: 21 ! (DejaVu Sans)"), std::string::npos)
      << table.Err;
}

TEST_F(FontGapsTest, ACharacterNoInstalledFontDrawsIsSaid) {
  PutFont(ReadFile(source));
  // The batch text's two-byte pieces, lines "AB中文é字" and "中".
  const std::vector<std::u32string> pieces = {U"AB", U"中", U"文", U"é", U"字", U"中"};
  const std::u32string missing = NotCovered(U"AB中文é字");
  // These three checks keep the test meaningful: some character is missing, 中 is among them, and
  // not all six are, which would be the case if the font had not been found.
  ASSERT_FALSE(missing.empty()) << "the fixture's one font draws every character of the text";
  ASSERT_NE(missing.find(U'中'), std::u32string::npos);
  ASSERT_NE(missing.size(), 6u);

  // render: a warning, the blank glyph, exit 0
  const Result render = Run({"render", "--font", kFamily, "\xE4\xB8\xAD"});  // 中
  EXPECT_EQ(render.Code, 0) << render.Err;
  EXPECT_EQ(render.Err, "pixanto-cli: no installed font draws " + Named(U'中') + ": its glyph is blank\n");
  // 32 zero bytes are a blank 16 x 16 glyph. Only this beginning of the output is compared, so the
  // rest of the DB line is left open.
  const std::string blank = "char code  {0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}\nDB  0,0,";
  EXPECT_EQ(render.Out.substr(0, blank.size()), blank);
  const Result letter = Run({"render", "--font", kFamily, "A"});
  EXPECT_EQ(letter.Code, 0);
  EXPECT_EQ(letter.Err, "");

  // batch: one line counting them, naming them in the order they came
  const Result batch = Run({"batch", "--font", kFamily, "--c-out", (dir.Path() / "o.c").string(), "--asm-out",
                            (dir.Path() / "o.asm").string(), "--input-encoding", "utf8"},
                           "AB\xE4\xB8\xAD\xE6\x96\x87\xC3\xA9\xE5\xAD\x97\n\xE4\xB8\xAD\n");
  EXPECT_EQ(batch.Code, 0) << batch.Err;
  // Counts the pieces that hold a missing character, repeats included, while the names list each
  // character once. If 中, 文 and 字 are missing, that is 4 glyphs and 3 characters, as 中 comes
  // twice. That repeat also means the word "glyphs" is always plural here.
  std::size_t glyphs = 0;
  for (const std::u32string& piece : pieces)
    glyphs += piece.find_first_of(missing) != std::u32string::npos;
  std::string names;
  for (char32_t c : missing) names += (names.empty() ? "" : ", ") + Named(c);
  const std::string line = "pixanto-cli: " + std::to_string(glyphs) + " glyphs blank: no installed font draws " +
                           std::to_string(missing.size()) + (missing.size() == 1 ? " character: " : " characters: ") +
                           names + "\n";
  EXPECT_NE(batch.Err.find(line), std::string::npos) << batch.Err << "\nwanted: " << line;
}

TEST_F(FontGapsTest, AnEmptyArgumentIsAnError) {
  // A working font is in place, so the empty argument is the only thing that can make these
  // commands fail.
  PutFont(ReadFile(source));
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"render", ""}, "TEXT is empty"},
      {{"decode", ""}, "empty file name"},
      {{"batch", "--c-out", "o.c", "--asm-out", "o.asm", ""}, "empty file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Result r = Run(c.args, "A\n");  // standard input that must not be read
    // A wrong argument gives 2, unlike the 1 of a glyph that fails to load. The checks that follow
    // make sure nothing was printed and no C file was begun.
    EXPECT_EQ(r.Code, 2) << r.Err;
    EXPECT_NE(r.Err.find(c.says), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_FALSE(fs::exists(dir.Path() / "o.c"));
  }
}

}  // namespace
