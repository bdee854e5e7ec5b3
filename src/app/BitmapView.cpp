#include "app/BitmapView.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace app {

QImage PixelView(const glyph::Bitmap& picture) {
  // 0x00BBGGRR held little-endian is the byte order R, G, B, X.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "pixels are read as R, G, B, X bytes");
  return QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(),
                picture.Height(), picture.Width() * 4, QImage::Format_RGBX8888);
}

QImage ToQImage(const glyph::Bitmap& picture) {
  return PixelView(picture).convertToFormat(QImage::Format_RGB32);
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
  p.drawImage(QPoint(0, 0), PixelView(*picture_));
}

void TBitmapView::Report(const MouseHandler& handler, QMouseEvent* event) {
  if (!handler) return;
  const QPointF pos = event->position();
  handler(event->button(), static_cast<int>(std::floor(pos.x())),
          static_cast<int>(std::floor(pos.y())));
}

void TBitmapView::mousePressEvent(QMouseEvent* event) { Report(OnMouseDown, event); }
void TBitmapView::mouseMoveEvent(QMouseEvent* event) {
  Report(OnMouseHover, event);
  // Moves without a button come only with mouse tracking; they are no stroke.
  if (event->buttons() != Qt::NoButton) Report(OnMouseMove, event);
}
void TBitmapView::leaveEvent(QEvent*) {
  if (OnMouseLeave) OnMouseLeave();
}
void TBitmapView::mouseReleaseEvent(QMouseEvent* event) { Report(OnMouseUp, event); }

}  // namespace app
