#include "glyph/decode/table_slot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/scratch_dir_test.h"

namespace glyph {
namespace {

class TableSlotTest : public testsupport::ScratchDirTest {
 protected:
  TableSlotTest() : ScratchDirTest("pixanto-table-slot") {}

  // A table whose slot i holds bytes (i & 0xFF, i >> 8, 0xA5, ...).
  std::string Table(const SlotLayout& layout, int glyphBytes, long extra = 0) {
    std::string bytes;
    for (std::uint32_t i = 0; i < layout.Slots(); ++i) {
      std::string slot(static_cast<std::size_t>(glyphBytes), '\xA5');
      slot[0] = static_cast<char>(i & 0xFF);
      slot[1] = static_cast<char>(i >> 8);
      bytes += slot;
    }
    if (extra > 0) bytes.append(static_cast<std::size_t>(extra), '\0');
    if (extra < 0) bytes.resize(bytes.size() - static_cast<std::size_t>(-extra));
    Put("t.bin", bytes);
    return Path("t.bin");
  }
};

TEST_F(TableSlotTest, ACharacterFindsItsSlotOnlyInItsOwnKindOfTable) {
  const struct {
    SlotLayout Layout;
    std::string Gbk;
    std::optional<std::uint32_t> Slot;
  } cases[] = {
      {SlotLayout::Gb2312(), "\xB0\xA1", (0xB0 - 0xA1) * 94},      // 啊
      {SlotLayout::Gb2312(16, 16), "\xB0\xA1", 0},
      {SlotLayout::Gb2312(16, 16), "\xD6\xD0", std::nullopt},      // 中, zone 54
      {SlotLayout::Gb2312(), "\x81\x40", std::nullopt},            // gbk only
      {SlotLayout::Gbk(), "\x81\x40", 0},
      {SlotLayout::Gbk(), "\x81\x80", 0x80 - 0x40 - 1},            // past the 0x7F gap
      {SlotLayout::Gbk(), "A", std::nullopt},
      {SlotLayout::Ascii(), "A", 0x41 - 0x20},
      {SlotLayout::Ascii(), "\x1F", std::nullopt},
      {SlotLayout::Ascii(), "\xB0\xA1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DescribeTable(c.Layout) + " " + std::to_string(c.Gbk.size()));
    EXPECT_EQ(SlotOfCharacter(c.Layout, c.Gbk), c.Slot);
  }
}

TEST_F(TableSlotTest, ReadsTheSlotAtItsPlace) {
  const SlotLayout gbk = SlotLayout::Gbk();
  const std::string path = Table(gbk, 8);
  for (std::uint32_t slot : {0u, 1u, 189u, 190u, kGbkSlots - 1}) {
    SCOPED_TRACE(slot);
    const auto bytes = ReadTableSlot(path, gbk, 8, slot);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], slot & 0xFF);
    EXPECT_EQ(bytes[1], slot >> 8);
    EXPECT_EQ(bytes[7], 0xA5);
  }
}

TEST_F(TableSlotTest, AFileOfAnotherSizeSaysWhatWasExpected) {
  const SlotLayout zone = SlotLayout::Gb2312(16, 17);
  for (long extra : {-1L, 1L, -32L * 94}) {
    SCOPED_TRACE(extra);
    const std::string path = Table(zone, 32, extra);
    try {
      ReadTableSlot(path, zone, 32, 0);
      ADD_FAILURE() << "read a table of the wrong size";
    } catch (const TableFileError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("the table is " + std::to_string(188 * 32 + extra) + " bytes"), std::string::npos) << m;
      EXPECT_NE(m.find("a gb2312 table of zones 16-17 at 32 bytes a glyph is 188 x 32 = 6016 bytes"),
                std::string::npos) << m;
    }
  }
  // The same bytes are a table of another format.
  const std::string path = Table(zone, 32);
  EXPECT_THROW(ReadTableSlot(path, zone, 128, 0), TableFileError);
  EXPECT_NO_THROW(ReadTableSlot(path, SlotLayout::Gb2312(16, 23), 8, 0));
}

TEST_F(TableSlotTest, OnlyARegularFileIsRead) {
  EXPECT_THROW(ReadTableSlot(Path("none.bin"), SlotLayout::Ascii(), 8, 0), TableFileError);
  EXPECT_THROW(ReadTableSlot(dir_.string(), SlotLayout::Ascii(), 8, 0), TableFileError);
  // A FIFO with no writer: refused at once, never waited on.
  const std::string fifo = Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  try {
    ReadTableSlot(fifo, SlotLayout::Ascii(), 8, 0);
    ADD_FAILURE() << "read a FIFO";
  } catch (const TableFileError& e) {
    EXPECT_STREQ(e.what(), "the table is not a regular file");
  }
}

}  // namespace
}  // namespace glyph
