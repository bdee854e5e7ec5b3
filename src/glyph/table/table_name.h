#pragma once
// The name of a font table's C array.
#include <string_view>

namespace glyph {

inline constexpr std::string_view kDefaultTableName = "font_table";

// A C identifier that is no keyword of C and not reserved (no leading "__"
// or "_" and a capital), at most 200 characters.
bool IsTableName(std::string_view name);

}  // namespace glyph
