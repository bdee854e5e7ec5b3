#pragma once
// The suite's font files as its own fontconfig configuration has them, and
// a broken copy of one, for the tests of glyphs that fail to load.
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <string>

namespace test_fonts {

// The file of `family`, or empty when fontconfig matches another family.
inline std::string FontFileOf(const char* family) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string file;
  FcChar8* name = nullptr;
  FcChar8* got = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(name)) == family &&
      FcPatternGetString(match, FC_FILE, 0, &got) == FcResultMatch)
    file = reinterpret_cast<const char*>(got);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  return file;
}

inline std::uint32_t Be32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(b[at + k]);
  return v;
}

// A TrueType font whose outlines are garbage: its glyf table overwritten.
// The character map is intact, so fontconfig lists the characters and
// FreeType finds their glyphs, but cannot load them. Empty when the font
// has no glyf table.
inline std::string WithBrokenOutlines(std::string font) {
  if (font.size() < 12) return {};
  const std::size_t tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
  for (std::size_t i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
    const std::size_t entry = 12 + 16 * i;
    if (font.compare(entry, 4, "glyf") != 0) continue;
    const std::uint32_t offset = Be32(font, entry + 8), length = Be32(font, entry + 12);
    if (offset + length > font.size()) return {};
    font.replace(offset, length, std::string(length, '\x7F'));
    return font;
  }
  return {};
}

}  // namespace test_fonts
