// Arbitrary bytes through the code page conversions, the line splitting and
// the batch cutting in both modes, and a batch run over the bytes as GBK
// lines. The first byte chooses the modes; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "cli/line_feeder.h"
#include "cli/line_reader.h"
#include "glyph/batch/conversion.h"
#include "glyph/batch/one_word_code.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/raster/render_canvas.h"
#include "glyph/text/codepage.h"

namespace {

std::string EncodeUtf8(const std::u32string& cps) {
  std::string out;
  for (char32_t c : cps) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The code points but the replacement character, as drawing takes them.
std::u32string WithoutReplacements(const std::u32string& cps) {
  std::u32string out;
  for (char32_t c : cps)
    if (c != 0xFFFD) out += c;
  return out;
}

// The weight of a text by the frequency of its characters, as the
// automatic reading weighs either reading: each character by its GBK code
// (`gbk` valid GBK), ASCII least, then GB2312 level 1, the everyday
// punctuation, level 2, the codes only GBK has and the other symbol zones.
long long FrequencyCost(std::string_view gbk) {
  long long cost = 0;
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    const auto lead = static_cast<unsigned char>(gbk[i]);
    if (lead < 0x80) {
      cost += 5;
      continue;
    }
    if (lead == 0x80) {  // the euro sign
      cost += 21;
      continue;
    }
    const auto trail = static_cast<unsigned char>(gbk[++i]);
    int c = 20;
    if (trail >= 0xA1) {
      if (lead >= 0xB0 && lead <= 0xD7) c = lead == 0xD7 && trail > 0xF9 ? 20 : 10;
      else if (lead >= 0xD8 && lead <= 0xF7) c = 18;
      else if (lead == 0xA1 || lead == 0xA3) c = 12;
      else if (lead >= 0xA2 && lead <= 0xA9) c = 21;
    }
    cost += c;
  }
  return cost;
}

// An independent line splitter: LF, CR LF or CR; no empty line after a
// final break.
std::vector<std::string_view> ModelLines(std::string_view s) {
  std::vector<std::string_view> lines;
  std::size_t start = 0, i = 0;
  while (i < s.size()) {
    if (s[i] == '\n' || s[i] == '\r') {
      lines.push_back(s.substr(start, i - start));
      i += (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < s.size()) lines.push_back(s.substr(start));
  return lines;
}

void CheckCutting(std::string_view line, bool doubleByte) {
  const auto pieces = glyph::CutPieces(line, doubleByte);
  const std::size_t step = doubleByte ? 2 : 1;
  FUZZ_CHECK(pieces.size() == line.size() / step);
  for (std::size_t k = 0; k < pieces.size(); ++k)
    FUZZ_CHECK(pieces[k] == line.substr(k * step, step));
}

// Whether a comment line ending in `s` would splice the next line into it:
// its last character but blanks and NULs is a backslash.
bool EndsInSplice(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && std::string_view(" \t\f\v\0", 5).find(s[end - 1]) != std::string_view::npos) --end;
  return end > 0 && s[end - 1] == '\\';
}

// Parses the C listing: one entry per piece, numbered from 1 modulo 65536;
// a piece that ends in a splice gets a "." after it in its comment.
void CheckCodeListing(const std::string& text, const std::vector<std::string>& pieces) {
  std::size_t pos = 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const std::string head = "//  " + pieces[k] + (EndsInSplice(pieces[k]) ? "." : "") + "\r\nchar code _word" +
                             std::to_string((k + 1) & 0xFFFF) + "={";
    FUZZ_CHECK(text.compare(pos, head.size(), head) == 0);
    const std::size_t end = text.find("}\r\n", pos + head.size());
    FUZZ_CHECK(end != std::string::npos);
    pos = end + 3;
  }
  FUZZ_CHECK(pos == text.size());
}

void CheckAsmListing(const std::string& text, const std::vector<std::string>& pieces) {
  std::size_t pos = 0;
  for (const auto& piece : pieces) {
    const std::string head = ";  " + piece + "\r\n";
    FUZZ_CHECK(text.compare(pos, head.size(), head) == 0);
    pos += head.size();
    // The entry's DB lines; every one but the last ends with ','.
    while (true) {
      FUZZ_CHECK(text.compare(pos, 5, " DB  ") == 0);
      const std::size_t lineEnd = text.find("\r\n", pos);
      FUZZ_CHECK(lineEnd != std::string::npos);
      pos = lineEnd + 2;
      const bool more = text.compare(pos, 5, " DB  ") == 0;
      FUZZ_CHECK((text[lineEnd - 1] == ',') == more);
      if (!more) break;
    }
  }
  FUZZ_CHECK(pos == text.size());
}

// GBK -> Unicode: one behaviour for invalid bytes everywhere.
void CheckGbkDecoding(std::string_view bytes, const std::u32string& decoded) {
  const std::u32string drawn = WithoutReplacements(decoded);
  FUZZ_CHECK(glyph::DecodeGbkForDrawing(bytes) == drawn);
  const std::string utf8 = glyph::GbkToUtf8(bytes);
  FUZZ_CHECK(glyph::IsValidUtf8(utf8));
  FUZZ_CHECK(utf8 == EncodeUtf8(decoded));
  if (drawn.size() == decoded.size()) {
    // Valid GBK goes to UTF-8 and back unchanged.
    const glyph::GbkResult back = glyph::Utf8ToGbk(utf8);
    FUZZ_CHECK(back.ok());
    FUZZ_CHECK(back.Bytes == bytes);
  }
}

// UTF-8 -> GBK: either all of it or the first character it cannot hold.
void CheckUtf8Encoding(std::string_view bytes) {
  const glyph::GbkResult gbk = glyph::Utf8ToGbk(bytes);
  if (!glyph::IsValidUtf8(bytes)) FUZZ_CHECK(!gbk.ok());
  if (gbk.ok()) {
    // What the encoder produced decodes again: no byte of it is invalid GBK.
    for (char32_t c : glyph::DecodeGbk(gbk.Bytes)) FUZZ_CHECK(c != 0xFFFD);
    const auto len = glyph::GbkLength(bytes);
    FUZZ_CHECK(len.has_value() && *len == gbk.Bytes.size());
  } else {
    const auto& err = *gbk.Error;
    FUZZ_CHECK(err.Line >= 1);
    FUZZ_CHECK(err.ByteOffset < bytes.size());
    FUZZ_CHECK(!glyph::GbkLength(bytes).has_value());
    if (err.CodePoint != 0xFFFD) FUZZ_CHECK(bytes.substr(err.ByteOffset, err.Utf8.size()) == err.Utf8);
    // The line counts the breaks (LF, CR LF or CR) before the character.
    int breaks = 0;
    for (std::size_t i = 0; i < err.ByteOffset; ++i)
      if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n')) ++breaks;
    FUZZ_CHECK(err.Line == breaks + 1);
  }
}

// Loading a text file, by the automatic reading's rule, modelled here on
// whole-text conversions: a BOM is UTF-8; not UTF-8 is GBK; UTF-8 that GBK
// cannot hold is GBK when the bytes are GBK; else the reading of the more
// common characters wins, a tie going to UTF-8.
// Returns the reading taken.
glyph::InputEncoding CheckAutomaticReading(std::string_view bytes, const std::u32string& decoded) {
  const glyph::TextReading asFile = glyph::ReadTextFile(bytes, glyph::InputEncoding::Auto);
  const bool bom = bytes.starts_with("\xEF\xBB\xBF");
  const glyph::GbkResult viaUtf8 = glyph::Utf8ToGbk(glyph::StripUtf8Bom(bytes));
  const bool validUtf8 = glyph::IsValidUtf8(bytes);
  const bool validGbk = WithoutReplacements(decoded).size() == decoded.size();
  glyph::InputEncoding model;
  if (bom) model = glyph::InputEncoding::Utf8;
  else if (!validUtf8) model = glyph::InputEncoding::Gbk;
  else if (!validGbk) model = glyph::InputEncoding::Utf8;
  else if (!viaUtf8.ok()) model = glyph::InputEncoding::Gbk;
  else model = FrequencyCost(bytes) < FrequencyCost(viaUtf8.Bytes) ? glyph::InputEncoding::Gbk
                                                                   : glyph::InputEncoding::Utf8;
  FUZZ_CHECK(asFile.Taken == model);
  if (model == glyph::InputEncoding::Gbk) {
    FUZZ_CHECK(asFile.Text.ok() && asFile.Text.Bytes == bytes);  // valid GBK never changes
  } else {
    FUZZ_CHECK(asFile.Text.ok() == viaUtf8.ok());
    if (viaUtf8.ok()) FUZZ_CHECK(asFile.Text.Bytes == viaUtf8.Bytes);
  }
  const glyph::GbkResult forcedGbk = glyph::TextFileToGbk(bytes, glyph::InputEncoding::Gbk);
  FUZZ_CHECK(forcedGbk.ok());
  (void)glyph::TextFileToGbk(bytes, glyph::InputEncoding::Utf8);
  return asFile.Taken;
}

// The judge streams: the bytes cut at `cut1` and `cut2` give the reading of
// the whole.
void CheckJudgeStreams(std::string_view bytes, std::size_t cut1, std::size_t cut2, glyph::InputEncoding whole) {
  glyph::AutoReadingJudge judge;
  judge.Feed(bytes.substr(0, cut1));
  judge.Feed(bytes.substr(cut1, cut2 - cut1));
  judge.Feed(bytes.substr(cut2));
  FUZZ_CHECK(judge.Result() == whole);
}

// pixanto-cli's streaming reader gives the same lines, also where a line
// break falls on the edge of its 64 KiB buffer: the text is put behind
// `filler` bytes that end it 0 to 7 bytes before or after the edge.
void CheckReaderAtBufferEdge(std::string_view bytes, std::size_t filler) {
  const std::size_t edge = 64 * 1024;
  std::string stream(edge - 4 + filler, 'x');
  stream.append(bytes);
  std::FILE* f = fmemopen(stream.data(), stream.size(), "rb");
  FUZZ_CHECK(f != nullptr);
  pixanto_cli::LineReader reader(f);
  const auto expected = glyph::SplitLines(stream);
  std::string line;
  std::size_t k = 0;
  while (reader.Next(line)) {
    FUZZ_CHECK(k < expected.size());
    FUZZ_CHECK(line == expected[k]);
    ++k;
  }
  FUZZ_CHECK(k == expected.size());
  FUZZ_CHECK(!reader.Failed());
  std::fclose(f);
}

// Long lines stream in parts: a reader with a buffer of `bufferSize` bytes
// and the feeder that cuts the parts give, line by line, the pieces of the
// whole line (GBK as it stands, and UTF-8 when the text converts).
void CheckStreamedParts(std::string_view bytes, const std::vector<std::string_view>& lines, std::size_t bufferSize,
                        bool doubleByte) {
  for (bool utf8 : {false, true}) {
    const std::string_view text = bytes;
    std::size_t at = 0;
    pixanto_cli::LineReader reader(
        [&](char* buf, std::size_t n) -> ssize_t {
          const std::size_t k = std::min(n, text.size() - at);
          std::memcpy(buf, text.data() + at, k);
          at += k;
          return static_cast<ssize_t>(k);
        },
        bufferSize);
    std::vector<std::string> streamed;
    pixanto_cli::LineFeeder feeder([&](std::string part) { streamed.push_back(std::move(part)); }, utf8,
                                   doubleByte);
    std::string part;
    bool lineEnd = false;
    long long lineNo = 1;
    bool failed = false;
    while (reader.NextPart(part, lineEnd)) {
      FUZZ_CHECK(part.size() <= bufferSize);
      if (feeder.Add(part, lineEnd, lineNo)) {
        failed = true;
        break;
      }
      if (lineEnd) ++lineNo;
    }
    std::vector<std::string> whole;
    bool convertible = true;
    for (std::size_t li = 0; li < lines.size(); ++li) {
      std::string_view line = lines[li];
      if (utf8 && li == 0) line = glyph::StripUtf8Bom(line);
      glyph::GbkResult g = utf8 ? glyph::Utf8ToGbk(line) : glyph::GbkResult{std::string(line), std::nullopt};
      if (!g.ok()) {
        convertible = false;
        break;
      }
      for (auto p : glyph::CutPieces(g.Bytes, doubleByte)) whole.emplace_back(p);
    }
    FUZZ_CHECK(failed == !convertible);
    if (!failed) {
      std::vector<std::string> got;
      for (const auto& s : streamed) {
        FUZZ_CHECK(!doubleByte || s.size() % 2 == 0);
        for (auto p : glyph::CutPieces(s, doubleByte)) got.emplace_back(p);
      }
      FUZZ_CHECK(got == whole);
    }
  }
}

// A batch run over the lines in a cheap format that `flags` choose: one
// entry in each listing for each piece.
void CheckBatchRun(std::uint8_t flags, bool doubleByte, const std::vector<std::string>& gbkLines,
                   const std::vector<std::string>& pieces) {
  fuzzsupport::LoadFontConfigurationOnce();
  static glyph::Bitmap image(glyph::kRenderBitmapSize, glyph::kRenderBitmapSize);
  static glyph::RenderCanvas canvas(image);
  glyph::TGetOneWordCode conv(canvas);
  conv.Settings.Font.Name = "AR PL UMing CN";
  conv.Settings.Font.Size = 6 + (flags >> 5);
  conv.Settings.FormatIndex = (flags >> 1) & 1 ? 0 : 1;
  conv.Settings.Direction = (flags >> 2) & 1;
  conv.Settings.BitOrder = (flags >> 3) & 3;
  conv.Settings.DoubleByte = doubleByte ? 1 : 0;
  const glyph::BatchListings out = glyph::ConvertToMemory(conv, gbkLines);
  FUZZ_CHECK(out.Pieces == pieces.size());
  CheckCodeListing(out.CodeText, pieces);
  CheckAsmListing(out.AsmText, pieces);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool doubleByte = (flags & 1) != 0;

  const std::u32string decoded = glyph::DecodeGbk(bytes);
  CheckGbkDecoding(bytes, decoded);
  CheckUtf8Encoding(bytes);
  const glyph::InputEncoding taken = CheckAutomaticReading(bytes, decoded);
  if (size > 2) {
    const std::size_t cut1 = data[1] % bytes.size(), cut2 = cut1 + (data[2] % (bytes.size() - cut1 + 1));
    CheckJudgeStreams(bytes, cut1, cut2, taken);
  }

  // Lines and pieces, both modes.
  const auto lines = glyph::SplitLines(bytes);
  FUZZ_CHECK(lines == ModelLines(bytes));
  std::vector<std::string> gbkLines;
  std::vector<std::string> pieces;
  for (auto line : lines) {
    CheckCutting(line, false);
    CheckCutting(line, true);
    gbkLines.emplace_back(line);
    for (auto p : glyph::CutPieces(line, doubleByte)) pieces.emplace_back(p);
  }

  if (flags & 0x10) CheckReaderAtBufferEdge(bytes, (flags >> 5) & 7);
  CheckStreamedParts(bytes, lines, 1 + ((flags >> 5) & 7), doubleByte);

  // A long input is left to the cutting checks above.
  if (pieces.size() <= 48) CheckBatchRun(flags, doubleByte, gbkLines, pieces);
  return 0;
}
