#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>

#include "fuzz_support.h"

namespace fuzzsupport {

void LoadFontConfigurationOnce() {
  static const bool loaded = [] {
    __lsan::ScopedDisabler noLeakChecks;
    return FcInit() == FcTrue;
  }();
  (void)loaded;
}

}  // namespace fuzzsupport
