#include "app/TextTarget.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace app {

namespace {

bool ClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText() && !data->text().isEmpty();
}

// An enabled box whose text may be changed.
bool Editable(const QWidget* box) {
  if (!box || !box->isEnabled()) return false;
  if (auto* line = qobject_cast<const QLineEdit*>(box)) return !line->isReadOnly();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(box)) return !plain->isReadOnly();
  if (auto* rich = qobject_cast<const QTextEdit*>(box)) return !rich->isReadOnly();
  return false;
}

}  // namespace

QWidget* TextBoxOf(QWidget* focus) {
  if (!focus) return nullptr;
  if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
      qobject_cast<QTextEdit*>(focus))
    return focus;
  if (auto* box = qobject_cast<QComboBox*>(focus)) return box->lineEdit();
  if (qobject_cast<QAbstractSpinBox*>(focus))
    return focus->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  // The viewport of a multi-line box.
  if (QWidget* parent = focus->parentWidget())
    if (qobject_cast<QPlainTextEdit*>(parent) || qobject_cast<QTextEdit*>(parent)) return parent;
  return nullptr;
}

bool CanCopy(const QWidget* box) {
  if (auto* line = qobject_cast<const QLineEdit*>(box))
    return line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(box)) return plain->textCursor().hasSelection();
  if (auto* rich = qobject_cast<const QTextEdit*>(box)) return rich->textCursor().hasSelection();
  return false;
}

bool CanCut(const QWidget* box) { return Editable(box) && CanCopy(box); }

bool CanPaste(const QWidget* box) { return Editable(box) && ClipboardHasText(); }

void CutText(QWidget* box) {
  if (!CanCut(box)) return;
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->cut();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->cut();
  else if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->cut();
}

void CopyText(QWidget* box) {
  if (!CanCopy(box)) return;
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->copy();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->copy();
  else if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->copy();
}

void PasteText(QWidget* box) {
  if (!CanPaste(box)) return;
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->paste();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->paste();
  else if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->paste();
}

}  // namespace app
