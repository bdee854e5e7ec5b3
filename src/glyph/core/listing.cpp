#include "glyph/core/listing.h"

#include <charconv>

namespace glyph {

namespace {

// Plain decimal of a 32-bit signed integer; fits a small buffer.
struct Decimal {
  explicit Decimal(std::int64_t value) {
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    len = static_cast<std::size_t>(end - buf);
  }
  std::string_view view() const { return {buf, len}; }
  char buf[24];
  std::size_t len = 0;
};

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::size_t n = 0;
  for (auto p : parts) n += p.size();
  std::string s;
  s.reserve(n);
  for (auto p : parts) s.append(p);
  return s;
}

}  // namespace

std::string PaneCodeLine(const CodeBytes& codes) {
  std::string line = "char code  {";
  for (int k = 0; k < codes.Count; ++k) {
    if (k > 0) line += ',';
    line.append(Decimal(codes.Values[k]).view());
  }
  line += '}';
  return line;
}

std::vector<std::string> PaneAsmLines(const CodeBytes& codes) {
  std::vector<std::string> lines;
  for (int start = 0; start < codes.Count; start += 16) {
    std::string line = "DB  ";
    for (int k = start; k < start + 16 && k < codes.Count; ++k) {
      line.append(Decimal(codes.Values[k]).view());
      if (k != codes.Count - 1) line += ',';
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void WriteCodeEntry(OutputSink& sink, std::string_view piece, std::uint16_t number,
                    const CodeBytes& codes) {
  const int n = codes.Count;
  sink.Write(Concat({"//  ", piece, kLineEnd}));
  if (n == 0) {  // never for the five formats; keeps the entry well-formed
    sink.Write(Concat({"char code _word", Decimal(number).view(), "={}", kLineEnd}));
    return;
  }
  if (n == 1) {
    sink.Write(Concat({"char code _word", Decimal(number).view(), "={",
                       Decimal(codes.Values[0]).view(), "}", kLineEnd}));
    return;
  }
  sink.Write(Concat({"char code _word", Decimal(number).view(), "={",
                     Decimal(codes.Values[0]).view(), ","}));
  for (int k = 1; k < n - 1; ++k) sink.Write(Concat({Decimal(codes.Values[k]).view(), ","}));
  sink.Write(Concat({Decimal(codes.Values[n - 1]).view(), "}", kLineEnd}));
}

void WriteAsmEntry(OutputSink& sink, std::string_view piece, const CodeBytes& codes) {
  const int n = codes.Count;
  sink.Write(Concat({";  ", piece, kLineEnd}));
  if (n == 0) {
    sink.Write(Concat({" DB  ", kLineEnd}));
    return;
  }
  if (n == 1) {
    sink.Write(Concat({" DB  ", Decimal(codes.Values[0]).view(), kLineEnd}));
    return;
  }
  sink.Write(Concat({" DB  ", Decimal(codes.Values[0]).view(), ","}));
  for (int k = 1; k < n - 1; ++k) {
    if (k % 16 == 0) sink.Write(Concat({kLineEnd, " DB  "}));
    sink.Write(Concat({Decimal(codes.Values[k]).view(), ","}));
  }
  if ((n - 1) % 16 == 0) sink.Write(Concat({kLineEnd, " DB  "}));
  sink.Write(Concat({Decimal(codes.Values[n - 1]).view(), kLineEnd}));
}

}  // namespace glyph
