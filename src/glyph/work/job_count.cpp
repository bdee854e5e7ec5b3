#include "glyph/work/job_count.h"

#include <algorithm>
#include <thread>

namespace glyph {

int JobCount(int asked) {
  if (asked > 0) return asked;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace glyph
