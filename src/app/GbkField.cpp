#include "app/GbkField.h"

#include <QStringView>
#include <optional>

#include "glyph/text/codepage.h"

namespace app {

namespace {

std::optional<std::size_t> GbkBytes(QStringView text) {
  const QByteArray utf8 = text.toUtf8();
  return glyph::GbkLength(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace

TGbkValidator::TGbkValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), max_(maxBytes) {
  if (auto* field = qobject_cast<QLineEdit*>(parent)) {
    accepted_ = field->text();
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
  }
}

QValidator::State TGbkValidator::validate(QString& input, int& pos) const {
  const State state = Fit(input, pos);
  // The field takes every text found acceptable, also one set while its
  // signals are blocked.
  if (state == Acceptable) accepted_ = input;
  return state;
}

QValidator::State TGbkValidator::Fit(QString& input, int& pos) const {
  const auto whole = GbkBytes(input);
  if (whole && *whole <= max_) return Acceptable;

  // What the edit inserted: the new text between the parts it shares with
  // the text before at its start and at its end.
  const QString& old = accepted_;
  const qsizetype shortest = std::min(old.size(), input.size());
  qsizetype head = 0;
  while (head < shortest && old[head] == input[head]) ++head;
  qsizetype tail = 0;
  while (tail < shortest - head && old[old.size() - 1 - tail] == input[input.size() - 1 - tail])
    ++tail;
  const QStringView inserted = QStringView(input).mid(head, input.size() - head - tail);
  const QString kept = old.left(head) + old.right(tail);
  const auto keptBytes = GbkBytes(kept);
  if (!keptBytes || *keptBytes > max_) {
    if (OnRefused) OnRefused(whole ? Refusal::TooLong : Refusal::NotInGbk);
    return Invalid;
  }

  // The first inserted characters that fit, code point by code point.
  std::size_t room = max_ - *keptBytes;
  qsizetype taken = 0;
  std::optional<Refusal> refusal;
  while (taken < inserted.size()) {
    const qsizetype width =
        inserted[taken].isHighSurrogate() && taken + 1 < inserted.size() ? 2 : 1;
    const auto bytes = GbkBytes(inserted.mid(taken, width));
    if (!bytes) {
      refusal = Refusal::NotInGbk;
      break;
    }
    if (*bytes > room) {
      refusal = Refusal::TooLong;
      break;
    }
    room -= *bytes;
    taken += width;
  }
  if (refusal && OnRefused) OnRefused(*refusal);
  if (taken == 0) return Invalid;
  input = old.left(head) + inserted.left(taken).toString() + old.right(tail);
  pos = static_cast<int>(head + taken);
  return Acceptable;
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
