// A table's C text: names the array may have, lines a C compiler takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyph/table/table_name.h"
#include "glyph/table_build/table_listings.h"
#include "support/crlf_lines.h"

namespace glyph {
namespace {

TEST(TableName, CIdentifiersThatAreNeitherKeywordsNorReserved) {
  const struct {
    std::string Name;
    bool Ok;
  } cases[] = {
      {"font_table", true}, {"hz16", true}, {"a", true}, {"A_b9", true}, {"Font", true},
      {std::string(63, 'x'), true}, {"a_b", true}, {"classic", true}, {"new_font", true},
      {"", false}, {std::string(64, 'x'), false}, {"9lives", false}, {"a-b", false},
      {"a b", false}, {"\xE5\xAD\x97", false}, {"a$", false},
      // C and C++ keywords of every standard
      {"int", false}, {"asm", false}, {"class", false}, {"new", false}, {"typeof_unqual", false},
      {"typeof", false}, {"restrict", false}, {"char8_t", false}, {"co_await", false},
      {"constinit", false}, {"and", false}, {"xor_eq", false}, {"nullptr", false},
      {"thread_local", false}, {"wchar_t", false}, {"requires", false}, {"bool", false},
      {"main", false},
      // reserved, also in the macros NAME_SLOTS ... made from the name
      {"_", false}, {"_font", false}, {"_Font", false}, {"__x", false}, {"a__b", false},
      {"font_", false}, {"_Bool", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsTableName(c.Name), c.Ok);
    EXPECT_EQ(TableNameProblem(c.Name).has_value(), !c.Ok);
  }
  EXPECT_EQ(*TableNameProblem(std::string(200, 'x')), "200 characters, more than 63");
}

using testsupport::SplitCrLf;

// A slot whose line would pass C89's 509 characters breaks after every 16th
// value; the comment stays on its last line. One that fits is one line.
TEST(TableCLine, WrapsOnlyWhenTooLongForC) {
  const std::vector<std::int32_t> full(128, 255), empty(128, 0);
  TableSlot slot;
  slot.Code = 0xA880;
  slot.Piece = "\xA8\x80";
  slot.Bytes = full;
  std::string text;
  AppendTableCLine(text, slot, 2, CommentEncoding::Utf8);
  const std::vector<std::string> lines = SplitCrLf(text);
  ASSERT_EQ(lines.size(), 8u);
  std::string row = "255";
  for (int k = 1; k < 16; ++k) row += ",255";
  EXPECT_EQ(lines[0], "  {" + row + ",");
  for (int j = 1; j < 7; ++j) EXPECT_EQ(lines[j], "   " + row + ",");
  EXPECT_EQ(lines[7], "   " + row + "}, /* A880 \xE2\x96\x88 */");

  text.clear();
  slot.Bytes = empty;
  AppendTableCLine(text, slot, 2, CommentEncoding::Utf8);
  EXPECT_EQ(SplitCrLf(text).size(), 1u);
  EXPECT_EQ(text.rfind("  {0,0,", 0), 0u);
}

// The C file's array has C linkage under C++, as the header declares it.
TEST(TableCText, TheArrayAndItsHeaderDeclarationHaveCLinkage) {
  const SlotLayout layout = SlotLayout::Ascii(0x41, 0x42);
  StringSink code;
  TableCWriter writer(code, layout, 16, "abc", CommentEncoding::Gbk, "note");
  writer.Finish();
  EXPECT_EQ(code.Text,
            "/* note */\r\n"
            "#define ABC_SLOTS 2\r\n"
            "#define ABC_BYTES 16\r\n"
            "#define ABC_FIRST_CODE 0x41\r\n"
            "#define ABC_SLOT(code) " + SlotExpressionC(layout, "code") + "\r\n"
            "#ifdef __cplusplus\r\nextern \"C\"\r\n#endif\r\n"
            "const unsigned char abc[2][16] = {\r\n"
            "};\r\n");
  EXPECT_EQ(TableHeaderText(layout, 16, "abc", "note"),
            "/* note */\r\n"
            "#ifndef ABC_H\r\n#define ABC_H\r\n"
            "#define ABC_SLOTS 2\r\n"
            "#define ABC_BYTES 16\r\n"
            "#define ABC_FIRST_CODE 0x41\r\n"
            "#define ABC_SLOT(code) " + SlotExpressionC(layout, "code") + "\r\n"
            "#ifdef __cplusplus\r\nextern \"C\" {\r\n#endif\r\n"
            "extern const unsigned char abc[ABC_SLOTS][ABC_BYTES];\r\n"
            "#ifdef __cplusplus\r\n}\r\n#endif\r\n"
            "#endif\r\n");
}

}  // namespace
}  // namespace glyph
