#pragma once
// Validators and line adaptors of the main window's fields.
#include <QPlainTextEdit>
#include <QValidator>
#include <cstddef>

#include "editor/MyClass.h"

namespace app {

// Accepts a text of at most maxBytes GBK bytes; a character that GBK cannot
// hold is refused.
class TGbkValidator : public QValidator {
 public:
  explicit TGbkValidator(std::size_t maxBytes, QObject* parent = nullptr)
      : QValidator(parent), max_(maxBytes) {}
  State validate(QString& input, int& pos) const override;

 private:
  std::size_t max_;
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
