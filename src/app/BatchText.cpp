#include "app/BatchText.h"

#include <QCoreApplication>
#include <QStringView>

#include <algorithm>

namespace batchtext {

namespace {

// A GBK byte that is no character (a lone lead byte, 0xFF ...) is shown
// as the private-use character U+F700 + byte and written back as that byte,
// so a listing's comment holding half a character survives display and save.
constexpr char32_t kRawByteBase = 0xF700;
constexpr char32_t kRawByteFirst = kRawByteBase + 0x80;
constexpr char32_t kRawByteLast = kRawByteBase + 0xFF;
constexpr char32_t kReplacement = 0xFFFD;

bool IsRawByte(QChar c) { return c.unicode() >= kRawByteFirst && c.unicode() <= kRawByteLast; }

// Every line of a byte text, each ended by `separator`.
// (GBK never uses CR or LF as a trail byte, so the bytes split safely.)
std::string EndLines(std::string_view text, std::string_view separator) {
  const auto lines = glyph::SplitLines(text);
  std::size_t size = 0;
  for (auto line : lines) size += line.size() + separator.size();
  std::string out;
  out.reserve(size);
  for (auto line : lines) {
    out.append(line);
    out.append(separator);
  }
  return out;
}

// GBK bytes to the box's characters; undecodable bytes become raw-byte
// characters. The decoder gives one U+FFFD per undecodable byte.
QString DecodeForBox(std::string_view gbk) {
  const std::u32string decoded = glyph::DecodeGbk(gbk);
  std::u32string out;
  out.reserve(decoded.size());
  std::size_t at = 0;
  for (char32_t cp : decoded) {
    if (at >= gbk.size()) break;
    const auto byte = static_cast<unsigned char>(gbk[at]);
    if (!glyph::IsGbkLeadByte(byte) && cp != kReplacement) {  // ASCII, or 0x80 as the euro sign
      out.push_back(cp);
      at += 1;
    } else if (cp == kReplacement) {
      out.push_back(kRawByteBase + byte);
      at += 1;
    } else {
      out.push_back(cp);
      at += 2;
    }
  }
  return QString::fromUcs4(out.data(), static_cast<qsizetype>(out.size()));
}

// The box's characters to GBK bytes, raw-byte characters back to their byte.
glyph::GbkResult EncodeFromBox(const QString& text) {
  glyph::GbkResult result;
  int linesBefore = 0;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    if (!end && !IsRawByte(text[i])) continue;
    const QStringView segmentText = QStringView(text).mid(start, i - start);
    const QByteArray utf8 = segmentText.toUtf8();
    glyph::GbkResult segment = glyph::Utf8ToGbk(std::string_view(utf8.constData(), utf8.size()));
    if (!segment.ok()) {
      segment.Error->Line += linesBefore;
      return segment;
    }
    result.Bytes += segment.Bytes;
    if (!end) result.Bytes.push_back(static_cast<char>(text[i].unicode() - kRawByteBase));
    linesBefore += static_cast<int>(segmentText.count(QLatin1Char('\n')));
    start = i + 1;
  }
  return result;
}

}  // namespace

QString GbkToBoxText(std::string_view gbk) {
  // Listings are ASCII apart from their comment lines: ASCII runs are copied
  // straight, the rest goes through the decoder in runs that never cut a
  // lead byte from its trail byte.
  QString out;
  out.reserve(static_cast<qsizetype>(gbk.size()));
  const std::size_t n = gbk.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i;
    while (j < n && static_cast<unsigned char>(gbk[j]) < 0x80 && gbk[j] != '\r') ++j;
    out.append(QLatin1StringView(gbk.data() + i, static_cast<qsizetype>(j - i)));
    i = j;
    if (i >= n) break;
    if (gbk[i] == '\r') {  // CR LF or a lone CR: one line break
      out.append(QLatin1Char('\n'));
      i += (i + 1 < n && gbk[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    std::size_t k = i;
    while (k < n && static_cast<unsigned char>(gbk[k]) >= 0x80)
      k += (glyph::IsGbkLeadByte(static_cast<unsigned char>(gbk[k])) && k + 1 < n &&
            static_cast<unsigned char>(gbk[k + 1]) >= 0x40 && gbk[k + 1] != 0x7F)
               ? 2
               : 1;
    k = std::min(k, n);
    out.append(DecodeForBox(gbk.substr(i, k - i)));
    i = k;
  }
  if (out.endsWith(QLatin1Char('\n'))) out.chop(1);  // a final break adds no empty line
  return out;
}

GbkLines BoxTextToGbkLines(const QString& text) {
  GbkLines result;
  glyph::GbkResult gbk = EncodeFromBox(text);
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
  glyph::GbkResult gbk = EncodeFromBox(text);
  if (!gbk.ok()) return gbk;
  glyph::GbkResult file;
  file.Bytes = EndLines(gbk.Bytes, "\r\n");
  return file;
}

std::optional<QString> NotUtf8Message(std::string_view fileBytes, const QString& consequence) {
  const std::size_t valid = glyph::ValidUtf8Length(fileBytes);
  if (valid == fileBytes.size()) return std::nullopt;
  // Lines as the conversions count them: LF, CR LF and a lone CR end one.
  int line = 1;
  for (std::size_t i = 0; i < valid; ++i)
    if (fileBytes[i] == '\n' || (fileBytes[i] == '\r' && (i + 1 >= fileBytes.size() || fileBytes[i + 1] != '\n')))
      ++line;
  return QCoreApplication::translate("TForm3", "文件不是有效的UTF-8文本：第%1行有不属于UTF-8的字节。%2")
      .arg(line)
      .arg(consequence);
}

QString UnencodableMessage(const glyph::UnencodableChar& ch, const QString& consequence) {
  const QString code =
      QStringLiteral("U+%1").arg(static_cast<uint>(ch.CodePoint), 4, 16, QLatin1Char('0')).toUpper();
  const QString shown = QString::fromUtf8(ch.Utf8.data(), static_cast<qsizetype>(ch.Utf8.size()));
  return QCoreApplication::translate("TForm3", "第%1行的字符“%2”（%3）无法用GBK编码表示，%4")
      .arg(ch.Line)
      .arg(shown, code, consequence);
}

}  // namespace batchtext
