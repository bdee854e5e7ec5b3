#include "app/ReplaceQuestion.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace app {

bool MayReplaceFile(TDialogs& dialogs, QWidget* parent, const QString& path) {
  if (!QFileInfo(path).isFile()) return true;
  const QString text = path + QLatin1Char('\n') +
                       QCoreApplication::translate("ReplaceQuestion", "文件已存在，要替换吗?");
  return dialogs.Confirm(parent, text, QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes) ==
         QMessageBox::Yes;
}

}  // namespace app
