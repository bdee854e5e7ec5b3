#include "glyph/shape/shape_file.h"

#include "glyph/io/file_layer.h"

namespace glyph {

namespace {

constexpr std::size_t kGridBytes = sizeof(DotGridType);  // 8192

void PutLE32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::uint32_t GetLE32(std::string_view in, std::size_t at) {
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

DotGridType GetGrid(std::string_view in) {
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
      return "format index " + std::to_string(value) + " is not " + std::to_string(kShapeFormatMin) + " to " +
             std::to_string(kShapeFormatMax);
    case ENotShapeFile::Reason::BitOrder:
      return "bit order " + std::to_string(value) + " is not " + std::to_string(kShapeBitOrderMin) + " to " +
             std::to_string(kShapeBitOrderMax);
  }
  return {};
}

}  // namespace

ENotShapeFile::ENotShapeFile(Reason reason, std::int64_t value)
    : std::runtime_error("not a shape file (" + ReasonText(reason, value) + ")"), Why(reason), Value(value) {}

std::string ShapeRecord(const DotGridType& grid, std::int32_t formatIndex, std::int32_t bitOrder) {
  std::string record;
  record.reserve(kShapeRecordSize);
  PutGrid(record, grid);
  PutLE32(record, static_cast<std::uint32_t>(formatIndex));
  PutLE32(record, static_cast<std::uint32_t>(bitOrder));
  return record;
}

ShapeRecType ParseShapeRecord(std::string_view bytes) {
  if (bytes.size() != kShapeRecordSize)
    throw ENotShapeFile(ENotShapeFile::Reason::Size, static_cast<std::int64_t>(bytes.size()));
  ShapeRecType shape;
  shape.FormatIndex = static_cast<std::int32_t>(GetLE32(bytes, kGridBytes));
  shape.BitOrder = static_cast<std::int32_t>(GetLE32(bytes, kGridBytes + 4));
  if (shape.FormatIndex < kShapeFormatMin || shape.FormatIndex > kShapeFormatMax)
    throw ENotShapeFile(ENotShapeFile::Reason::FormatIndex, shape.FormatIndex);
  if (shape.BitOrder < kShapeBitOrderMin || shape.BitOrder > kShapeBitOrderMax)
    throw ENotShapeFile(ENotShapeFile::Reason::BitOrder, shape.BitOrder);
  shape.Grid = GetGrid(bytes);
  return shape;
}

ShapeRecType ReadShape(const std::string& path) {
  // One byte more than a record tells a longer file.
  return ParseShapeRecord(ReadAtMost(path, kShapeRecordSize + 1));
}

void WriteShape(const std::string& path, const DotGridType& grid, std::int32_t formatIndex,
                std::int32_t bitOrder) {
  WriteFileReplacing(path, ShapeRecord(grid, formatIndex, bitOrder));
}

}  // namespace glyph
