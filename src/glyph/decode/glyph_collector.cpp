#include "glyph/decode/glyph_collector.h"

#include <string>

#include "glyph/decode/listing_reader.h"

namespace glyph {

void GlyphCollector::Write(std::string_view text) {
  next_.Write(text);
  // Only the line in progress is kept; a comment line is dropped at its end.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      line_.append(text);
      return;
    }
    line_.append(text.substr(0, end));
    TakeLine(line_);
    line_.clear();
    text.remove_prefix(end + 1);
  }
}

void GlyphCollector::TakeLine(std::string_view line) {
  if (!line.starts_with("char code")) return;
  if (++count_ > maxGlyphs_) return;
  ListingRead read = ReadListing(line, bytesPerGlyph_);
  if (!read.Error && read.Glyphs.size() == 1) glyphs_.push_back(std::move(read.Glyphs[0].Bytes));
  else glyphs_.emplace_back(static_cast<std::size_t>(bytesPerGlyph_), 0);
}

}  // namespace glyph
