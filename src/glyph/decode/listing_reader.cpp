#include "glyph/decode/listing_reader.h"

#include <algorithm>
#include <cctype>

#include "glyph/decode/listing_stream.h"

namespace glyph {

namespace {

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

// C's integer suffixes: u, l, ll and a u with either, in any case.
std::string_view WithoutIntegerSuffix(std::string_view t) {
  auto cut = [&t](std::string_view a, std::string_view b) {
    if (t.size() > a.size() && (t.ends_with(a) || t.ends_with(b))) {
      t.remove_suffix(a.size());
      return true;
    }
    return false;
  };
  const bool unsignedFirst = cut("u", "U");
  if (!cut("ll", "LL")) cut("l", "L");
  if (!unsignedFirst) cut("u", "U");
  return t;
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
  if (std::isdigit(static_cast<unsigned char>(t[0]))) t = WithoutIntegerSuffix(t);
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
  ListingRead result;
  ListingStream stream(bytesPerGlyph, [&result](ListingGlyph&& g) { result.Glyphs.push_back(std::move(g)); });
  stream.Feed(text);
  stream.Finish();
  result.GroupBytes = stream.GroupBytes();
  if (stream.Error()) {
    result.Glyphs.clear();
    result.Error = *stream.Error();
    // A short glyph still tells the listing's own size; another fault does not.
    if (result.Error->Kind != ListingErrorKind::PartialGlyph) result.GroupBytes = 0;
  }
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
