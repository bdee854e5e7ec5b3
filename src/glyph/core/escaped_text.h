#pragma once
// Text for a message line: control bytes as \xHH, so that a message stays
// one line and cannot drive a terminal; every other byte as it is.
#include <string>
#include <string_view>

namespace glyph {

std::string EscapeControlBytes(std::string_view s);

}  // namespace glyph
