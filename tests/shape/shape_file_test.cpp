#include "glyph/shape/shape_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "glyph/io/file_error.h"
#include "glyph/io/file_ops.h"
#include "support/in_out_code.h"
#include "support/scratch_dir_test.h"

namespace {

using namespace glyph;
using testsupport::InOutCode;

std::uint32_t LE32At(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b.at(at + k));
  return v;
}

void PutLE32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b.at(at + k) = static_cast<char>(v >> (8 * k));
}

// A record written by hand: every cell dark white, then the two fields.
std::string HandRecord(std::int32_t format, std::int32_t bitOrder) {
  std::string b(8200, '\0');
  for (int cell = 0; cell < 1024; ++cell) PutLE32(b, cell * 8 + 4, kWhite);
  PutLE32(b, 8192, static_cast<std::uint32_t>(format));
  PutLE32(b, 8196, static_cast<std::uint32_t>(bitOrder));
  return b;
}

// Every cell different, states beyond 0 and 1 and colours of all 32 bits included.
DotGridType PatternGrid() {
  DotGridType grid;
  for (int c = 0; c < kGridSize; ++c)
    for (int r = 0; r < kGridSize; ++r) {
      const int n = c * kGridSize + r;
      grid(c, r) = {n % 5 == 0 ? -n : n % 3 == 0 ? 1 : n % 7, 0x01020304u * static_cast<std::uint32_t>(n) ^ 0xFF000000u};
    }
  return grid;
}

bool SameGrid(const DotGridType& a, const DotGridType& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each field of the record at the offset the format gives it: the cell of
// column c and row r at c * 256 + r * 8, State then Color, then the format
// index and the bit order; and the same record read back. Every value the
// two fields may hold, -1 (no item) included.
TEST(ShapeRecord, LaysOutEveryCellAndBothFieldsAndReadsBackTheSame) {
  const DotGridType grid = PatternGrid();
  for (std::int32_t format = kShapeFormatMin; format <= kShapeFormatMax; ++format)
    for (std::int32_t bitOrder = kShapeBitOrderMin; bitOrder <= kShapeBitOrderMax; ++bitOrder) {
      SCOPED_TRACE(testing::Message() << "format " << format << ", bit order " << bitOrder);
      const std::string record = ShapeRecord(grid, format, bitOrder);
      ASSERT_EQ(record.size(), kShapeRecordSize);
      ASSERT_EQ(kShapeRecordSize, 8200u);
      for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
          ASSERT_EQ(LE32At(record, c * 256 + r * 8), static_cast<std::uint32_t>(grid(c, r).State)) << c << "," << r;
          ASSERT_EQ(LE32At(record, c * 256 + r * 8 + 4), grid(c, r).Color) << c << "," << r;
        }
      EXPECT_EQ(LE32At(record, 8192), static_cast<std::uint32_t>(format));
      EXPECT_EQ(LE32At(record, 8196), static_cast<std::uint32_t>(bitOrder));

      const ShapeRecType back = ParseShapeRecord(record);
      EXPECT_TRUE(SameGrid(back.Grid, grid));
      EXPECT_EQ(back.FormatIndex, format);
      EXPECT_EQ(back.BitOrder, bitOrder);
      EXPECT_EQ(ShapeRecord(back.Grid, back.FormatIndex, back.BitOrder), record);
    }
}

// A record made elsewhere reads as it stands: the cells are not checked.
TEST(ShapeRecord, ReadsAHandMadeRecordWithOddCells) {
  std::string record = HandRecord(-1, 0);
  PutLE32(record, 0, 0xFFFFFFFFu);               // [0][0] State -1
  PutLE32(record, 31 * 256 + 31 * 8, 300);       // [31][31] State 300
  PutLE32(record, 1 * 256 + 0 * 8 + 4, 0x12345678u);  // [1][0] comes after [0][31]
  const ShapeRecType shape = ParseShapeRecord(record);
  EXPECT_EQ(shape.FormatIndex, -1);
  EXPECT_EQ(shape.BitOrder, 0);
  EXPECT_EQ(shape.Grid(0, 0).State, -1);
  EXPECT_EQ(shape.Grid(31, 31).State, 300);
  EXPECT_EQ(shape.Grid(1, 0).Color, 0x12345678u);
  EXPECT_EQ(shape.Grid(0, 31).Color, kWhite);
  EXPECT_EQ(shape.Grid(5, 5).State, 0);
}

// What is not exactly one record with both fields in range is refused, with
// the reason, the value and the text the windows and the CLI show. The size
// is checked first, then the format index, then the bit order.
TEST(ShapeRecord, RefusesWhatIsNoShapeFileWithItsReason) {
  using Reason = ENotShapeFile::Reason;
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::string sizeText = "not a shape file (a shape file is exactly 8200 bytes)";
  struct Case {
    std::string Bytes;
    Reason Why;
    std::int64_t Value;
    std::string Text;
  };
  const Case cases[] = {
      {"", Reason::Size, 0, sizeText},
      {HandRecord(2, 1).substr(0, 1), Reason::Size, 1, sizeText},
      {HandRecord(2, 1).substr(0, 8192), Reason::Size, 8192, sizeText},
      {HandRecord(2, 1).substr(0, 8199), Reason::Size, 8199, sizeText},
      {HandRecord(2, 1) + "x", Reason::Size, 8201, sizeText},
      {std::string(20000, 'x'), Reason::Size, 20000, sizeText},
      {HandRecord(5, 1), Reason::FormatIndex, 5, "not a shape file (format index 5 is not -1 to 4)"},
      {HandRecord(-2, 1), Reason::FormatIndex, -2, "not a shape file (format index -2 is not -1 to 4)"},
      {HandRecord(kMax, 1), Reason::FormatIndex, kMax, "not a shape file (format index 2147483647 is not -1 to 4)"},
      {HandRecord(kMin, 9), Reason::FormatIndex, kMin, "not a shape file (format index -2147483648 is not -1 to 4)"},
      {HandRecord(4, 2), Reason::BitOrder, 2, "not a shape file (bit order 2 is not -1 to 1)"},
      {HandRecord(-1, -2), Reason::BitOrder, -2, "not a shape file (bit order -2 is not -1 to 1)"},
      {HandRecord(0, kMin), Reason::BitOrder, kMin, "not a shape file (bit order -2147483648 is not -1 to 1)"},
      {std::string(8200, 'A'), Reason::FormatIndex, 0x41414141, "not a shape file (format index 1094795585 is not -1 to 4)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.Bytes.size() << " bytes, " << k.Text);
    try {
      ParseShapeRecord(k.Bytes);
      ADD_FAILURE() << "read as a shape";
    } catch (const ENotShapeFile& e) {
      EXPECT_EQ(e.Why, k.Why);
      EXPECT_EQ(e.Value, k.Value);
      EXPECT_EQ(e.what(), k.Text);
    }
  }
}

class ShapeFileOnDisk : public testsupport::ScratchDirTest {
 protected:
  ShapeFileOnDisk() : ScratchDirTest("pixanto-shape") {}

};

TEST_F(ShapeFileOnDisk, WriteThenReadGivesBackGridAndFieldsAndLeavesOneFile) {
  const DotGridType grid = PatternGrid();
  const std::string file = Path("glyph.shp");
  WriteShape(file, grid, 3, 0);
  EXPECT_EQ(Get("glyph.shp"), ShapeRecord(grid, 3, 0));
  EXPECT_EQ(Entries(), 1);  // no temporary file left behind

  const ShapeRecType back = ReadShape(file);
  EXPECT_TRUE(SameGrid(back.Grid, grid));
  EXPECT_EQ(back.FormatIndex, 3);
  EXPECT_EQ(back.BitOrder, 0);

  // Writing over a longer file leaves exactly the record.
  Put("long.shp", std::string(20000, 'x'));
  WriteShape(Path("long.shp"), grid, -1, -1);
  EXPECT_EQ(Get("long.shp"), ShapeRecord(grid, -1, -1));
}

// Files that are not one record are refused with the size the reader saw: a
// longer file is read no further than one byte past the record.
TEST_F(ShapeFileOnDisk, ShortLongAndEmptyFilesAreRefusedAndKept) {
  struct Case {
    std::string Bytes;
    std::int64_t SizeSeen;
  };
  const Case cases[] = {{"", 0}, {HandRecord(0, 0).substr(0, 8199), 8199}, {HandRecord(0, 0) + "x", 8201},
                        {std::string(135000, '\n'), 8201}};
  for (const Case& k : cases) {
    Put("not.shp", k.Bytes);
    try {
      ReadShape(Path("not.shp"));
      ADD_FAILURE() << "read " << k.Bytes.size() << " bytes as a shape";
    } catch (const ENotShapeFile& e) {
      EXPECT_EQ(e.Why, ENotShapeFile::Reason::Size) << k.Bytes.size();
      EXPECT_EQ(e.Value, k.SizeSeen) << k.Bytes.size();
    }
    EXPECT_EQ(Get("not.shp"), k.Bytes);
  }
}

TEST_F(ShapeFileOnDisk, FileLayerErrorsPassThrough) {
  EXPECT_EQ(InOutCode([&] { ReadShape(Path("absent.shp")); }), kErrFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(Path("absent.shp")));
  std::filesystem::create_directory(Path("folder.shp"));
  EXPECT_NE(InOutCode([&] { ReadShape(Path("folder.shp")); }), 0);
  EXPECT_NE(InOutCode([&] { WriteShape(Path("folder.shp"), DotGridType{}, 2, 1); }), 0);
  EXPECT_TRUE(std::filesystem::is_directory(Path("folder.shp")));
  Put("glyph.shp", HandRecord(0, 0));
  EXPECT_NE(InOutCode([&] {
              ScopedFileFault fault(FileOp::Read, 1, EIO);
              ReadShape(Path("glyph.shp"));
            }),
            0);
}

TEST_F(ShapeFileOnDisk, FailedWriteKeepsTheOldFile) {
  const std::string old = HandRecord(4, 1);
  struct Fault {
    FileOp Op;
    int Err, Code;
  };
  for (const Fault& f : {Fault{FileOp::Write, ENOSPC, kErrDiskFull}, Fault{FileOp::Open, EACCES, kErrAccessDenied},
                         Fault{FileOp::Rename, EACCES, -1}}) {
    Put("keep.shp", old);
    const int code = InOutCode([&] {
      ScopedFileFault fault(f.Op, 1, f.Err);
      WriteShape(Path("keep.shp"), PatternGrid(), 0, 0);
    });
    EXPECT_NE(code, 0) << int(f.Op);
    if (f.Code >= 0) { EXPECT_EQ(code, f.Code) << int(f.Op); }
    EXPECT_EQ(Get("keep.shp"), old) << int(f.Op);
    EXPECT_EQ(Entries(), 1) << "temporary file left after fault " << int(f.Op);
  }
}

}  // namespace
