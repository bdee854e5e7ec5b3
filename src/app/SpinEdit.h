#pragma once
// The size field. Its value is the integer in its text, or the minimum when
// the text is not an integer; a typed value outside the range is passed on
// as it stands while the field has the focus. Leaving the field, or Enter,
// clamps the text to the range. The arrows step within the range.
#include <QSpinBox>

#include <functional>

namespace app {

class TSpinEdit : public QSpinBox {
 public:
  TSpinEdit(int minValue, int maxValue, QWidget* parent = nullptr);

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;
  void fixup(QString& input) const override;

  // Runs when the user is done with the field (it lost the focus, or Enter
  // was pressed), after the value has been clamped.
  std::function<void()> OnEditingDone;
  // True while leaving or Enter clamps the value: the change it makes
  // belongs to the typing it ends.
  bool Clamping() const { return clamping_; }
  // Ends the typing as leaving does, while the field keeps the focus: the
  // value is clamped and OnEditingDone runs.
  void FinishEditing();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  StepEnabled stepEnabled() const override;

 private:
  void Clamp();

  int min_;
  int max_;
  bool clamping_ = false;
};

}  // namespace app
