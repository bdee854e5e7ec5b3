#include "glyph/decode/listing_reader.h"

#include <algorithm>
#include <cctype>

namespace glyph {

namespace {

enum class TokenKind { Word, OpenBrace, CloseBrace, Separator, StatementEnd, Comment, LineEnd };

struct Token {
  TokenKind Kind;
  std::string_view Text;
  int Line;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

bool EndsWord(std::string_view s, std::size_t i) {
  const char c = s[i];
  if (IsBlank(c) || c == '\n') return true;
  if (c == '{' || c == '}' || c == ',' || c == ';' || c == '=' || c == '[' || c == ']' ||
      c == '(' || c == ')')
    return true;
  return c == '/' && i + 1 < s.size() && (s[i + 1] == '/' || s[i + 1] == '*');
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Splits the text into words, braces, separators and comments. A ";" right
// after a "}" ends a C statement; any other ";" starts an assembler comment.
// Preprocessor lines are dropped whole, continuation lines included.
std::vector<Token> Lex(std::string_view s) {
  std::vector<Token> out;
  int line = 1;
  bool lineStart = true;
  TokenKind last = TokenKind::LineEnd;
  auto push = [&](TokenKind k, std::string_view text, int at) {
    out.push_back({k, text, at});
    if (k != TokenKind::Comment) last = k;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      push(TokenKind::LineEnd, {}, line++);
      lineStart = true;
      ++i;
      continue;
    }
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == '#' && lineStart) {
      while (i < s.size() && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') ++line, ++i;
        else if (s[i] == '\\' && i + 2 < s.size() && s[i + 1] == '\r' && s[i + 2] == '\n')
          ++line, i += 2;
        ++i;
      }
      continue;
    }
    lineStart = false;
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      const std::size_t end = std::min(s.find('\n', i), s.size());
      push(TokenKind::Comment, Trim(s.substr(i + 2, end - i - 2)), line);
      i = end;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const std::size_t close = s.find("*/", i + 2);
      const std::size_t end = close == std::string_view::npos ? s.size() : close;
      const int at = line;
      line += static_cast<int>(std::count(s.begin() + i, s.begin() + end, '\n'));
      push(TokenKind::Comment, Trim(s.substr(i + 2, end - i - 2)), at);
      i = close == std::string_view::npos ? s.size() : close + 2;
    } else if (c == ';' && last != TokenKind::CloseBrace) {
      const std::size_t end = std::min(s.find('\n', i), s.size());
      push(TokenKind::Comment, Trim(s.substr(i + 1, end - i - 1)), line);
      i = end;
    } else if (c == ';') {
      push(TokenKind::StatementEnd, s.substr(i, 1), line);
      ++i;
    } else if (c == '{' || c == '}') {
      push(c == '{' ? TokenKind::OpenBrace : TokenKind::CloseBrace, s.substr(i, 1), line);
      ++i;
    } else if (c == ',' || c == '=' || c == '[' || c == ']' || c == '(' || c == ')') {
      push(TokenKind::Separator, s.substr(i, 1), line);
      ++i;
    } else {
      const std::size_t from = i;
      while (i < s.size() && !EndsWord(s, i)) ++i;
      push(TokenKind::Word, s.substr(from, i - from), line);
    }
  }
  return out;
}

bool IsDirective(std::string_view w) {
  std::string l(w);
  std::transform(l.begin(), l.end(), l.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return l == "db" || l == ".db" || l == ".byte" || l == "defb";
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Digits of one base; nothing when a digit does not belong. Large numbers
// stop growing past any byte so that no length of digits can overflow.
std::optional<long> Digits(std::string_view d, int base) {
  if (d.empty()) return std::nullopt;
  long v = 0;
  for (char c : d) {
    const int k = DigitValue(c);
    if (k >= base) return std::nullopt;
    v = std::min(v * base + k, 1L << 20);
  }
  return v;
}

std::string Shown(std::string_view token) {
  constexpr std::size_t kMax = 24;
  std::string out;
  for (unsigned char c : token.substr(0, kMax)) out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  if (token.size() > kMax) out += "...";
  return out;
}

}  // namespace

ValueReading ReadListingValue(std::string_view token, bool cStyle, std::uint8_t& byte) {
  std::string_view t = token;
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '$'))
    return ValueReading::NotAValue;
  std::optional<long> v;
  const char last = t.back();
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) v = Digits(t.substr(2), 16);
  else if (t[0] == '$') v = Digits(t.substr(1), 16);
  else if (last == 'h' || last == 'H') v = Digits(t.substr(0, t.size() - 1), 16);
  else if (t.size() > 2 && t[0] == '0' && (t[1] == 'b' || t[1] == 'B')) v = Digits(t.substr(2), 2);
  else if (last == 'b' || last == 'B') v = Digits(t.substr(0, t.size() - 1), 2);
  else if (cStyle && t.size() > 1 && t[0] == '0') v = Digits(t.substr(1), 8);
  else v = Digits(t, 10);
  if (!v) return ValueReading::NotAValue;
  const long value = negative ? -*v : *v;
  if (value < -128 || value > 255) return ValueReading::OutOfRange;
  byte = static_cast<std::uint8_t>(value & 0xFF);
  return ValueReading::Ok;
}

ListingRead ReadListing(std::string_view text, int bytesPerGlyph) {
  const std::size_t need = static_cast<std::size_t>(std::clamp(bytesPerGlyph, 1, 1024));
  const std::vector<Token> tokens = Lex(text);
  const bool cStyle = std::any_of(tokens.begin(), tokens.end(),
                                  [](const Token& t) { return t.Kind == TokenKind::OpenBrace; });
  const bool assembler =
      !cStyle && std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.Kind == TokenKind::Word && IsDirective(t.Text);
      });

  ListingRead result;
  auto fail = [&](ListingErrorKind kind, int line, std::string_view token) {
    result.Glyphs.clear();
    result.GroupBytes = 0;
    result.Error = ListingError{kind, line, Shown(token), 0, static_cast<int>(need)};
    return result;
  };

  // The last comment since the glyph before; a glyph takes it when it stands
  // on the glyph's first line or the line above, so a file's header comment
  // is not taken for the first glyph's.
  std::string pending;
  int pendingLine = 0;
  int lastValueLine = 0;        // of the glyph completed last
  bool trailingOpen = false;    // a comment on that line still belongs to it
  int depth = 0;                // C: brace depth
  bool inDirective = false;     // assembler: after DB on this line
  ListingGlyph current;
  // The listing's own groups of values: C braces, or comments elsewhere.
  int groupValues = 0;
  bool groupsAgree = true;
  auto endGroup = [&] {
    if (groupValues == 0) return;
    if (result.GroupBytes == 0) result.GroupBytes = groupValues;
    else if (result.GroupBytes != groupValues) groupsAgree = false;
    groupValues = 0;
  };
  for (const Token& t : tokens) {
    if ((cStyle && (t.Kind == TokenKind::OpenBrace || t.Kind == TokenKind::CloseBrace)) ||
        (!cStyle && t.Kind == TokenKind::Comment))
      endGroup();
    switch (t.Kind) {
      case TokenKind::Comment:
        if (trailingOpen && t.Line == lastValueLine && result.Glyphs.back().Comment.empty()) {
          result.Glyphs.back().Comment = std::string(t.Text);
          trailingOpen = false;
        } else if (!t.Text.empty()) {
          pending = std::string(t.Text);
          pendingLine = t.Line;
        }
        continue;
      case TokenKind::LineEnd:
        inDirective = false;
        trailingOpen = false;
        continue;
      case TokenKind::OpenBrace: ++depth; continue;
      case TokenKind::CloseBrace: depth = std::max(depth - 1, 0); continue;
      case TokenKind::Separator:
      case TokenKind::StatementEnd: continue;
      case TokenKind::Word: break;
    }
    bool isValue = true;
    if (cStyle) isValue = depth > 0;
    else if (assembler) {
      if (!inDirective) {
        inDirective = IsDirective(t.Text);
        continue;
      }
    }
    if (!isValue) continue;
    std::uint8_t byte = 0;
    switch (ReadListingValue(t.Text, cStyle, byte)) {
      case ValueReading::NotAValue: return fail(ListingErrorKind::NotAValue, t.Line, t.Text);
      case ValueReading::OutOfRange: return fail(ListingErrorKind::OutOfRange, t.Line, t.Text);
      case ValueReading::Ok: break;
    }
    trailingOpen = false;
    ++groupValues;
    if (current.Bytes.empty()) {
      current.Line = t.Line;
      if (pendingLine >= t.Line - 1) current.Comment = std::move(pending);
      pending.clear();
      current.Bytes.reserve(need);
    }
    current.Bytes.push_back(byte);
    if (current.Bytes.size() == need) {
      result.Glyphs.push_back(std::move(current));
      current = ListingGlyph{};
      lastValueLine = t.Line;
      trailingOpen = true;
    }
  }
  endGroup();
  if (!groupsAgree) result.GroupBytes = 0;
  if (!current.Bytes.empty()) {
    result.Glyphs.clear();
    result.Error = ListingError{ListingErrorKind::PartialGlyph, current.Line, {},
                                static_cast<int>(current.Bytes.size()), static_cast<int>(need)};
    return result;
  }
  if (result.Glyphs.empty()) return fail(ListingErrorKind::NoValues, 0, {});
  return result;
}

std::string DescribeListingError(const ListingError& e) {
  const std::string at = "line " + std::to_string(e.Line) + ": ";
  switch (e.Kind) {
    case ListingErrorKind::NoValues: return "no values to decode";
    case ListingErrorKind::NotAValue: return at + "\"" + e.Token + "\" is not a value";
    case ListingErrorKind::OutOfRange:
      return at + "value " + e.Token + " is out of range (-128 to 255)";
    case ListingErrorKind::PartialGlyph:
      return at + "the last glyph starts here with " + std::to_string(e.Have) + " of " +
             std::to_string(e.Need) + " values";
  }
  return at + "cannot read the listing";
}

}  // namespace glyph
