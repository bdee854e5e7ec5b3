#pragma once
// The one-line messages of pixanto-cli on standard error.
#include <string>

#include "glyph/text/codepage.h"

namespace pixanto_cli {

void PrintError(const std::string& message);

// Names the character the GBK code page cannot hold and its line (0: no line).
std::string UnencodableText(const glyph::UnencodableChar& c, long long line);

}  // namespace pixanto_cli
