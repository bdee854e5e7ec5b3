#pragma once
// A tool button that shows one picture of ImageList1 and remembers which.
#include <QToolButton>

namespace app {

class TImageButton : public QToolButton {
 public:
  explicit TImageButton(QWidget* parent = nullptr) : QToolButton(parent) {}
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);

 private:
  int imageIndex_ = -1;
};

}  // namespace app
