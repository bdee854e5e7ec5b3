#pragma once
#include "cli_args.h"
#include "glyph/core/font.h"

namespace pixanto_cli {

// render and fonts; each returns the exit status.
int RunRenderCommand(const CliOptions& opt);
int RunFontsCommand();

// The font the options name (checked to be installed) or the default one;
// on failure prints the reason and returns nothing.
std::optional<glyph::TFont> FontFromOptions(const CliOptions& opt);

}  // namespace pixanto_cli
