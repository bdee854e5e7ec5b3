#pragma once
// The bash completion's lists of commands and options, and what it offers
// after each option, made from the option table.
#include <optional>
#include <string>
#include <string_view>

namespace pixanto_cli {

// The commands, one space between.
std::string CompletionCommandNames();

// The branches of the completion's "case $prev": what follows each option
// that takes a value (its words, file names, font families or nothing).
std::string CompletionValueCases();

// The branches of its "case $command": each command's options and whether
// its arguments are file names.
std::string CompletionCommandCases();

// `script` with @COMMANDS@, @VALUE_CASES@ and @COMMAND_CASES@ filled in;
// none when one of them is missing.
std::optional<std::string> FillCompletionScript(std::string_view script);

}  // namespace pixanto_cli
