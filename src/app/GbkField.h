#pragma once
// Validators and line adaptors of the main window's fields.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <cstddef>
#include <functional>

#include "editor/MyClass.h"

namespace app {

// Accepts a text of at most maxBytes GBK bytes. An insertion (typed, pasted
// or dropped) that makes the text too long keeps its first characters that
// fit, never half of a two-byte character; when none fits, or a character
// GBK cannot hold is met, the rest is refused and OnRefused is told why.
class TGbkValidator : public QValidator {
 public:
  enum class Refusal { NotInGbk, TooLong };

  // Give the field as the parent: its accepted text tells what an edit inserted.
  explicit TGbkValidator(std::size_t maxBytes, QObject* parent = nullptr);
  State validate(QString& input, int& pos) const override;

  std::function<void(Refusal)> OnRefused;

 private:
  State Fit(QString& input, int& pos) const;

  std::size_t max_;
  mutable QString accepted_;  // the field's text before the edit being validated
};

// The lines of a memo as a listing target. The lines are collected and the
// memo gets them in one piece by Flush: one document update instead of one
// per line. The window flushes at the end of every handler that rewrites
// the listings.
class TMemoLines final : public glyph::TLines {
 public:
  explicit TMemoLines(QPlainTextEdit& memo) : memo_(&memo) {}
  void Clear() override;
  void Add(const std::string& line) override;
  void Flush();

 private:
  QPlainTextEdit* memo_;
  QStringList lines_;
  bool pending_ = false;
};

}  // namespace app
