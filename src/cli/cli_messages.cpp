#include "cli_messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "glyph/io/file_error.h"

namespace pixanto_cli {


bool PrintError(const std::string& message) {
  const std::string line = "pixanto-cli: " + EscapeControlBytes(message) + "\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), stderr) == line.size();
  return std::fflush(stderr) == 0 && written;
}

std::string UnencodableText(const glyph::UnencodableChar& c, long long line) {
  std::string where = line > 0 ? "line " + std::to_string(line) + ": " : "";
  if (c.CodePoint == 0xFFFD && c.Utf8 != "\xEF\xBF\xBD")
    return where + "the text is not valid UTF-8 (byte " + std::to_string(c.ByteOffset + 1) + ")";
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.CodePoint));
  return where + "the character \"" + c.Utf8 + "\" (" + code +
         ") cannot be written in the GBK code page";
}

std::string SheetTooSmallText(std::size_t glyphs, int scale, int largest) {
  std::string text = "--sheet: " + std::to_string(glyphs) + (glyphs == 1 ? " glyph does" : " glyphs do") +
                     " not fit on one sheet at --scale " + std::to_string(scale);
  return text + (largest > 0 ? "; the largest scale that fits is --scale " + std::to_string(largest)
                             : " nor at any scale");
}

bool WriteStdout(std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) == 0 && written) return true;
  const int err = errno != 0 ? errno : EIO;
  PrintError("standard output: " +
             glyph::InOutErrorText(glyph::InOutCodeFromErrno(err)));
  return false;
}

}  // namespace pixanto_cli
