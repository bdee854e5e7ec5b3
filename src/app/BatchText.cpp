#include "app/BatchText.h"

namespace batchtext {

namespace {

// Lines of a byte text (GBK never uses CR or LF as a trail byte).
template <typename Out>
void JoinLines(std::string_view text, std::string_view separator, bool endEveryLine, Out& out) {
  const auto lines = glyph::SplitLines(text);
  std::size_t size = 0;
  for (auto line : lines) size += line.size() + separator.size();
  out.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && !endEveryLine) out.append(separator);
    out.append(lines[i]);
    if (endEveryLine) out.append(separator);
  }
}

}  // namespace

QString GbkToBoxText(std::string_view gbk) {
  std::string lf;
  JoinLines(gbk, "\n", false, lf);
  const std::string utf8 = glyph::GbkToUtf8(lf);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

GbkLines BoxTextToGbkLines(const QString& text) {
  GbkLines result;
  const QByteArray utf8 = text.toUtf8();
  glyph::GbkResult gbk = glyph::Utf8ToGbk(std::string_view(utf8.constData(), utf8.size()));
  if (!gbk.ok()) {
    result.Error = gbk.Error;
    return result;
  }
  const auto lines = glyph::SplitLines(gbk.Bytes);
  result.Lines.reserve(lines.size());
  for (auto line : lines) result.Lines.emplace_back(line);
  return result;
}

glyph::GbkResult BoxTextToFileBytes(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  glyph::GbkResult gbk = glyph::Utf8ToGbk(std::string_view(utf8.constData(), utf8.size()));
  if (!gbk.ok()) return gbk;
  glyph::GbkResult file;
  JoinLines(gbk.Bytes, "\r\n", true, file.Bytes);
  return file;
}

QString UnencodableMessage(const glyph::UnencodableChar& ch, const QString& consequence) {
  const QString code =
      QStringLiteral("U+%1").arg(static_cast<uint>(ch.CodePoint), 4, 16, QLatin1Char('0')).toUpper();
  const QString shown = QString::fromUtf8(ch.Utf8.data(), static_cast<qsizetype>(ch.Utf8.size()));
  return QStringLiteral("第%1行的字符“%2”（%3）无法用GBK编码表示，%4")
      .arg(ch.Line)
      .arg(shown, code, consequence);
}

}  // namespace batchtext
