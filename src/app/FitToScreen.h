#pragma once
// Windows open inside the screen's available area, also at a large scale
// factor or on a small screen.
#include <QWidget>

namespace app {

// Makes a top-level window no larger than the available area of its screen
// (its frame included, once it has one) and moves it so that it lies inside.
// A window whose contents are in a scroll area shrinks and the area scrolls;
// a window of fixed size is only moved.
void FitToScreen(QWidget& window);

}  // namespace app
