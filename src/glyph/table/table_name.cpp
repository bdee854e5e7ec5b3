#include "glyph/table/table_name.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace glyph {

namespace {

constexpr std::array<std::string_view, 44> kCKeywords = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
    "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long", "register",
    "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch", "typedef",
    "union", "unsigned", "void", "volatile", "while", "bool", "true", "false", "alignas",
    "alignof", "nullptr", "static_assert", "thread_local", "typeof", "constexpr"};

}  // namespace

bool IsTableName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  const auto ok = [](unsigned char c, bool first) {
    return c == '_' || std::isalpha(c) || (!first && std::isdigit(c));
  };
  for (std::size_t i = 0; i < name.size(); ++i)
    if (static_cast<unsigned char>(name[i]) >= 0x80 || !ok(static_cast<unsigned char>(name[i]), i == 0)) return false;
  if (name[0] == '_' && name.size() > 1 && (name[1] == '_' || std::isupper(static_cast<unsigned char>(name[1]))))
    return false;  // reserved for the implementation
  return std::find(kCKeywords.begin(), kCKeywords.end(), name) == kCKeywords.end();
}

}  // namespace glyph
