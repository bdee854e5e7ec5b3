// The document's glyph settings as the batch and font-table windows take
// them; RefreshViews checks them after every change of the document.
#include "app/Unit1.h"

app::TGlyphSettingsFeed& TForm1::GlyphSettingsFeed() {
  if (!glyphSettingsFeed_) glyphSettingsFeed_ = std::make_unique<app::TGlyphSettingsFeed>(Document);
  return *glyphSettingsFeed_;
}
