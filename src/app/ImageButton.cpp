#include "app/ImageButton.h"

#include "app/ToolImages.h"

namespace app {

void TImageButton::SetImageIndex(int index) {
  if (index == imageIndex_) return;
  imageIndex_ = index;
  setIcon(ToolIcon(index));
}

}  // namespace app
