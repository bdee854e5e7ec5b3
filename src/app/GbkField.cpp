#include "app/GbkField.h"

#include "glyph/text/codepage.h"

namespace app {

QValidator::State TGbkValidator::validate(QString& input, int&) const {
  const QByteArray utf8 = input.toUtf8();
  const auto length = glyph::GbkLength(std::string_view(utf8.constData(), utf8.size()));
  return length && *length <= max_ ? Acceptable : Invalid;
}

void TMemoLines::Clear() { memo_->clear(); }

void TMemoLines::Add(const std::string& line) {
  memo_->appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

}  // namespace app
