#include "app/GlyphSettingsFeed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <utility>

#include "app/ComboIndex.h"
#include "glyph/core/dot_grid.h"

namespace app {

bool SameGlyphSettings(const GlyphSettings& a, const GlyphSettings& b) {
  return a.Font.Name == b.Font.Name && a.Font.Size == b.Font.Size && a.Font.Style == b.Font.Style &&
         a.FormatIndex == b.FormatIndex && a.BitOrder == b.BitOrder && a.Direction == b.Direction &&
         a.DoubleByte == b.DoubleByte;
}

bool ListedGlyphSettings(const GlyphSettings& s) {
  return s.FormatIndex >= 0 && s.FormatIndex < glyph::kFormatCount &&
         s.BitOrder < glyph::kBitOrderItemTexts.size() && s.Direction < glyph::kDirectionItemTexts.size();
}

GlyphSettings ReadGlyphSettings(const GlyphSettingControls& c) {
  GlyphSettings s;
  s.Font.Size = c.Size->value();
  s.Font.SetName(c.Face->currentText().toStdString());
  s.Font.SetStyle(glyph::fsBold, c.Bold->isChecked());
  s.Font.SetStyle(glyph::fsItalic, c.Italic->isChecked());
  s.Font.SetStyle(glyph::fsUnderline, c.Underline->isChecked());
  s.FormatIndex = ItemIndexOf(*c.Format);
  s.BitOrder = static_cast<std::uint8_t>(ItemIndexOf(*c.BitOrder));
  s.Direction = static_cast<std::uint8_t>(ItemIndexOf(*c.Direction));
  return s;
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

TGlyphSettingsFeed::TGlyphSettingsFeed(Reader reader, QObject* parent)
    : QObject(parent), reader_(std::move(reader)), last_(reader_()) {}

void TGlyphSettingsFeed::Check() {
  GlyphSettings now = reader_();
  if (SameGlyphSettings(now, last_)) return;
  last_ = std::move(now);
  emit Changed();
}

void TGlyphSettingsFeed::Watch(const GlyphSettingControls& c) {
  const auto check = [this] { Check(); };
  connect(c.Size, &QSpinBox::valueChanged, this, check);
  for (const QCheckBox* box : {c.Bold, c.Italic, c.Underline}) connect(box, &QCheckBox::toggled, this, check);
  for (const QComboBox* list : {c.Face, c.Format, c.BitOrder, c.Direction}) {
    connect(list, &QComboBox::currentTextChanged, this, check);
    if (const QLineEdit* field = list->lineEdit()) connect(field, &QLineEdit::textChanged, this, check);
  }
}

}  // namespace app
