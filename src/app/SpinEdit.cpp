#include "app/SpinEdit.h"

#include <QKeyEvent>

#include <algorithm>

namespace app {
namespace {
// Typed values may leave the range but stay far from integer overflow and
// from sizes no font layer should be asked for.
constexpr int kMaxDigits = 4;
}  // namespace

TSpinEdit::TSpinEdit(int minValue, int maxValue, QWidget* parent)
    : QSpinBox(parent), min_(minValue), max_(maxValue) {
  setRange(-999, 9999);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  setValue(minValue);
}

QValidator::State TSpinEdit::validate(QString& input, int&) const {
  qsizetype i = 0;
  if (i < input.size() && input[i] == u'-') ++i;
  const qsizetype digits = input.size() - i;
  if (digits > kMaxDigits) return QValidator::Invalid;
  for (; i < input.size(); ++i)
    if (!input[i].isDigit() || input[i].unicode() > '9') return QValidator::Invalid;
  return QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString& text) const {
  bool ok = false;
  const int v = text.toInt(&ok);
  return ok ? v : min_;
}

QString TSpinEdit::textFromValue(int value) const { return QString::number(value); }

void TSpinEdit::fixup(QString& input) const {
  bool ok = false;
  input.toInt(&ok);
  if (!ok) input = QString::number(min_);
}

void TSpinEdit::stepBy(int steps) {
  const int from = std::clamp(value(), min_, max_);
  setValue(std::clamp(from + steps, min_, max_));
  selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  StepEnabled e = StepNone;
  if (value() < max_) e |= StepUpEnabled;
  if (value() > min_) e |= StepDownEnabled;
  return e;
}

void TSpinEdit::Clamp() {
  const int clamped = std::clamp(value(), min_, max_);
  if (clamped == value()) return;
  clamping_ = true;
  setValue(clamped);
  clamping_ = false;
}

void TSpinEdit::FinishEditing() {
  Clamp();
  if (OnEditingDone) OnEditingDone();
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  QSpinBox::focusOutEvent(event);
  FinishEditing();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QSpinBox::keyPressEvent(event);
  if (enter) FinishEditing();
}

}  // namespace app
