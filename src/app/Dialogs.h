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
};

// The real dialogs.
TDialogs& QtDialogs();
