#pragma once
// fontconfig reads the file that FONTCONFIG_FILE names to its end before it
// answers anything, so a device or a FIFO there spins or blocks it for good.
#include <optional>
#include <string>

namespace glyph {

// Why fontconfig cannot be started with this environment, or nothing. Only a
// configuration file that exists and is not a regular file is refused; a
// missing one fontconfig reports itself and goes on with its defaults. The
// name is found as fontconfig finds it: "~/" from HOME, a relative name in
// the folders of FONTCONFIG_PATH and then in /etc/fonts.
std::optional<std::string> UnusableFontconfigFile();

}  // namespace glyph
