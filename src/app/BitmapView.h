#pragma once
// An image control: shows a glyph::Bitmap pixel for pixel and reports mouse
// presses, moves and releases with the bitmap pixel under the mouse. While a
// button is held after a press on the view, Qt keeps sending it the moves and
// the release, also outside the view.
#include <QWidget>
#include <functional>

#include "glyph/canvas/bitmap.h"

namespace app {

class TBitmapView : public QWidget {
 public:
  using MouseHandler = std::function<void(Qt::MouseButton button, int x, int y)>;

  // The bitmap is not owned and must outlive the view.
  TBitmapView(const glyph::Bitmap& picture, QWidget* parent = nullptr);

  const glyph::Bitmap& Picture() const { return *picture_; }

  MouseHandler OnMouseDown, OnMouseMove, OnMouseUp;
  // Every move over the view, a button held or not (set mouse tracking on
  // to have moves without a button), and the mouse leaving it.
  MouseHandler OnMouseHover;
  std::function<void()> OnMouseLeave;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Report(const MouseHandler& handler, QMouseEvent* event);

  const glyph::Bitmap* picture_;
};

// The picture's pixels seen as a Qt image, without a copy; valid while the
// bitmap is alive and keeps its size.
QImage PixelView(const glyph::Bitmap& picture);
// A copy of the picture as an RGB32 image.
QImage ToQImage(const glyph::Bitmap& picture);

}  // namespace app
