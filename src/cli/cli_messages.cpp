#include "cli_messages.h"

#include <cstdio>

namespace pixanto_cli {

void PrintError(const std::string& message) {
  std::fprintf(stderr, "pixanto-cli: %s\n", message.c_str());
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

}  // namespace pixanto_cli
