#pragma once
#include "cli_args.h"

namespace pixanto_cli {

// decode: a listing back into dots; returns the exit status.
int RunDecodeCommand(const CliOptions& opt);

}  // namespace pixanto_cli
