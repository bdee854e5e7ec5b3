#include "glyph/raster/font_list.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <set>

#include "glyph/raster/font_match.h"

namespace glyph {
namespace {

struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};

// Calls fn(name, k) for the k-th family name of every installed font, until
// fn returns false.
template <typename Fn>
void ForEachFamilyName(Fn&& fn) {
  using namespace raster_detail;
  std::lock_guard lock(FcMutex());
  PatternPtr pat(FcPatternCreate());
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> os(FcObjectSetBuild(FC_FAMILY, nullptr));
  if (!pat || !os) return;
  std::unique_ptr<FcFontSet, FcFontSetDeleter> fonts(FcFontList(nullptr, pat.get(), os.get()));
  if (!fonts) return;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* name = nullptr;
    for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
      if (!fn(reinterpret_cast<const char*>(name), k)) return;
  }
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

std::vector<std::string> InstalledFontFamilies() {
  std::set<std::string> names;
  ForEachFamilyName([&](const char* name, int k) {
    if (k == 0) names.insert(name);
    return true;
  });
  return {names.begin(), names.end()};
}

bool IsInstalledFamily(std::string_view name) {
  bool found = false;
  ForEachFamilyName([&](const char* fam, int) {
    found = EqualsIgnoringAsciiCase(fam, name);
    return !found;
  });
  return found;
}

}  // namespace glyph
