#pragma once
// One glyph out of a binary font table: slot i at i * bytes-per-glyph, the
// table exactly slots * bytes-per-glyph long.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/table/slot_layout.h"

namespace glyph {

// The table file cannot be read, or is not of the layout's size.
class TableFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The slot of a character given as its GBK bytes: one byte for an ascii
// table, two for gb2312 and gbk; none when the table holds no such code.
std::optional<std::uint32_t> SlotOfCharacter(const SlotLayout& layout, std::string_view gbk);

// "a gb2312 table of zones 1-87", "a gbk table", "an ascii table of codes 0x20-0x7E"
std::string DescribeTable(const SlotLayout& layout);

// Reads slot `slot` (below layout.Slots()) of the table at `path`, reading
// nothing but that slot. Only a regular file is read. Throws TableFileError.
std::vector<std::uint8_t> ReadTableSlot(const std::string& path, const SlotLayout& layout,
                                        int glyphBytes, std::uint32_t slot);

}  // namespace glyph
