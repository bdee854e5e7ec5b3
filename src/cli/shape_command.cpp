#include "shape_command.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "cli_args.h"
#include "cli_messages.h"
#include "glyph/core/dot_grid.h"
#include "glyph/core/encoder.h"
#include "glyph/core/listing.h"
#include "glyph/shape/shape_file.h"

namespace {

using pixanto_cli::PrintError;

constexpr std::string_view kUsage = "usage: pixanto-cli shape [--direction D] FILE.shp\n"
                                    "  D: 0 or horizontal, 1 or vertical (default 1)\n";

// A direction by its number or its name, without regard to case.
std::optional<std::uint8_t> ParseDirection(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "0" || lower == "horizontal") return glyph::kHorizontal;
  if (lower == "1" || lower == "vertical") return glyph::kVertical;
  return std::nullopt;
}

int UsageError(const std::string& problem) {
  PrintError("shape: " + problem + " (usage: pixanto-cli shape [--direction D] FILE.shp)");
  return pixanto_cli::kExitUsage;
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
      if (i + 1 >= argc) return UsageError("option --direction needs a value");
      value = argv[++i];
    } else if (arg.starts_with("--direction=")) {
      value = arg.substr(std::string_view("--direction=").size());
    } else if (arg == "-h" || arg == "--help") {
      return pixanto_cli::WriteStdout(kUsage) ? pixanto_cli::kExitOk : pixanto_cli::kExitFailure;
    } else if (arg.starts_with("-") && arg != "-") {
      return UsageError("unknown option \"" + std::string(arg) + "\"");
    } else if (file) {
      return UsageError("only one shape file can be listed");
    } else {
      file = std::string(arg);
    }
    if (value) {
      const auto d = ParseDirection(*value);
      if (!d)
        return UsageError("invalid value \"" + std::string(*value) +
                          "\" for --direction (0, 1, horizontal or vertical)");
      direction = *d;
    }
  }
  if (!file) return UsageError("no shape file given");

  glyph::ShapeRecType shape;
  try {
    shape = glyph::ReadShape(*file);
  } catch (const std::exception& e) {
    PrintError(*file + ": " + e.what());
    return pixanto_cli::kExitFailure;
  }
  // What the editor's panes show once the file is loaded.
  const glyph::FormatSize size = glyph::FormatFromIndex(shape.FormatIndex);
  const glyph::CodeBytes codes = glyph::EncodeGrid(shape.Grid, size.Columns, size.Rows, direction, shape.BitOrder);
  std::string out;
  for (const std::string& line : glyph::PaneCodeLines(codes)) out += line + '\n';
  for (const std::string& line : glyph::PaneAsmLines(codes)) out += line + '\n';
  return pixanto_cli::WriteStdout(out) ? pixanto_cli::kExitOk : pixanto_cli::kExitFailure;
}
