#include "app/BitmapView.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace app {

QImage ToQImage(const glyph::Bitmap& picture) {
  QImage img(picture.Width(), picture.Height(), QImage::Format_RGB32);
  const auto& pixels = picture.Pixels();
  for (int y = 0; y < picture.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const glyph::TColor* src = pixels.data() + static_cast<std::size_t>(y) * picture.Width();
    for (int x = 0; x < picture.Width(); ++x) {
      const glyph::TColor c = src[x];
      line[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
  }
  return img;
}

TBitmapView::TBitmapView(const glyph::Bitmap& picture, QWidget* parent)
    : QWidget(parent), picture_(&picture) {
  setFixedSize(picture.Width(), picture.Height());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TBitmapView::sizeHint() const { return {picture_->Width(), picture_->Height()}; }

void TBitmapView::paintEvent(QPaintEvent*) {
  // Qt scales logical pixels on high-dpi screens, so one bitmap pixel is
  // one logical pixel and mouse positions need no mapping.
  QPainter p(this);
  p.drawImage(QPoint(0, 0), ToQImage(*picture_));
}

void TBitmapView::Report(const MouseHandler& handler, QMouseEvent* event) {
  if (!handler) return;
  const QPointF pos = event->position();
  handler(event->button(), static_cast<int>(std::floor(pos.x())),
          static_cast<int>(std::floor(pos.y())));
}

void TBitmapView::mousePressEvent(QMouseEvent* event) { Report(OnMouseDown, event); }
void TBitmapView::mouseMoveEvent(QMouseEvent* event) { Report(OnMouseMove, event); }
void TBitmapView::mouseReleaseEvent(QMouseEvent* event) { Report(OnMouseUp, event); }

}  // namespace app
