#pragma once
// ImageList1: the 26 pictures of the tool bars, 16 x 16, in pairs. For the
// commands the even picture is in colour and the odd one grey; for the
// drawing tools the even picture is the normal face and the odd one the
// selected face on a white square.
#include <QIcon>
#include <QPixmap>

namespace app {

inline constexpr int kToolImageCount = 26;
inline constexpr int kToolImageSize = 16;

// The picture of an index 0..25; an empty pixmap for any other index.
const QPixmap& ToolImage(int index);
QIcon ToolIcon(int index);

}  // namespace app
