#pragma once
// The font a character is rendered with.
#include <cstdint>
#include <string>

namespace glyph {

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

struct TFont {
  std::string Name;        // family name in UTF-8, matched by fontconfig
  int Size = 11;           // points; any value is safe to render
  std::uint8_t Style = 0;  // TFontStyle bits, each set or cleared on its own

  // An empty name keeps the face the font had.
  void SetName(const std::string& name) {
    if (!name.empty()) Name = name;
  }
  void SetStyle(TFontStyle bit, bool on) {
    Style = static_cast<std::uint8_t>(on ? (Style | bit) : (Style & ~bit));
  }
  bool Has(TFontStyle bit) const { return (Style & bit) != 0; }

  bool operator==(const TFont&) const = default;
};

}  // namespace glyph
