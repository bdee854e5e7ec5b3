#pragma once
// The document's glyph settings as the batch and font-table windows take
// them: a snapshot of the moment, and a signal whenever they have changed.
#include <QObject>

#include "editor/glyph_document.h"
#include "glyph/batch/one_word_code.h"
#include "glyph/core/glyph_settings.h"

namespace app {

// Font, size, styles, format, bit order and direction. A list whose text is
// none of its items gives -1 for the format and bit order, 0xFF for the
// direction.
using GlyphSettings = glyph::GlyphSettings;

// True when format, bit order and direction are all items of their lists.
bool ListedGlyphSettings(const GlyphSettings& s);

// Copies the settings into a window's own: the font's size, name (an empty
// one keeps the face it had), bold, italic and underline (its other style
// flags stay as they are), format, bit order and direction. DoubleByte
// stays.
void CopyGlyphSettings(const GlyphSettings& from, glyph::EnvSetType2& to);

class TGlyphSettingsFeed : public QObject {
  Q_OBJECT

 public:
  // The document must outlive the feed.
  explicit TGlyphSettingsFeed(const glyph::TGlyphDocument& document, QObject* parent = nullptr);

  GlyphSettings Snapshot() const { return document_.Settings(); }
  // Emits Changed when the settings differ from those seen last; the owner
  // of the document checks after every change of it.
  void Check();

 signals:
  void Changed();

 private:
  const glyph::TGlyphDocument& document_;
  GlyphSettings last_;
};

}  // namespace app
