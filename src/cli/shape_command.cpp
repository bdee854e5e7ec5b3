#include "shape_command.h"

#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "editor/MyClass.h"

namespace {

constexpr std::string_view kUsage = "usage: pixanto-cli shape [--direction D] FILE.shp\n"
                                    "  D: 0 or horizontal, 1 or vertical (default 1)\n";

std::optional<std::uint8_t> ParseDirection(std::string_view text) {
  if (text == "0" || text == "horizontal") return glyph::kHorizontal;
  if (text == "1" || text == "vertical") return glyph::kVertical;
  return std::nullopt;
}

int UsageError(std::string_view problem) {
  std::cerr << "pixanto-cli shape: " << problem << '\n' << kUsage;
  return 2;
}

}  // namespace

int RunShapeCommand(int argc, char** argv) {
  std::uint8_t direction = glyph::kVertical;
  std::optional<std::string> file;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<std::string_view> value;
    if (optionsEnded) {
      if (file) return UsageError("only one shape file can be listed");
      file = std::string(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--direction") {
      if (i + 1 >= argc) return UsageError("--direction needs a value");
      value = argv[++i];
    } else if (arg.starts_with("--direction=")) {
      value = arg.substr(std::string_view("--direction=").size());
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (arg.starts_with("-") && arg != "-") {
      return UsageError("unknown option " + std::string(arg));
    } else if (file) {
      return UsageError("only one shape file can be listed");
    } else {
      file = std::string(arg);
    }
    if (value) {
      const auto d = ParseDirection(*value);
      if (!d) return UsageError("unknown direction " + std::string(*value));
      direction = *d;
    }
  }
  if (!file) return UsageError("no shape file given");

  glyph::Bitmap view(glyph::kViewWidth, glyph::kViewHeight);
  glyph::Bitmap palette(glyph::kPaletteWidth, glyph::kPaletteHeight);
  glyph::TStringLines code, assembler;
  std::int32_t formatIndex = 2;
  glyph::TMyDraw draw(view, palette, code, assembler, formatIndex);
  draw.Direction = direction;
  draw.SetFormat(formatIndex);
  try {
    draw.LoadShape(*file);
  } catch (const std::exception& e) {
    std::cerr << "pixanto-cli: " << *file << ": " << e.what() << '\n';
    return 1;
  }
  for (const std::string& line : code.Lines) std::cout << line << '\n';
  for (const std::string& line : assembler.Lines) std::cout << line << '\n';
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "pixanto-cli: cannot write the listing\n";
    return 1;
  }
  return 0;
}
