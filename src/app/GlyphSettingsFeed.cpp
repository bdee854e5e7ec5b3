#include "app/GlyphSettingsFeed.h"

#include <utility>

#include "glyph/core/dot_grid.h"

namespace app {

bool ListedGlyphSettings(const GlyphSettings& s) {
  return s.FormatIndex >= 0 && s.FormatIndex < glyph::kFormatCount && s.BitOrder >= 0 &&
         static_cast<std::size_t>(s.BitOrder) < glyph::kBitOrderItemTexts.size() &&
         s.Direction < glyph::kDirectionItemTexts.size();
}

void CopyGlyphSettings(const GlyphSettings& from, glyph::EnvSetType2& to) {
  to.Font.Size = from.Font.Size;
  to.Font.SetName(from.Font.Name);
  for (const glyph::TFontStyle bit : {glyph::fsBold, glyph::fsItalic, glyph::fsUnderline})
    to.Font.SetStyle(bit, from.Font.Has(bit));
  to.FormatIndex = from.FormatIndex;
  to.BitOrder = from.BitOrder;
  to.Direction = from.Direction;
}

TGlyphSettingsFeed::TGlyphSettingsFeed(const glyph::TGlyphDocument& document, QObject* parent)
    : QObject(parent), document_(document), last_(document.Settings()) {}

void TGlyphSettingsFeed::Check() {
  if (document_.Settings() == last_) return;
  last_ = document_.Settings();
  emit Changed();
}

}  // namespace app
