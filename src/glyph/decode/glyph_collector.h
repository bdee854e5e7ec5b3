#pragma once
// Passes listing text on and keeps the bytes of every C entry that goes by,
// so a run that writes a C listing can also make a picture of its glyphs.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "glyph/core/listing.h"

namespace glyph {

class GlyphCollector final : public OutputSink {
 public:
  // next receives every write unchanged; bytesPerGlyph: the format's count.
  // Glyphs beyond maxGlyphs are counted but not kept, so memory stays bounded.
  GlyphCollector(OutputSink& next, int bytesPerGlyph,
                 std::size_t maxGlyphs = std::numeric_limits<std::size_t>::max())
      : next_(next), bytesPerGlyph_(bytesPerGlyph), maxGlyphs_(maxGlyphs) {}
  void Write(std::string_view text) override;
  const std::vector<std::vector<std::uint8_t>>& Glyphs() const { return glyphs_; }
  // Every glyph that went by, kept or not.
  std::size_t Count() const { return count_; }
  bool Overflowed() const { return count_ > glyphs_.size(); }

 private:
  void TakeLine(std::string_view line);

  OutputSink& next_;
  int bytesPerGlyph_;
  std::size_t maxGlyphs_;
  std::size_t count_ = 0;
  std::string line_;
  std::vector<std::vector<std::uint8_t>> glyphs_;
};

}  // namespace glyph
