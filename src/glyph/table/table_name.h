#pragma once
// The name of a font table's C array.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace glyph {

inline constexpr std::string_view kDefaultTableName = "font_table";

// C99 compilers tell identifiers apart by their first 63 characters.
inline constexpr std::size_t kMaxTableNameLength = 63;

// Why `name` cannot name the array, or nothing when it can: it must be a C
// identifier of ASCII letters, digits and "_" of at most 63 characters, no
// keyword of any C or C++ standard, not main, and not reserved, neither
// itself nor in the macros made from it (NAME_SLOTS ...): no "_" first, no
// "__" anywhere and no "_" last.
std::optional<std::string> TableNameProblem(std::string_view name);

bool IsTableName(std::string_view name);

}  // namespace glyph
