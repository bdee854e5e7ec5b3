#include "cli_outputs.h"

#include "cli_messages.h"
#include "cli_args.h"
#include "glyph/io/file_layer.h"
#include "glyph/raster/render_canvas.h"

namespace pixanto_cli {

void AddFontReads(glyph::OutputSet& outputs, const glyph::TFont& font, int dpi) {
  for (const std::string& file : glyph::FontFilesRead(font, dpi)) outputs.AddRead("the font file", glyph::KeyOf(file));
}

void PrintOutputError(const glyph::OutputError& e) { PrintError(e.Name + ": " + e.what()); }

namespace {

template <typename Action>
std::optional<int> Reported(Action&& action) {
  try {
    action();
  } catch (const glyph::OutputConflict& e) {
    PrintError(e.what());
    return kExitUsage;
  } catch (const glyph::OutputError& e) {
    PrintOutputError(e);
    return kExitFailure;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> CheckOutputs(const glyph::OutputSet& outputs) {
  return Reported([&] { outputs.Check(); });
}

std::optional<int> OpenOutputs(glyph::OutputSet& outputs) {
  return Reported([&] { outputs.Open(); });
}

bool CommitOutputs(glyph::OutputSet& outputs) {
  try {
    outputs.Commit();
  } catch (const glyph::OutputError& e) {
    PrintOutputError(e);
    return false;
  }
  return true;
}

}  // namespace pixanto_cli
