#pragma once
// The shape file: one 8200-byte little-endian record of the whole dot grid,
// the format index and the bit order, with no header. Only such a record is
// read: a file of any other length, or with a field out of its range, is
// refused, so that a file opened by mistake is never taken for a shape and
// saved over.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "glyph/core/dot_grid.h"

namespace glyph {

// What a shape file holds.
struct ShapeRecType {
  DotGridType Grid;
  std::int32_t FormatIndex = 0;
  std::int32_t BitOrder = 0;
};

inline constexpr std::size_t kShapeRecordSize = sizeof(DotGridType) + 4 + 4;  // 8200

// The ranges of the two fields a shape file holds.
inline constexpr std::int32_t kShapeFormatMin = -1, kShapeFormatMax = kFormatCount - 1;
inline constexpr std::int32_t kShapeBitOrderMin = -1, kShapeBitOrderMax = 1;

// What is refused as a shape file: anything that is not exactly one 8200-byte
// record, or whose format index or bit order no list of the program holds.
// The index -1 (a list with no item selected) is one the program writes
// itself, so it is read. what() is "not a shape file (...)" with the reason.
class ENotShapeFile : public std::runtime_error {
 public:
  enum class Reason { Size, FormatIndex, BitOrder };
  ENotShapeFile(Reason reason, std::int64_t value);
  Reason Why;
  std::int64_t Value;  // the field's value; for Size the bytes read
};

// The 8200 bytes of a shape file holding the grid and the two fields.
std::string ShapeRecord(const DotGridType& grid, std::int32_t formatIndex, std::int32_t bitOrder);

// The record in `bytes`, which must be the whole file; throws ENotShapeFile.
ShapeRecType ParseShapeRecord(std::string_view bytes);

// Reads the named file as a shape file; throws the file layer's EInOutError
// or ENotShapeFile. A longer file is read no further than one byte past the
// record.
ShapeRecType ReadShape(const std::string& path);

// Replaces the named file with the record, by the file layer's policy;
// throws EInOutError and leaves the old file as it was on any failure.
void WriteShape(const std::string& path, const DotGridType& grid, std::int32_t formatIndex,
                std::int32_t bitOrder);

}  // namespace glyph
