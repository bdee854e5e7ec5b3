#pragma once
// The one-line messages of pixanto-cli on standard error.
#include <string>
#include <string_view>

#include "glyph/core/escaped_text.h"
#include "glyph/text/codepage.h"

namespace pixanto_cli {

// Text as a message shows it: control characters (a line break in a quoted
// argument, an escape sequence) become \xHH, so a message stays one line and
// cannot drive the terminal. Other bytes are kept.
using glyph::EscapeControlBytes;

// "pixanto-cli: " + the message, shown as above, on one line of standard
// error; false when standard error takes no more.
bool PrintError(const std::string& message);

// Names the character the GBK code page cannot hold and its line (0: no line).
std::string UnencodableText(const glyph::UnencodableChar& c, long long line);

// Why --sheet cannot take `glyphs` glyphs at --scale `scale`, naming the
// largest scale that can (0: none).
std::string SheetTooSmallText(std::size_t glyphs, int scale, int largest);

// Writes all of `text` to standard output and flushes it; false (after a
// message, where standard error works) when standard output takes no more.
bool WriteStdout(std::string_view text);

}  // namespace pixanto_cli
