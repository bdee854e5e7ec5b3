#pragma once
// Text moving between the batch window's boxes, GBK listings and text files.
// The boxes hold Unicode with LF line breaks; files and listings hold GBK
// bytes with CR LF line ends.
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/text/codepage.h"

namespace batchtext {

// GBK bytes with any line-break convention, shown in a box: LF breaks, and a
// final line break does not add an empty last line. A byte that is no GBK
// character is kept as a private-use stand-in and written back unchanged.
QString GbkToBoxText(std::string_view gbk);

// The box's own lines (split at its line breaks, never at the wrapped display
// lines) as GBK; fails naming the first character GBK cannot hold.
struct GbkLines {
  std::vector<std::string> Lines;
  std::optional<glyph::UnencodableChar> Error;
  bool ok() const { return !Error.has_value(); }
};
GbkLines BoxTextToGbkLines(const QString& text);

// The bytes of a saved box: every line in GBK followed by CR LF.
glyph::GbkResult BoxTextToFileBytes(const QString& text);

// The error box's text naming the character, its code point and its line,
// followed by what was not done (e.g. "文件未保存。").
QString UnencodableMessage(const glyph::UnencodableChar& ch, const QString& consequence);

// For a file read as UTF-8 that is not UTF-8: the error box's text naming
// the line of the first byte that is none, followed by the consequence.
// Nothing when the whole file is UTF-8.
std::optional<QString> NotUtf8Message(std::string_view fileBytes, const QString& consequence);

}  // namespace batchtext
