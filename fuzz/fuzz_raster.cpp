// The rasteriser with arbitrary texts, face names, sizes and styles, drawn
// into the shared 41 x 41 bitmap and sampled into a grid. No size may crash,
// hang or take memory in proportion to the glyph; the grid outside the
// sampled area is never touched.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/core/dot_grid.h"
#include "glyph/raster/render_canvas.h"

namespace {

// Reads the input front to back; missing bytes read as zero.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::int32_t Int32() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= std::uint32_t(Byte()) << (8 * k);
    return static_cast<std::int32_t>(v);
  }
  std::string_view Bytes(std::size_t n) {
    n = std::min(n, size_ - pos_);
    std::string_view s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  std::string_view Rest() { return Bytes(size_ - pos_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Names that exist here beside whatever the input spells.
constexpr std::string_view kFaces[] = {"", "AR PL UMing CN", "WenQuanYi Zen Hei",
                                       "WenQuanYi Zen Hei Sharp", "DejaVu Sans", "no such face"};

// Sizes the size box can pass while a value is being typed, and others.
std::int32_t PickSize(Reader& in) {
  const std::uint8_t kind = in.Byte();
  switch (kind % 4) {
    case 0: return static_cast<std::int32_t>(kind / 4) - 8;  // -8 .. 55
    case 1: return in.Int32();                               // anything
    case 2: return 100000;
    default: return static_cast<std::int32_t>(in.Byte()) * 40;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::LoadFontConfigurationOnce();
  static glyph::Bitmap image(glyph::kRenderBitmapSize, glyph::kRenderBitmapSize);
  static glyph::RenderCanvas canvas(image);

  Reader in(data, size);
  const std::uint8_t flags = in.Byte();
  glyph::TFont font;
  font.Size = PickSize(in);
  font.Style = static_cast<std::uint8_t>(flags & 0x07);
  const std::uint8_t faceKind = in.Byte();
  std::string faceName;
  if (faceKind < 0xC0) {
    faceName = std::string(kFaces[faceKind % std::size(kFaces)]);
  } else {
    faceName = std::string(in.Bytes(faceKind & 0x1F));  // arbitrary bytes as a name
  }
  font.Name = faceName;
  canvas.SetDpi((flags & 0x08) ? static_cast<int>(in.Int32() % 100000) : 96);
  const int columns = 1 + in.Byte() % 40;  // beyond 32 as well: the grid clamps
  const int rows = 1 + in.Byte() % 40;
  const std::string_view text = in.Bytes(1 + (flags >> 6));

  glyph::DotGridType grid;
  for (int c = 0; c < glyph::kGridSize; ++c)
    for (int r = 0; r < glyph::kGridSize; ++r) grid(c, r) = {7, 0x123456};
  const glyph::TColor lit = 0x0000FF;
  const bool coloured = (flags & 0x10) != 0;
  glyph::RenderIntoGrid(canvas, font, text, grid, columns, rows, coloured ? &lit : nullptr);

  const int cols = std::min(columns, glyph::kGridSize);
  const int rws = std::min(rows, glyph::kGridSize);
  for (int c = 0; c < glyph::kGridSize; ++c)
    for (int r = 0; r < glyph::kGridSize; ++r) {
      const auto& cell = grid(c, r);
      if (c >= cols || r >= rws) {
        FUZZ_CHECK(cell.State == 7 && cell.Color == 0x123456);
        continue;
      }
      // Sampled: not white is lit, read from the bitmap the text was drawn on.
      const bool on = canvas.GetPixel(c, r) != glyph::kWhite;
      FUZZ_CHECK(cell.State == (on ? 1 : 0));
      if (coloured) FUZZ_CHECK(cell.Color == (on ? lit : glyph::kWhite));
      else FUZZ_CHECK(cell.Color == 0x123456);
    }
  // An empty text or one that draws nothing leaves the bitmap white.
  if (text.empty())
    for (int y = 0; y < glyph::kRenderBitmapSize; ++y)
      for (int x = 0; x < glyph::kRenderBitmapSize; ++x) FUZZ_CHECK(image.GetPixel(x, y) == glyph::kWhite);
  return 0;
}
