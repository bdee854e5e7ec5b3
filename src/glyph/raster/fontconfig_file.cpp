#include "glyph/raster/fontconfig_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace glyph {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The names fontconfig tries for this value, in its order.
std::vector<std::string> Candidates(const std::string& value) {
  if (value.front() == '/') return {value};
  if (value.front() == '~') {
    const std::string home = Env("HOME");
    if (home.empty()) return {};
    return {home + value.substr(1)};
  }
  std::vector<std::string> dirs;
  const std::string path = Env("FONTCONFIG_PATH");
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t colon = std::min(path.find(':', start), path.size());
    if (colon > start) dirs.push_back(path.substr(start, colon - start));
    start = colon + 1;
  }
  dirs.emplace_back("/etc/fonts");
  std::vector<std::string> names;
  for (const auto& d : dirs) names.push_back(d + "/" + value);
  return names;
}

}  // namespace

std::optional<std::string> UnusableFontconfigFile() {
  const std::string value = Env("FONTCONFIG_FILE");
  if (value.empty()) return std::nullopt;
  for (const auto& name : Candidates(value)) {
    if (::access(name.c_str(), R_OK) != 0) continue;  // fontconfig skips it too
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    return "FONTCONFIG_FILE \"" + value + "\" is not a regular file; fontconfig cannot read it";
  }
  return std::nullopt;
}

}  // namespace glyph
