#pragma once
// The usage text of each command, for "pixanto-cli COMMAND --help" and
// "pixanto-cli help COMMAND".
#include <optional>
#include <span>
#include <string_view>

namespace pixanto_cli {

// The usage of one command by its name; none for a name that is no command.
std::optional<std::string_view> CommandUsage(std::string_view command);

// The usage to print when the arguments ask for one command's help: the
// command followed by --help or -h before any "--", or "help COMMAND".
// None otherwise, so the ordinary parser takes the arguments.
std::optional<std::string_view> CommandHelpRequested(std::span<const std::string_view> args);

}  // namespace pixanto_cli
