// Arbitrary bytes as a shape file, read from memory and from a file.
// A record of exactly 8200 bytes whose format index is -1 to 4 and bit order
// -1 to 1 must be read and written back to exactly those bytes; anything else
// must be refused as no shape file, for the first reason that applies (size,
// then format index, then bit order) and with the value that failed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "glyph/shape/shape_file.h"

namespace {

std::int32_t ReadLe32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                   std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

struct Refusal {
  glyph::ENotShapeFile::Reason Why;
  std::int64_t Value;
};

// What the bytes must be refused for, or nothing for a shape file; `seen` is
// the size the reader saw.
std::optional<Refusal> ExpectedRefusal(const std::uint8_t* data, std::size_t size, std::size_t seen) {
  using Reason = glyph::ENotShapeFile::Reason;
  if (size != glyph::kShapeRecordSize) return Refusal{Reason::Size, static_cast<std::int64_t>(seen)};
  const std::int32_t format = ReadLe32(data + 8192);
  const std::int32_t bitOrder = ReadLe32(data + 8196);
  if (format < glyph::kShapeFormatMin || format > glyph::kShapeFormatMax) return Refusal{Reason::FormatIndex, format};
  if (bitOrder < glyph::kShapeBitOrderMin || bitOrder > glyph::kShapeBitOrderMax)
    return Refusal{Reason::BitOrder, bitOrder};
  return std::nullopt;
}

// Reads with `read` and checks the outcome against what the bytes call for.
template <typename Read>
void CheckRead(const std::uint8_t* data, std::size_t size, std::size_t seen, Read&& read) {
  const std::optional<Refusal> refusal = ExpectedRefusal(data, size, seen);
  glyph::ShapeRecType shape;
  try {
    shape = read();
  } catch (const glyph::ENotShapeFile& e) {
    FUZZ_CHECK(refusal.has_value());
    FUZZ_CHECK(e.Why == refusal->Why);
    FUZZ_CHECK(e.Value == refusal->Value);
    FUZZ_CHECK(std::string_view(e.what()).starts_with("not a shape file ("));
    FUZZ_CHECK(std::string_view(e.what()).ends_with(")"));
    return;
  }
  FUZZ_CHECK(!refusal.has_value());
  // The grid is the record's first 8192 bytes, little-endian as this host.
  FUZZ_CHECK(std::memcmp(&shape.Grid, data, sizeof shape.Grid) == 0);
  FUZZ_CHECK(shape.FormatIndex == ReadLe32(data + 8192));
  FUZZ_CHECK(shape.BitOrder == ReadLe32(data + 8196));
  const std::string record = glyph::ShapeRecord(shape.Grid, shape.FormatIndex, shape.BitOrder);
  FUZZ_CHECK(record.size() == size && std::memcmp(record.data(), data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = fuzzsupport::MakeScratchDir("shape");
  const std::string in = dir + "/in.shp";
  const std::string out = dir + "/out.shp";

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckRead(data, size, size, [&] { return glyph::ParseShapeRecord(bytes); });

  // From a file the reader looks no further than one byte past the record.
  fuzzsupport::WriteBytes(in, data, size);
  const std::size_t seen = std::min(size, glyph::kShapeRecordSize + 1);
  CheckRead(data, size, seen, [&] { return glyph::ReadShape(in); });

  // A shape file is written back byte for byte.
  if (!ExpectedRefusal(data, size, seen)) {
    const glyph::ShapeRecType shape = glyph::ParseShapeRecord(bytes);
    glyph::WriteShape(out, shape.Grid, shape.FormatIndex, shape.BitOrder);
    FUZZ_CHECK(fuzzsupport::ReadBytes(out) == bytes);
  }
  return 0;
}
