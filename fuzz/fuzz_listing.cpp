// Arbitrary text through the listing reader and the glyph decoder. The first
// byte chooses the format, direction and bit order; the rest is the listing.
// A read either fails with a line inside the text or gives whole glyphs whose
// C pane line reads back to the same bytes; the text fed in two parts, cut
// anywhere, reads the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"
#include "glyph/core/decoder.h"
#include "glyph/decode/listing_reader.h"
#include "glyph/decode/listing_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int format = data[0] % glyph::kFormatCount;
  const int direction = (data[0] >> 3) & 1;
  const int order = (data[0] >> 4) & 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const glyph::FormatSize fs = glyph::FormatFromIndex(format);
  const int count = fs.Columns * fs.Rows / 8;

  const glyph::ListingRead read = glyph::ReadListing(text, count);
  std::vector<glyph::ListingGlyph> streamed;
  glyph::ListingStream stream(count, [&streamed](glyph::ListingGlyph&& g) { streamed.push_back(std::move(g)); });
  const std::size_t cut = (static_cast<std::size_t>(data[0]) * 131) % (text.size() + 1);
  stream.Feed(text.substr(0, cut));
  stream.Feed(text.substr(cut));
  stream.Finish();
  FUZZ_CHECK(stream.Error().has_value() == read.Error.has_value());
  if (read.Error) FUZZ_CHECK(stream.Error()->Line == read.Error->Line && stream.Error()->Token == read.Error->Token);
  else FUZZ_CHECK(streamed.size() == read.Glyphs.size());
  for (std::size_t i = 0; !read.Error && i < streamed.size(); ++i)
    FUZZ_CHECK(streamed[i].Bytes == read.Glyphs[i].Bytes && streamed[i].Line == read.Glyphs[i].Line &&
               streamed[i].Comment == read.Glyphs[i].Comment);
  // LF, CR LF and CR each end a line.
  int lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  if (read.Error) {
    FUZZ_CHECK(read.Glyphs.empty());
    FUZZ_CHECK(read.Error->Line >= 0 && read.Error->Line <= lines);
    FUZZ_CHECK(!glyph::DescribeListingError(*read.Error).empty());
    return 0;
  }
  FUZZ_CHECK(!read.Glyphs.empty());
  for (const glyph::ListingGlyph& g : read.Glyphs) {
    FUZZ_CHECK(g.Bytes.size() == static_cast<std::size_t>(count));
    FUZZ_CHECK(g.Line >= 1 && g.Line <= lines);
    const glyph::DotGridType grid = glyph::DecodeGlyph(g.Bytes, fs.Columns, fs.Rows, direction, order, 1);
    const glyph::CodeBytes again = glyph::EncodeGrid(grid, fs.Columns, fs.Rows, direction, order);
    FUZZ_CHECK(again.Count == count);
    for (int i = 0; i < count; ++i) FUZZ_CHECK(again.Values[i] == g.Bytes[i]);
    std::string paneText;
    for (const std::string& line : glyph::PaneCodeLines(again)) {
      FUZZ_CHECK(line.size() <= glyph::kMaxCLineLength);
      paneText += line + "\n";
    }
    const glyph::ListingRead pane = glyph::ReadListing(paneText, count);
    FUZZ_CHECK(!pane.Error && pane.Glyphs.size() == 1 && pane.Glyphs[0].Bytes == g.Bytes);
  }
  return 0;
}
