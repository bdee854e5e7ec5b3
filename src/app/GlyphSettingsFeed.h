#pragma once
// The main window's glyph settings as the batch and font-table windows take
// them: a snapshot of the moment, and a signal whenever they have changed.
#include <QObject>

#include <functional>

#include "glyph/batch/one_word_code.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace app {

// Font, size, styles, format, bit order and direction. DoubleByte is left 0:
// the batch window chooses it. A list whose text is none of its items gives
// -1 (as a byte, 0xFF, for the bit order and direction).
using GlyphSettings = glyph::EnvSetType2;

bool SameGlyphSettings(const GlyphSettings& a, const GlyphSettings& b);

// True when format, bit order and direction are all items of their lists.
bool ListedGlyphSettings(const GlyphSettings& s);

// The settings shown by the main window's controls.
struct GlyphSettingControls {
  const QSpinBox* Size;
  const QComboBox* Face;
  const QCheckBox *Bold, *Italic, *Underline;
  const QComboBox *Format, *BitOrder, *Direction;
};
GlyphSettings ReadGlyphSettings(const GlyphSettingControls& controls);

// Copies the settings into a window's own: the font's size, name (an empty
// one keeps the face it had), bold, italic and underline (its other style
// flags stay as they are), format, bit order and direction. DoubleByte
// stays.
void CopyGlyphSettings(const GlyphSettings& from, glyph::EnvSetType2& to);

class TGlyphSettingsFeed : public QObject {
  Q_OBJECT

 public:
  using Reader = std::function<GlyphSettings()>;
  explicit TGlyphSettingsFeed(Reader reader, QObject* parent = nullptr);

  GlyphSettings Snapshot() const { return reader_(); }
  // Emits Changed when the settings differ from those seen last.
  void Check();
  // Checks whenever one of the controls changes, also when the change is
  // made with the control's own signals blocked (an editable list's text
  // field tells of it).
  void Watch(const GlyphSettingControls& controls);

 signals:
  void Changed();

 private:
  Reader reader_;
  GlyphSettings last_;
};

}  // namespace app
