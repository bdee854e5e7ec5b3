#pragma once
// The colours of the windows' controls and the one way they are applied.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace app {

inline const QColor clPurple(128, 0, 128), clMaroon(128, 0, 0), clGreen(0, 128, 0),
    clBlue(0, 0, 255), clOlive(128, 128, 0), clNavy(0, 0, 128), clFuchsia(255, 0, 255),
    clSilver(192, 192, 192), clRed(255, 0, 0), clTeal(0, 128, 128), clGray(128, 128, 128);

// Text colour (labels, fields and buttons alike), weight and point size.
// The colour is the enabled one: a disabled control shows the platform's
// disabled text colour and gets its own back when it is enabled again.
inline void SetLook(QWidget* w, const QColor& colour, bool bold, int points) {
  QPalette pal = w->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(group, role, colour);
  w->setPalette(pal);
  QFont f = w->font();
  f.setBold(bold);
  f.setPointSize(points);
  w->setFont(f);
}

}  // namespace app
