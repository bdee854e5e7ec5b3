#include "app/ToolImages.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace app {
namespace {

// Grey version of a colour picture: luminance, lightened a little so the
// disabled look is clear.
QPixmap Greyed(const QPixmap& colour) {
  QImage img = colour.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      const int g = qMin(255, qGray(p) / 2 + 110);
      img.setPixel(x, y, qRgba(g, g, g, qAlpha(p)));
    }
  return QPixmap::fromImage(img);
}

QPixmap Blank() {
  QPixmap pm(kToolImageSize, kToolImageSize);
  pm.fill(Qt::transparent);
  return pm;
}

using Painter = void (*)(QPainter&);

void DrawPage(QPainter& p) {
  QPolygon page({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}});
  p.setPen(QColor(40, 40, 40));
  p.setBrush(Qt::white);
  p.drawPolygon(page);
  p.drawPolyline(QPolygon({{10, 1}, {10, 4}, {13, 4}}));
  p.setPen(QColor(0, 90, 200));
  for (int y = 7; y <= 12; y += 2) p.drawLine(5, y, 11, y);
}

void DrawFolder(QPainter& p) {
  p.setPen(QColor(120, 80, 0));
  p.setBrush(QColor(230, 190, 60));
  p.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
  p.setBrush(QColor(250, 220, 110));
  p.drawPolygon(QPolygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}));
}

void DrawDiskette(QPainter& p) {
  p.setPen(QColor(20, 20, 60));
  p.setBrush(QColor(40, 70, 170));
  p.drawRect(1, 1, 13, 13);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(3, 9, 9, 5);
  p.fillRect(8, 2, 2, 3, QColor(40, 70, 170));
}

void DrawQuestion(QPainter& p) {
  p.setPen(QPen(QColor(0, 60, 180), 2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRect(4, 1, 8, 7), 0 * 16, 180 * 16);
  p.drawArc(QRect(4, 1, 8, 7), -90 * 16, 90 * 16);
  p.drawLine(8, 8, 8, 10);
  p.fillRect(7, 12, 3, 3, QColor(0, 60, 180));
}

void DrawArrow(QPainter& p) {
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygon({{4, 1}, {4, 13}, {7, 10}, {9, 15}, {11, 14}, {9, 9}, {13, 9}}));
}

void DrawPen(QPainter& p) {
  p.setPen(QColor(40, 40, 40));
  p.setBrush(QColor(240, 180, 40));
  p.drawPolygon(QPolygon({{11, 1}, {14, 4}, {5, 13}, {2, 10}}));
  p.setBrush(QColor(60, 60, 60));
  p.drawPolygon(QPolygon({{2, 10}, {5, 13}, {1, 14}}));
}

void DrawLineTool(QPainter& p) {
  p.setPen(QPen(QColor(0, 0, 160), 2));
  p.drawLine(2, 13, 13, 2);
}

void DrawRectTool(QPainter& p) {
  p.setPen(QPen(QColor(0, 0, 160), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(2, 3, 11, 9);
  p.drawRect(3, 4, 9, 7);
}

void DrawEllipseTool(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 160), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(1.5, 3.5, 12, 9));
}

void DrawEraser(QPainter& p) {
  p.setPen(QColor(60, 60, 60));
  p.setBrush(QColor(240, 120, 150));
  p.drawPolygon(QPolygon({{8, 2}, {14, 8}, {9, 13}, {3, 7}}));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygon({{3, 7}, {9, 13}, {7, 15}, {1, 9}}));
}

void DrawScissors(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(70, 70, 70), 1.3));
  p.drawLine(QPointF(4, 1), QPointF(10, 10));
  p.drawLine(QPointF(11, 1), QPointF(5, 10));
  p.setPen(QPen(QColor(200, 30, 30), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(2, 10, 4, 4));
  p.drawEllipse(QRectF(9, 10, 4, 4));
}

void DrawCopy(QPainter& p) {
  p.setPen(QColor(40, 40, 40));
  p.setBrush(Qt::white);
  p.drawRect(1, 1, 8, 10);
  p.setBrush(QColor(210, 230, 255));
  p.drawRect(6, 5, 8, 10);
  p.setPen(QColor(0, 90, 200));
  for (int y = 8; y <= 12; y += 2) p.drawLine(8, y, 12, y);
}

void DrawPaste(QPainter& p) {
  p.setPen(QColor(90, 50, 10));
  p.setBrush(QColor(190, 130, 60));
  p.drawRect(1, 2, 10, 12);
  p.setBrush(QColor(150, 150, 150));
  p.drawRect(4, 1, 4, 2);
  p.setPen(QColor(40, 40, 40));
  p.setBrush(Qt::white);
  p.drawRect(6, 6, 8, 9);
}

QPixmap Paint(Painter draw) {
  QPixmap pm = Blank();
  QPainter p(&pm);
  draw(p);
  return pm;
}

// The selected face of a tool: its picture on a white square with a frame.
QPixmap Selected(Painter draw) {
  QPixmap pm = Blank();
  QPainter p(&pm);
  p.fillRect(0, 0, kToolImageSize, kToolImageSize, Qt::white);
  p.setPen(QColor(90, 90, 90));
  p.drawRect(0, 0, kToolImageSize - 1, kToolImageSize - 1);
  draw(p);
  return pm;
}

std::array<QPixmap, kToolImageCount> MakeImages() {
  std::array<QPixmap, kToolImageCount> images;
  const auto command = [&](int index, Painter draw) {
    images[index] = Paint(draw);
    images[index + 1] = Greyed(images[index]);
  };
  const auto tool = [&](int index, Painter draw) {
    images[index] = Paint(draw);
    images[index + 1] = Selected(draw);
  };
  command(0, DrawPage);
  command(2, DrawFolder);
  command(4, DrawDiskette);
  command(6, DrawQuestion);
  tool(8, DrawArrow);
  tool(10, DrawPen);
  tool(12, DrawLineTool);
  tool(14, DrawRectTool);
  tool(16, DrawEllipseTool);
  tool(18, DrawEraser);
  command(20, DrawScissors);
  command(22, DrawCopy);
  command(24, DrawPaste);
  return images;
}

}  // namespace

const QPixmap& ToolImage(int index) {
  static const std::array<QPixmap, kToolImageCount> images = MakeImages();
  static const QPixmap none;
  if (index < 0 || index >= kToolImageCount) return none;
  return images[index];
}

QIcon ToolIcon(int index) {
  // Normal and disabled look the same: the pair of pictures carries the state.
  QIcon icon;
  icon.addPixmap(ToolImage(index), QIcon::Normal);
  icon.addPixmap(ToolImage(index), QIcon::Disabled);
  return icon;
}

}  // namespace app
