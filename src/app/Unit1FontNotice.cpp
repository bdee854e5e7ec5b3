// The main window's font notice: a line under the view that says when the
// character came out blank because no installed font draws it, or because
// its font failed to load the glyph. Empty while the character is drawn.
#include <QLabel>
#include <QLayout>

#include <cstdio>

#include "app/Unit1.h"
#include "glyph/raster/render_canvas.h"
#include "glyph/text/codepage.h"

namespace {

QString CodeOf(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return QString::fromLatin1(code);
}

QString CharOf(char32_t c) { return QString::fromStdString(glyph::Utf8Of(c)); }

}  // namespace

void TForm1::BuildFontNotice(QLayout* underView) {
  Label15 = new QLabel(Image1->parentWidget());
  Label15->setObjectName(QStringLiteral("Label15"));
  // As wide as the view at most, and hidden while empty, so that the window
  // keeps its size until there is something to say.
  Label15->setMaximumWidth(Image1->width());
  Label15->setWordWrap(true);
  Label15->setTextFormat(Qt::PlainText);
  Label15->hide();
  underView->addWidget(Label15);
}

void TForm1::ShowFontNotice() {
  const glyph::DrawGaps& gaps = Image2Canvas().LastDrawGaps();
  QStringList lines;
  for (const glyph::GlyphLoadFailure& f : gaps.LoadFailed)
    lines << tr("字体“%1”无法载入“%2”（%3）的字形，点阵为空白。")
                 .arg(QString::fromStdString(f.Family), CharOf(f.Char), CodeOf(f.Char));
  for (char32_t c : gaps.NoFace)
    lines << tr("没有已安装的字体能绘出“%1”（%2），点阵为空白。").arg(CharOf(c), CodeOf(c));
  Label15->setText(lines.join(QLatin1Char('\n')));
  Label15->setVisible(!lines.isEmpty());
}
