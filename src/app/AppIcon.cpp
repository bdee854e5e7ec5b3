#include "app/AppIcon.h"

#include <QString>

QIcon PixantoIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/pixanto-%1.png").arg(size), QSize(size, size));
  return icon;
}
