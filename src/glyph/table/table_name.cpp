#include "glyph/table/table_name.h"

#include <algorithm>
#include <iterator>

namespace glyph {

namespace {

// The keywords of C89 to C23 and of C++98 to C++26, the alternative tokens
// of C++ (and, or ...) and asm. C's _Keywords are reserved names anyway.
constexpr std::string_view kKeywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char16_t", "char32_t", "char8_t", "class", "co_await", "co_return",
    "co_yield", "compl", "concept", "const", "const_cast", "consteval", "constexpr", "constinit",
    "continue", "contract_assert", "decltype", "default", "delete", "do", "double",
    "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept",
    "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public",
    "register", "reinterpret_cast", "requires", "restrict", "return", "short", "signed",
    "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
    "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "typeof",
    "typeof_unqual", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
    "while", "xor", "xor_eq"};

bool IsIdentifierChar(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return letter || c == '_' || (!first && c >= '0' && c <= '9');
}

}  // namespace

std::optional<std::string> TableNameProblem(std::string_view name) {
  if (name.empty()) return "an empty name";
  if (name.size() > kMaxTableNameLength)
    return std::to_string(name.size()) + " characters, more than " + std::to_string(kMaxTableNameLength);
  for (std::size_t i = 0; i < name.size(); ++i)
    if (!IsIdentifierChar(name[i], i == 0))
      return "not a C identifier: ASCII letters, digits and _, not a digit first";
  if (name == "main") return "main is the program's entry point";
  if (std::find(std::begin(kKeywords), std::end(kKeywords), name) != std::end(kKeywords))
    return "a keyword of C or C++";
  // C reserves "_" first at file scope, C++ "__" anywhere; a "_" last would
  // give the macros a "__" (NAME__SLOTS).
  if (name.front() == '_') return "reserved: no _ first";
  if (name.find("__") != std::string_view::npos) return "reserved: no __";
  if (name.back() == '_') return "reserved: no _ last (the macros would hold __)";
  return std::nullopt;
}

bool IsTableName(std::string_view name) { return !TableNameProblem(name); }

}  // namespace glyph
