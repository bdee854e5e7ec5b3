#pragma once
// Opening a window inside the screen: at a large scale factor or on a small
// screen a window's wanted size may not fit, and its content then scrolls.
#include <QSize>

class QWidget;

namespace app {

// Gives a top-level window the `wanted` size where the available area of its
// screen allows, less where it does not, and moves it so that its frame lies
// inside that area; before the window is shown, once more when it is first
// shown and its frame is known. Content that needs more room than the window
// then gets has to sit in a scroll area of the window.
void FitToScreen(QWidget& window, QSize wanted);

// The same for the window's present size: a window whose contents are in a
// scroll area shrinks and the area scrolls; a window of fixed size is only moved.
void FitToScreen(QWidget& window);

}  // namespace app
