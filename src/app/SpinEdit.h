#pragma once
// The size field. Its value is the integer in its text, or the minimum when
// the text is not an integer; a typed value outside the range is passed on
// as it stands while the field has the focus. Leaving the field clamps the
// text to the range. The arrows step within the range.
#include <QSpinBox>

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

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  StepEnabled stepEnabled() const override;

 private:
  int min_;
  int max_;
};

}  // namespace app
