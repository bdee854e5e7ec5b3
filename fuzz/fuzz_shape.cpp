// Arbitrary bytes as a shape file: loaded into the editor and listed.
// A record of exactly 8200 bytes whose format index is -1 to 4 and bit order
// -1 to 1 must load and save back to exactly those bytes; anything else must
// be refused as no shape file and leave the editor as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/MyClass.h"
#include "fuzz_support.h"
#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"
#include "glyph/io/file_error.h"

namespace {

constexpr std::size_t kRecordSize = 8200;

std::int32_t ReadLe32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                   std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = fuzzsupport::MakeScratchDir("shape");
  const std::string in = dir + "/in.shp";
  const std::string out = dir + "/out.shp";
  fuzzsupport::WriteBytes(in, data, size);

  // One editor for the whole run, as the program has: each input starts
  // from what the previous one left.
  static glyph::Bitmap view(glyph::kViewWidth, glyph::kViewHeight);
  static glyph::Bitmap palette(glyph::kPaletteWidth, glyph::kPaletteHeight);
  static glyph::TStringLines code, asmLines;
  static std::int32_t formatIndex = 2;
  static glyph::TMyDraw draw(view, palette, code, asmLines, formatIndex);
  // A direction taken from the input, so both scan orders are listed.
  draw.Direction = size > 0 ? static_cast<std::uint8_t>(data[size - 1] & 1) : 1;
  draw.UpdateListings();
  const glyph::DotGridType gridBefore = draw.Grid;
  const auto viewBefore = view.Pixels();
  const auto codeBefore = code.Lines;
  const std::int32_t formatBefore = formatIndex;

  try {
    draw.LoadShape(in);
  } catch (const glyph::ENotShapeFile& e) {
    const bool fieldsInRange =
        size == kRecordSize && ReadLe32(data + 8192) >= glyph::kShapeFormatMin &&
        ReadLe32(data + 8192) <= glyph::kShapeFormatMax &&
        ReadLe32(data + 8196) >= glyph::kShapeBitOrderMin &&
        ReadLe32(data + 8196) <= glyph::kShapeBitOrderMax;
    FUZZ_CHECK(!fieldsInRange);
    FUZZ_CHECK(std::string(e.what()).starts_with("not a shape file ("));
    FUZZ_CHECK(std::memcmp(&gridBefore, &draw.Grid, sizeof gridBefore) == 0);
    FUZZ_CHECK(view.Pixels() == viewBefore);
    FUZZ_CHECK(code.Lines == codeBefore);
    FUZZ_CHECK(formatIndex == formatBefore);
    return 0;
  }
  FUZZ_CHECK(size == kRecordSize);
  FUZZ_CHECK(std::memcmp(&draw.Grid, data, sizeof draw.Grid) == 0);
  const std::int32_t fileFormat = ReadLe32(data + 8192);
  FUZZ_CHECK(formatIndex == fileFormat);
  FUZZ_CHECK(draw.BitOrder == ReadLe32(data + 8196));
  const glyph::FormatSize fs = glyph::FormatFromIndex(fileFormat);
  FUZZ_CHECK(draw.Columns == fs.Columns && draw.Rows == fs.Rows);

  // The panes list exactly what the encoder makes of the loaded grid.
  const glyph::CodeBytes codes =
      glyph::EncodeGrid(draw.Grid, draw.Columns, draw.Rows, draw.Direction, draw.BitOrder);
  FUZZ_CHECK(code.Lines == glyph::PaneCodeLines(codes));
  for (const std::string& line : code.Lines) FUZZ_CHECK(line.size() <= glyph::kMaxCLineLength);
  FUZZ_CHECK(asmLines.Lines == glyph::PaneAsmLines(codes));

  // Only lit dots (State exactly 1) of the active area are shown; the view
  // outside the dots' cells stays as the layout painted it.
  for (int c = 0; c < draw.Columns; ++c)
    for (int r = 0; r < draw.Rows; ++r) {
      const auto& cell = draw.Grid(c, r);
      const int cx = draw.OffsetX + c * draw.CellWidth + (draw.CellWidth - 1) / 2;
      const int cy = draw.OffsetY + r * draw.CellHeight + (draw.CellHeight - 1) / 2;
      if (cell.State == 1) FUZZ_CHECK(view.GetPixel(cx, cy) == cell.Color);
      else FUZZ_CHECK(view.GetPixel(cx, cy) == glyph::kWhite);
    }

  // Saving gives back the record byte for byte.
  draw.SaveShape(out);
  const std::string saved = fuzzsupport::ReadBytes(out);
  FUZZ_CHECK(saved.size() == kRecordSize);
  FUZZ_CHECK(std::memcmp(saved.data(), data, kRecordSize) == 0);
  return 0;
}
