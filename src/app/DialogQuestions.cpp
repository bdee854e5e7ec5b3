// The questions shared by the windows, asked through the dialog seam.
#include <QCoreApplication>
#include <QFileInfo>

#include "app/Dialogs.h"

namespace {
// Kept with the main window's texts: the main window asks it first.
constexpr const char* kReplaceQuestion = QT_TRANSLATE_NOOP("TForm1", "文件已存在，要替换吗?");
}  // namespace

QMessageBox::StandardButton AskYesNoCancel(TDialogs& dialogs, QWidget* parent,
                                           const QString& text) {
  const QMessageBox::StandardButton answer = dialogs.Confirm(
      parent, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  return answer == QMessageBox::Yes || answer == QMessageBox::No ? answer : QMessageBox::Cancel;
}

QString ReplaceQuestionText() { return QCoreApplication::translate("TForm1", kReplaceQuestion); }

bool ConfirmReplace(TDialogs& dialogs, QWidget* parent, const QString& path) {
  // Only a file that is there is asked about; anything else that is not a
  // regular file fails when it is written, with its own error.
  if (!QFileInfo(path).isFile()) return true;
  return dialogs.Confirm(parent, path + QLatin1Char('\n') + ReplaceQuestionText(),
                         QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes) == QMessageBox::Yes;
}
