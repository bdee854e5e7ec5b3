#pragma once
// The question asked before a window writes over a file that is there: the
// file's name, then "文件已存在，要替换吗?" with Yes and Cancel.
#include <QString>
#include <QWidget>

#include "app/Dialogs.h"

namespace app {

// True when `path` may be written: no file is there (or none that is a
// regular file, a symlink followed: writing it then fails with its own
// error), or the user answered Yes.
bool MayReplaceFile(TDialogs& dialogs, QWidget* parent, const QString& path);

}  // namespace app
