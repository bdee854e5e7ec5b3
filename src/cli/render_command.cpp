#include "render_command.h"

#include <cstdio>
#include <iostream>

#include "cli_messages.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"
#include "glyph/raster/font_list.h"
#include "glyph/raster/render_canvas.h"

namespace pixanto_cli {

std::optional<glyph::TFont> FontFromOptions(const CliOptions& opt) {
  glyph::TFont font;
  if (opt.FontName) {
    if (!glyph::IsInstalledFamily(*opt.FontName)) {
      PrintError("unknown font \"" + *opt.FontName + "\" (pixanto-cli fonts lists the installed ones)");
      return std::nullopt;
    }
    font.Name = *opt.FontName;
  } else {
    const auto families = glyph::InstalledFontFamilies();
    if (!families.empty()) font.Name = families.front();
  }
  font.Size = opt.Size;
  font.SetStyle(glyph::fsBold, opt.Bold);
  font.SetStyle(glyph::fsItalic, opt.Italic);
  font.SetStyle(glyph::fsUnderline, opt.Underline);
  return font;
}

int RunFontsCommand() {
  for (const std::string& name : glyph::InstalledFontFamilies()) std::cout << name << '\n';
  std::cout.flush();
  return std::cout ? kExitOk : kExitFailure;
}

int RunRenderCommand(const CliOptions& opt) {
  const glyph::GbkResult gbk = glyph::Utf8ToGbk(opt.Text);
  if (!gbk.ok()) {
    PrintError(UnencodableText(*gbk.Error, 0));
    return kExitFailure;
  }
  if (gbk.Bytes.size() > 2) {
    PrintError("TEXT must be one character: 1 or 2 GBK bytes, not " +
               std::to_string(gbk.Bytes.size()));
    return kExitUsage;
  }
  const auto font = FontFromOptions(opt);
  if (!font) return kExitUsage;

  // The editor's road: the format's size, a fresh grid, render in the
  // drawing colour, encode.
  const glyph::FormatSize size = glyph::FormatFromIndex(opt.FormatIndex);
  glyph::Bitmap bitmap(glyph::kRenderBitmapSize, glyph::kRenderBitmapSize);
  glyph::RenderCanvas canvas(bitmap, opt.Dpi);
  glyph::DotGridType grid;
  const glyph::TColor drawingColor = 0x0000FF;
  glyph::RenderIntoGrid(canvas, *font, gbk.Bytes, grid, size.Columns, size.Rows, &drawingColor);
  const glyph::CodeBytes codes =
      glyph::EncodeGrid(grid, size.Columns, size.Rows, opt.Direction, opt.BitOrder);

  std::string out = glyph::PaneCodeLine(codes) + '\n';
  for (const std::string& line : glyph::PaneAsmLines(codes)) out += line + '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (opt.Preview) {
    std::string preview;
    for (int y = 0; y < size.Rows; ++y) {
      for (int x = 0; x < size.Columns; ++x) preview += grid(x, y).State ? '#' : '.';
      preview += '\n';
    }
    std::fwrite(preview.data(), 1, preview.size(), stderr);
  }
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

}  // namespace pixanto_cli
