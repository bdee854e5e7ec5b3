// The real file dialogs, questions and error box behind the TDialogs seam.
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

#include "app/Dialogs.h"

namespace {

// The file dialogs open in the detail view and wide enough for its columns
// (name, size, type, date), within the screen.
constexpr QSize kFileDialogSize(820, 500);

void FitColumns(QTreeView& view, int width) {
  QHeaderView* header = view.header();
  const QFontMetrics metrics(view.font());
  // Before the folder is listed: room for a typical size and date.
  const QString typical[] = {
      QLocale().formattedDataSize(1023 * 1024 + 1000),
      QStringLiteral("Plain Text Document"),
      QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59)), QLocale::ShortFormat)};
  const auto& items = static_cast<const QAbstractItemView&>(view);
  int others = 0;
  for (int i = 1; i < 4; ++i) {
    const int w = std::max({header->sectionSizeHint(i), items.sizeHintForColumn(i),
                            metrics.horizontalAdvance(typical[i - 1]) + 24});
    header->resizeSection(i, w);
    others += w;
  }
  header->resizeSection(0, std::max(header->sectionSizeHint(0), width - others - 4));
}

void FitFileDialog(QFileDialog& dialog, QWidget* parent) {
  dialog.setViewMode(QFileDialog::Detail);
  QSize size = kFileDialogSize.expandedTo(dialog.sizeHint());
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dialog.resize(size);

  // Qt's own dialog (a platform one has no view of ours): the size, type and
  // date columns as wide as their texts, the name column the rest; again
  // whenever a folder has been listed.
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view || view->header()->count() < 4) return;
  FitColumns(*view, size.width());
  if (auto* model = dialog.findChild<QFileSystemModel*>())
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view,
                     [view] { FitColumns(*view, view->viewport()->width()); });
}

class TQtDialogs final : public TDialogs {
 public:
  std::optional<QString> OpenFileName(QWidget* parent, const QString& filter) override {
    // The open dialog accepts the name of a file that does not exist; the
    // file layer reports it when the file is read.
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    FitFileDialog(dialog, parent);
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
    FitFileDialog(dialog, parent);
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

  void ShowInformation(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
  }
};

}  // namespace

TDialogs& QtDialogs() {
  static TQtDialogs dialogs;
  return dialogs;
}
