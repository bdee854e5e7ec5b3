#pragma once
#include "cli_args.h"

namespace pixanto_cli {

// The batch conversion of pixanto-cli; returns the exit status.
int RunBatchCommand(const CliOptions& opt);

}  // namespace pixanto_cli
