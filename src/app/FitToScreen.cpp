#include "app/FitToScreen.h"

#include <QScreen>

#include <algorithm>

namespace app {

void FitToScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  const QSize frame = outer.size() - inner.size();  // none before the first showing
  const QSize room = (area.size() - frame).expandedTo(QSize(1, 1));
  window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
  const QSize whole = window.size() + frame;
  const int x = std::clamp(outer.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width()));
  const int y = std::clamp(outer.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height()));
  if (QPoint(x, y) != outer.topLeft()) window.move(x, y);
}

}  // namespace app
