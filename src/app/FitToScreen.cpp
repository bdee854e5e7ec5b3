#include "app/FitToScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace app {
namespace {

void Fit(QWidget& window, QSize wanted) {
  const QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) {
    window.resize(wanted);
    return;
  }
  const QRect area = screen->availableGeometry();
  // The frame the window system adds; known once the window is shown.
  const QRect frame = window.frameGeometry(), client = window.geometry();
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
  const QSize room(std::max(1, area.width() - margins.left() - margins.right()),
                   std::max(1, area.height() - margins.top() - margins.bottom()));
  const QSize size = wanted.boundedTo(room);
  window.resize(size);
  // Where the window is as far as it fits; otherwise against the right or
  // bottom edge, never above or left of the area.
  const int outerW = window.width() + margins.left() + margins.right();
  const int outerH = window.height() + margins.top() + margins.bottom();
  const int x = std::clamp(frame.left(), area.left(),
                           std::max(area.left(), area.left() + area.width() - outerW));
  const int y = std::clamp(frame.top(), area.top(),
                           std::max(area.top(), area.top() + area.height() - outerH));
  window.move(x, y);
}

// Fits the window once more when it is first shown, with its frame known.
class FitOnShow final : public QObject {
 public:
  static constexpr const char* kName = "FitToScreenOnShow";

  explicit FitOnShow(QWidget& window) : QObject(&window), window_(&window) {
    setObjectName(QLatin1String(kName));
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      window_->removeEventFilter(this);
      Fit(*window_, window_->size());
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

void FitToScreen(QWidget& window, QSize wanted) {
  Fit(window, wanted);
  if (!window.isVisible() &&
      !window.findChild<QObject*>(QLatin1String(FitOnShow::kName), Qt::FindDirectChildrenOnly))
    new FitOnShow(window);  // owned by the window
}

void FitToScreen(QWidget& window) { FitToScreen(window, window.size()); }

}  // namespace app
