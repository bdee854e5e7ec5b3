// The real file dialogs, questions and error box behind the TDialogs seam.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>

#include "app/Dialogs.h"

namespace {

class TQtDialogs final : public TDialogs {
 public:
  std::optional<QString> OpenFileName(QWidget* parent, const QString& filter) override {
    // The open dialog accepts the name of a file that does not exist; the
    // file layer reports it when the file is read.
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::nullopt;
    return dialog.selectedFiles().first();
  }

  std::optional<QString> SaveFileName(QWidget* parent, const QString& filter,
                                      const QString& proposedName) override {
    // No default suffix and no question about existing files here: the
    // main window applies its own extension rule and asks itself.
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::nullopt;
    return dialog.selectedFiles().first();
  }

  QMessageBox::StandardButton Confirm(QWidget* parent, const QString& text,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // Esc answers Cancel where there is one, otherwise No.
    if (buttons.testFlag(QMessageBox::Cancel))
      box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons.testFlag(QMessageBox::No))
      box.setEscapeButton(QMessageBox::No);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes || answer == QMessageBox::No || answer == QMessageBox::Cancel)
      return static_cast<QMessageBox::StandardButton>(answer);
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
  }

  void ShowError(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
  }
};

}  // namespace

TDialogs& QtDialogs() {
  static TQtDialogs dialogs;
  return dialogs;
}
