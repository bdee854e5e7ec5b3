#pragma once
// File dialogs, questions and error boxes go through this seam so that tests
// can answer them. The windows hold a TDialogs& ; the program uses QtDialogs.
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <optional>

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // nullopt when cancelled.
  virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& filter) = 0;
  virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& filter,
                                              const QString& proposedName) = 0;
  // A modal confirmation box with the title "Confirm"; returns the button chosen.
  virtual QMessageBox::StandardButton Confirm(QWidget* parent, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) = 0;
  // The default error display: the error's text in a message box.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // A notice that needs no answer, in a message box.
  virtual void ShowInformation(QWidget* parent, const QString& text) = 0;
};

// The real dialogs.
TDialogs& QtDialogs();

// Questions every window asks the same way, through any TDialogs.

// The answer to a question about unsaved changes: Yes saves, No goes on
// without saving, Cancel (also Esc and the close box) backs out of the
// command with nothing changed. Yes is the default.
QMessageBox::StandardButton AskYesNoCancel(TDialogs& dialogs, QWidget* parent,
                                           const QString& text);

// Before a file is written over: asks, after the file's name,
// "文件已存在，要替换吗?" (Yes, Cancel; Yes the default, Esc answers Cancel)
// when `path` names an existing regular file (a symlink followed).
// True when the file may be written: it does not exist or Yes was chosen.
bool ConfirmReplace(TDialogs& dialogs, QWidget* parent, const QString& path);

// The text of that question, as shown (translated).
QString ReplaceQuestionText();
