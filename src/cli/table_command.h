#pragma once
#include "cli_args.h"

namespace pixanto_cli {

// The font table of pixanto-cli; returns the exit status.
int RunTableCommand(const CliOptions& opt);

}  // namespace pixanto_cli
