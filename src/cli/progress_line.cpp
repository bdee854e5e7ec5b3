#include "progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace pixanto_cli {

ProgressLine::ProgressLine() : enabled_(::isatty(STDERR_FILENO) == 1), start_(Clock::now()), last_(start_) {}

bool ProgressLine::Due() {
  if (!enabled_) return false;
  const auto now = Clock::now();
  if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200)) return false;
  last_ = now;
  return true;
}

void ProgressLine::Show(const std::string& text) {
  shown_ = true;
  std::fprintf(stderr, "\r%s", text.c_str());
}

void ProgressLine::Finish(const std::string& text) {
  if (shown_) std::fprintf(stderr, "\r%s\n", text.c_str());
}

}  // namespace pixanto_cli
