#pragma once
// The progress of a long run on standard error: shown only on a terminal,
// only once the run has taken over a second, and redrawn at most five times
// a second, so short runs and runs in scripts print nothing.
#include <chrono>
#include <string>

namespace pixanto_cli {

class ProgressLine {
 public:
  ProgressLine();
  // True when the line is due to be drawn again now.
  bool Due();
  // Draws the line over the last one.
  void Show(const std::string& text);
  // The last state, ending the line; nothing when the line was never shown.
  void Finish(const std::string& text);

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_, last_;
};

}  // namespace pixanto_cli
