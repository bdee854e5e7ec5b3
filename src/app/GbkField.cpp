#include "app/GbkField.h"

#include "glyph/text/codepage.h"

namespace app {

QValidator::State TGbkValidator::validate(QString& input, int&) const {
  const QByteArray utf8 = input.toUtf8();
  const auto length = glyph::GbkLength(std::string_view(utf8.constData(), utf8.size()));
  return length && *length <= max_ ? Acceptable : Invalid;
}

void TMemoLines::Clear() {
  lines_.clear();
  pending_ = true;
}

void TMemoLines::Add(const std::string& line) {
  lines_.push_back(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  pending_ = true;
}

void TMemoLines::Flush() {
  if (!pending_) return;
  pending_ = false;
  memo_->document()->setPlainText(lines_.join(u'\n'));
}

}  // namespace app
