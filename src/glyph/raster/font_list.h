#pragma once
// The installed font families, as the font box lists them.
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// Sorted, without duplicates: the first family name of every installed font.
// The first entry is the program's default font.
std::vector<std::string> InstalledFontFamilies();

// True when some installed font has this family name (any of its names,
// compared without regard to ASCII case, as fontconfig matches).
bool IsInstalledFamily(std::string_view name);

}  // namespace glyph
