#include "glyph/io/temp_registry.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace glyph {

namespace {

constexpr int kSlots = 16;
static_assert(std::atomic<bool>::is_always_lock_free, "used from a signal handler");

struct Slot {
  std::atomic<bool> used{false};   // claimed by a writer
  std::atomic<bool> ready{false};  // path holds a complete name
  char path[PATH_MAX];
};

Slot gSlots[kSlots];

extern "C" void OnTerminatingSignal(int signo) {
  RemoveRegisteredTemps();
  ::_exit(128 + signo);
}

}  // namespace

int RegisterTemp(const char* path) noexcept {
  const std::size_t len = std::strlen(path);
  if (len >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool expected = false;
    if (!gSlots[i].used.compare_exchange_strong(expected, true)) continue;
    std::memcpy(gSlots[i].path, path, len + 1);
    gSlots[i].ready.store(true);
    return i;
  }
  return -1;
}

void UnregisterTemp(int slot) noexcept {
  if (slot < 0 || slot >= kSlots) return;
  gSlots[slot].ready.store(false);
  gSlots[slot].used.store(false);
}

void RemoveRegisteredTemps() noexcept {
  for (Slot& s : gSlots)
    if (s.ready.load()) ::unlink(s.path);
}

void RemoveTempsOnSignals() noexcept {
  struct sigaction sa {};
  sa.sa_handler = OnTerminatingSignal;
  sigemptyset(&sa.sa_mask);
  // While one handler runs, the other signals wait: the files go once.
  sigaddset(&sa.sa_mask, SIGINT);
  sigaddset(&sa.sa_mask, SIGTERM);
  sigaddset(&sa.sa_mask, SIGHUP);
  for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    // A signal the caller ignores (nohup) stays ignored.
    if (::sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signo, &sa, nullptr);
  }
}

}  // namespace glyph
