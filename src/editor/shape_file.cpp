// The shape file: one 8200-byte little-endian record of the whole grid, the
// format index and the bit order. Only such a record is loaded: a file of
// any other length, or with a field out of its range, is refused before
// anything changes, so that a file opened by mistake is never taken for a
// shape and saved over.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/MyClass.h"
#include "glyph/io/file_layer.h"

namespace glyph {

namespace {

constexpr std::size_t kGridBytes = sizeof(DotGridType);        // 8192
constexpr std::size_t kShapeRecordSize = kGridBytes + 4 + 4;   // 8200

void PutLE32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::uint32_t GetLE32(const std::string& in, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(in[at + k]);
  return v;
}

// Column after column, each cell its State then its Color.
void PutGrid(std::string& out, const DotGridType& grid) {
  for (const auto& column : grid.Cells)
    for (const DotCellType& cell : column) {
      PutLE32(out, static_cast<std::uint32_t>(cell.State));
      PutLE32(out, cell.Color);
    }
}

DotGridType GetGrid(const std::string& in) {
  DotGridType grid;
  std::size_t at = 0;
  for (auto& column : grid.Cells)
    for (DotCellType& cell : column) {
      cell.State = static_cast<std::int32_t>(GetLE32(in, at));
      cell.Color = GetLE32(in, at + 4);
      at += 8;
    }
  return grid;
}

std::string ReasonText(ENotShapeFile::Reason reason, std::int64_t value) {
  switch (reason) {
    case ENotShapeFile::Reason::Size: return "a shape file is exactly 8200 bytes";
    case ENotShapeFile::Reason::FormatIndex:
      return "format index " + std::to_string(value) + " is not " +
             std::to_string(kShapeFormatMin) + " to " + std::to_string(kShapeFormatMax);
    case ENotShapeFile::Reason::BitOrder:
      return "bit order " + std::to_string(value) + " is not " +
             std::to_string(kShapeBitOrderMin) + " to " + std::to_string(kShapeBitOrderMax);
  }
  return {};
}

}  // namespace

ENotShapeFile::ENotShapeFile(Reason reason, std::int64_t value)
    : std::runtime_error("not a shape file (" + ReasonText(reason, value) + ")"),
      Why(reason),
      Value(value) {}

std::string TMyDraw::ShapeRecord() const {
  std::string record;
  record.reserve(kShapeRecordSize);
  PutGrid(record, Grid);
  PutLE32(record, static_cast<std::uint32_t>(FormatRef));
  PutLE32(record, static_cast<std::uint32_t>(BitOrder));
  return record;
}

void TMyDraw::SaveShape(const std::string& path) { WriteFileReplacing(path, ShapeRecord()); }

void TMyDraw::LoadShape(const std::string& path) {
  // The whole record is read and checked before anything in the editor
  // changes; one byte more tells a longer file.
  const std::string record = ReadAtMost(path, kShapeRecordSize + 1);
  if (record.size() != kShapeRecordSize)
    throw ENotShapeFile(ENotShapeFile::Reason::Size, static_cast<std::int64_t>(record.size()));
  const auto formatIndex = static_cast<std::int32_t>(GetLE32(record, kGridBytes));
  const auto bitOrder = static_cast<std::int32_t>(GetLE32(record, kGridBytes + 4));
  if (formatIndex < kShapeFormatMin || formatIndex > kShapeFormatMax)
    throw ENotShapeFile(ENotShapeFile::Reason::FormatIndex, formatIndex);
  if (bitOrder < kShapeBitOrderMin || bitOrder > kShapeBitOrderMax)
    throw ENotShapeFile(ENotShapeFile::Reason::BitOrder, bitOrder);
  const DotGridType grid = GetGrid(record);

  SetFormat(formatIndex);
  Grid = grid;
  FormatRef = formatIndex;
  BitOrder = bitOrder;
  RedrawDots();
  UpdateListings();
}

}  // namespace glyph
