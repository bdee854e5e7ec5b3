// The main window's glyph settings as the batch and font-table windows take
// them; RefreshViews checks them after every change of the document.
#include "app/Unit1.h"

app::TGlyphSettingsFeed& TForm1::GlyphSettingsFeed() {
  if (!glyphSettingsFeed_) {
    const app::GlyphSettingControls controls{SpinEdit1, ComboBox1, CheckBox1, CheckBox2,
                                             CheckBox3, ComboBox2, ComboBox3, ComboBox4};
    glyphSettingsFeed_ = std::make_unique<app::TGlyphSettingsFeed>(
        [controls] { return app::ReadGlyphSettings(controls); });
    glyphSettingsFeed_->Watch(controls);
  }
  return *glyphSettingsFeed_;
}
