#pragma once
// Shared by the benchmarks that drive the real windows.
#include <QMessageBox>
#include <QString>
#include <optional>

#include "app/Dialogs.h"

// Null dialogs: the benchmarks ask nothing, every file dialog is cancelled.
class NoDialogs final : public TDialogs {
 public:
  std::optional<QString> OpenFileName(QWidget*, const QString&) override { return {}; }
  std::optional<QString> SaveFileName(QWidget*, const QString&, const QString&) override {
    return {};
  }
  QMessageBox::StandardButton Confirm(QWidget*, const QString&, QMessageBox::StandardButtons,
                                      QMessageBox::StandardButton) override {
    return QMessageBox::No;
  }
  void ShowError(QWidget*, const QString&) override {}
  void ShowInformation(QWidget*, const QString&) override {}
};
