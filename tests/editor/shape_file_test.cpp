#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor_fixture.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_ops.h"

namespace glyph::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t LE32At(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void PutLE32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>(v >> (8 * k));
}

// A hand-made record: every cell dark white, then the given fields.
std::string Record(std::int32_t format, std::int32_t bitOrder) {
  std::string b(8200, '\0');
  for (int cell = 0; cell < 1024; ++cell) PutLE32(b, cell * 8 + 4, kWhite);
  PutLE32(b, 8192, static_cast<std::uint32_t>(format));
  PutLE32(b, 8196, static_cast<std::uint32_t>(bitOrder));
  return b;
}
void PutCell(std::string& b, int col, int row, std::int32_t state, TColor color) {
  PutLE32(b, col * 256 + row * 8, static_cast<std::uint32_t>(state));
  PutLE32(b, col * 256 + row * 8 + 4, color);
}

class ShapeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("pixanto-shape-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const char* name) const { return (dir_ / name).string(); }
  std::size_t EntriesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  // Gives the rig a recognisable state that a failed load must not touch.
  static void Prime(EditorRig& rig) {
    rig.Draw.SetFormat(0);
    rig.Draw.LightDot(1, 2, 0x00FF00);
    rig.Draw.BitOrder = 0;
    rig.FormatIndex = 0;
    rig.Draw.UpdateListings();
  }
  static void ExpectUnchanged(const EditorRig& rig, const EditorRig& ref) {
    EXPECT_EQ(rig.View.Pixels(), ref.View.Pixels());
    EXPECT_EQ(std::memcmp(&rig.Draw.Grid, &ref.Draw.Grid, sizeof(DotGridType)), 0);
    EXPECT_EQ(rig.Code.Lines, ref.Code.Lines);
    EXPECT_EQ(rig.Asm.Lines, ref.Asm.Lines);
    EXPECT_EQ(rig.FormatIndex, ref.FormatIndex);
    EXPECT_EQ(rig.Draw.BitOrder, ref.Draw.BitOrder);
    EXPECT_EQ(rig.Draw.Columns, ref.Draw.Columns);
  }
  void ExpectLoadFails(const std::string& path, int code, const char* text) {
    EditorRig rig, ref;
    Prime(rig);
    Prime(ref);
    try {
      rig.Draw.LoadShape(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const EInOutError& e) {
      if (code >= 0) { EXPECT_EQ(e.Code, code); }
      if (text) { EXPECT_STREQ(e.what(), text); }
    }
    ExpectUnchanged(rig, ref);
  }

  fs::path dir_;
};

TEST_F(ShapeFile, RoundTripOfAll1024CellsFormatAndBitOrder) {
  EditorRig rig;
  rig.Draw.SetFormat(3);
  rig.FormatIndex = 3;
  rig.Draw.BitOrder = 0;
  for (int c = 0; c < 32; ++c)
    for (int r = 0; r < 32; ++r)
      rig.Draw.Grid(c, r) = {(c * 7 + r) % 3 == 0 ? 1 : 0, TColor(0x010203 * (c + 1) + r)};
  const std::string path = File("glyph.shp");
  rig.Draw.SaveShape(path);

  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 8200u);
  EXPECT_EQ(LE32At(bytes, 1 * 256 + 0 * 8 + 4), rig.Draw.Grid(1, 0).Color);  // [1][0] after [0][31]
  EXPECT_EQ(LE32At(bytes, 31 * 256 + 31 * 8), std::uint32_t(rig.Draw.Grid(31, 31).State));
  EXPECT_EQ(LE32At(bytes, 8192), 3u);
  EXPECT_EQ(LE32At(bytes, 8196), 0u);
  EXPECT_EQ(EntriesInDir(), 1u);  // no temporary file left behind

  EditorRig loaded;
  loaded.FormatIndex = 1;
  loaded.Draw.Direction = 0;
  loaded.Draw.SetFormat(1);
  loaded.Draw.LoadShape(path);
  EXPECT_EQ(std::memcmp(&loaded.Draw.Grid, &rig.Draw.Grid, sizeof(DotGridType)), 0);
  EXPECT_EQ(loaded.FormatIndex, 3);
  EXPECT_EQ(loaded.Draw.BitOrder, 0);
  EXPECT_EQ(loaded.Draw.Direction, 0);  // not stored: the editor keeps its own
  EXPECT_EQ(loaded.Draw.Columns, 16);
  EXPECT_EQ(loaded.Draw.Rows, 32);
  EXPECT_EQ(loaded.Code.Lines.size(), 1u);
  EXPECT_EQ(loaded.Asm.Lines.size(), 4u);  // 64 bytes

  // The view shows the lit dots and only them, as rendering them afresh would.
  EditorRig shown;
  shown.Draw.SetFormat(3);
  shown.Draw.Grid = rig.Draw.Grid;
  shown.Draw.RedrawDots();
  EXPECT_EQ(loaded.View.Pixels(), shown.View.Pixels());
}

TEST_F(ShapeFile, LoadedListingFollowsTheFileAndTheEditorsDirection) {
  std::string rec = Record(0, 1);
  PutCell(rec, 0, 0, 1, kRed);
  PutCell(rec, 1, 7, 1, kRed);
  PutCell(rec, 20, 20, 1, kRed);  // outside 8 x 8: stored, neither shown nor encoded
  const std::string path = File("a.shp");
  WriteBytes(path, rec);

  EditorRig vertical;
  vertical.Draw.LoadShape(path);
  EXPECT_EQ(vertical.Code.Lines, std::vector<std::string>{"char code  {1,128,0,0,0,0,0,0}"});
  EXPECT_EQ(vertical.Asm.Lines, std::vector<std::string>{"DB  1,128,0,0,0,0,0,0"});
  EXPECT_EQ(vertical.Draw.Grid(20, 20).State, 1);

  EditorRig horizontal;
  horizontal.Draw.Direction = 0;
  horizontal.Draw.LoadShape(path);
  EXPECT_EQ(horizontal.Code.Lines, std::vector<std::string>{"char code  {1,0,0,0,0,0,0,2}"});
}

// The fields may hold what the lists hold, -1 (no item) included; the cell
// states are read as they stand and only a State of 1 is lit.
TEST_F(ShapeFile, UnknownIndicesAndOddStatesLoad) {
  struct Case {
    std::int32_t Format, BitOrder, State;
    int Columns;
    const char* FirstBytes;
  };
  const Case cases[] = {
      {-1, 1, 2, 16, "char code  {2,0,"},
      {4, 1, -1, 32, "char code  {-1,0,"},
      {2, 1, 300, 16, "char code  {300,0,"},
      {4, -1, 1, 32, "char code  {0,0,"},  // unknown bit order: bytes of 0
      {-1, -1, 1, 16, "char code  {0,0,"},
      {0, 0, 1, 8, "char code  {128,0,"},
  };
  for (const Case& k : cases) {
    std::string rec = Record(k.Format, k.BitOrder);
    PutCell(rec, 0, 0, k.State, 0xFF0000);
    const std::string path = File("damaged.shp");
    WriteBytes(path, rec);
    EditorRig rig;
    rig.Draw.LoadShape(path);
    EXPECT_EQ(rig.FormatIndex, k.Format);
    EXPECT_EQ(rig.Draw.BitOrder, k.BitOrder);
    EXPECT_EQ(rig.Draw.Columns, k.Columns);
    EXPECT_EQ(rig.Draw.Grid(0, 0).State, k.State);
    EXPECT_EQ(rig.Code.Lines.at(0).rfind(k.FirstBytes, 0), 0u) << rig.Code.Lines[0];
    // Only a State of exactly 1 is painted.
    EXPECT_EQ(rig.Centre(0, 0), k.State == 1 ? 0xFF0000u : kWhite) << k.Format;
  }
}

// A file that is not one record, or whose fields lie outside what any list
// holds, is refused and the editor keeps what it had.
TEST_F(ShapeFile, WhatIsNoShapeFileIsRefusedAndChangesNothing) {
  struct Case {
    std::string Bytes;
    ENotShapeFile::Reason Why;
    const char* Text;
  };
  std::string text;
  while (text.size() < 135000) text += "A line of a text file that is not a shape at all.\n";
  const Case cases[] = {
      {"", ENotShapeFile::Reason::Size, "not a shape file (a shape file is exactly 8200 bytes)"},
      {Record(4, 0).substr(0, 1), ENotShapeFile::Reason::Size, nullptr},
      {Record(4, 0).substr(0, 8192), ENotShapeFile::Reason::Size, nullptr},
      {Record(4, 0).substr(0, 8199), ENotShapeFile::Reason::Size, nullptr},
      {Record(1, 0) + "x", ENotShapeFile::Reason::Size, nullptr},
      {text, ENotShapeFile::Reason::Size, nullptr},
      {text.substr(0, 8200), ENotShapeFile::Reason::FormatIndex, nullptr},
      {Record(5, 1), ENotShapeFile::Reason::FormatIndex, "not a shape file (format index 5 is not -1 to 4)"},
      {Record(-2, 1), ENotShapeFile::Reason::FormatIndex, nullptr},
      {Record(2147483647, 1), ENotShapeFile::Reason::FormatIndex, nullptr},
      {Record(2, 2), ENotShapeFile::Reason::BitOrder, "not a shape file (bit order 2 is not -1 to 1)"},
      {Record(0, -5), ENotShapeFile::Reason::BitOrder, nullptr},
  };
  for (const Case& k : cases) {
    const std::string path = File("not-a-shape.shp");
    WriteBytes(path, k.Bytes);
    EditorRig rig, ref;
    Prime(rig);
    Prime(ref);
    try {
      rig.Draw.LoadShape(path);
      ADD_FAILURE() << "loaded " << k.Bytes.size() << " bytes";
    } catch (const ENotShapeFile& e) {
      EXPECT_EQ(e.Why, k.Why) << k.Bytes.size();
      if (k.Text) {
        EXPECT_STREQ(e.what(), k.Text);
      }
    }
    ExpectUnchanged(rig, ref);
    EXPECT_EQ(ReadBytes(path), k.Bytes);
  }
}

TEST_F(ShapeFile, MissingFileIsNotFoundAndNotCreated) {
  const std::string path = File("absent.shp");
  ExpectLoadFails(path, kErrFileNotFound, "File not found");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(EntriesInDir(), 0u);
}

TEST_F(ShapeFile, DirectoryOrDeviceGivesTheFileLayersError) {
  fs::create_directory(dir_ / "folder.shp");
  ExpectLoadFails(File("folder.shp"), -1, nullptr);  // code checked below
  for (const std::string& path : {File("folder.shp"), std::string("/dev/null")}) {
    EditorRig rig;
    try {
      rig.Draw.LoadShape(path);
      ADD_FAILURE() << path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), InOutErrorText(e.Code)) << path;
    }
  }
}

TEST_F(ShapeFile, SavingOverALongerFileLeavesExactly8200Bytes) {
  const std::string path = File("over.shp");
  WriteBytes(path, std::string(20000, 'x'));
  EditorRig rig;
  rig.Draw.SetFormat(2);
  rig.Draw.SaveShape(path);
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 8200u);
  EXPECT_EQ(LE32At(bytes, 8192), 2u);
  EXPECT_EQ(LE32At(bytes, 8196), 1u);
}

TEST_F(ShapeFile, FailedSaveLeavesTheOldFileIntact) {
  const std::string path = File("keep.shp");
  const std::string old = "an older, longer file" + std::string(9000, 'o');
  EditorRig rig;
  rig.Draw.SetFormat(2);
  struct Fault {
    FileOp Op;
    int Err, Code;
  };
  for (const Fault& f : {Fault{FileOp::Write, ENOSPC, kErrDiskFull},
                         Fault{FileOp::Open, EACCES, kErrAccessDenied},
                         Fault{FileOp::Fsync, EIO, -1}, Fault{FileOp::Rename, EACCES, -1}}) {
    WriteBytes(path, old);
    try {
      ScopedFileFault fault(f.Op, 1, f.Err);
      rig.Draw.SaveShape(path);
      ADD_FAILURE() << "no error for fault " << int(f.Op);
    } catch (const EInOutError& e) {
      if (f.Code >= 0) { EXPECT_EQ(e.Code, f.Code); }
      EXPECT_EQ(std::string(e.what()), InOutErrorText(e.Code));
    }
    EXPECT_EQ(ReadBytes(path), old) << int(f.Op);
    EXPECT_EQ(EntriesInDir(), 1u) << "temporary file left after fault " << int(f.Op);
  }
}

}  // namespace
}  // namespace glyph::testing
