#pragma once
// The batch converter: renders and encodes one piece at a time in its own
// grid and appends its listing entries to two sinks.
#include <cstdint>
#include <string_view>

#include "glyph/core/dot_grid.h"
#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"
#include "glyph/core/font.h"
#include "glyph/core/glyph_settings.h"
#include "glyph/raster/render_canvas.h"

namespace glyph {

// The batch converter's settings.
struct EnvSetType2 : GlyphSettings {
  std::uint8_t DoubleByte = 0;  // 0: one-byte pieces, 1: two-byte pieces
};

class TGetOneWordCode {
 public:
  explicit TGetOneWordCode(class RenderCanvas& canvas) : RenderCanvas(&canvas) {}

  DotGridType Grid;
  CodeBytes Codes;
  EnvSetType2 Settings;
  class RenderCanvas* RenderCanvas;  // not owned; shared with the editor
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  OutputSink* CodeFile = nullptr;  // not owned; set for the length of a run
  OutputSink* AsmFile = nullptr;

  // Columns and Rows from the format of Settings.
  void ApplyFormat() {
    Columns = Settings.Columns();
    Rows = Settings.Rows();
  }
  void RenderText(std::string_view text);
  void Encode();
  void MakeCode(std::string_view text);
  void WriteCode(std::string_view piece, std::uint16_t number);
  void WriteAsm(std::string_view piece);
};

}  // namespace glyph
