#pragma once
// The program's icon, from the PNGs compiled into the app library (the
// sizes the icon theme installs), for the windows' title bars and the
// taskbar (_NET_WM_ICON on X11).
#include <QIcon>

QIcon PixantoIcon();
