/*
 * Keeps the names of temporary files in a fixed table, so that a terminating signal can unlink
 * them before the process exits. Writers claim a slot when a file gets its name and release it
 * once that name is gone. While a HeldSignals lives, the handler only notes the signal, and the
 * last holder to go acts on it. Handler and writers share lock-free atomics and static storage,
 * because a handler may neither lock nor allocate.
 */
#include "glyph/io/temp_registry.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace glyph {

namespace {

constexpr int kSlots = 16;
static_assert(std::atomic<bool>::is_always_lock_free, "used from a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

struct Slot {
  std::atomic<bool> used{false};   // claimed by a writer
  std::atomic<bool> ready{false};  // dirFd and path hold a complete name
  // The path is resolved against this descriptor, which must stay open until the slot is released.
  int dirFd = AT_FDCWD;
  char path[PATH_MAX];
};

Slot gSlots[kSlots];

constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE};

std::atomic<int> gHolding{0};  // HeldSignals alive, on any thread
std::atomic<int> gPending{0};

[[noreturn]] void RemoveAndExit(int signo) noexcept {
  // _exit is safe in a handler, unlike exit, which runs atexit functions and flushes stdio. SIGINT
  // (2) gives status 130.
  RemoveRegisteredTemps();
  ::_exit(128 + signo);
}

extern "C" void OnTerminatingSignal(int signo) {
  if (gHolding.load() > 0) {
    int none = 0;
    // The first held signal wins: SIGTERM followed by SIGINT still exits with 143.
    gPending.compare_exchange_strong(none, signo);
    return;
  }
  RemoveAndExit(signo);
}

}  // namespace

int RegisterTempAt(int dirFd, const char* path) noexcept {
  const std::size_t len = std::strlen(path);
  if (len >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool expected = false;
    if (!gSlots[i].used.compare_exchange_strong(expected, true)) continue;
    gSlots[i].dirFd = dirFd;
    std::memcpy(gSlots[i].path, path, len + 1);
    // Set last, so a handler interrupting the copy skips the unfinished name.
    gSlots[i].ready.store(true);
    return i;
  }
  return -1;
}

int RegisterTemp(const char* path) noexcept { return RegisterTempAt(AT_FDCWD, path); }

void UnregisterTemp(int slot) noexcept {
  if (slot < 0 || slot >= kSlots) return;
  // Cleared before used, since another thread may claim the slot and overwrite its path right
  // after.
  gSlots[slot].ready.store(false);
  gSlots[slot].used.store(false);
}

void RemoveRegisteredTemps() noexcept {
  for (Slot& s : gSlots)
    if (s.ready.load()) ::unlinkat(s.dirFd, s.path, 0);
}

void RemoveTempsOnSignals() noexcept {
  struct sigaction sa {};
  sa.sa_handler = OnTerminatingSignal;
  sigemptyset(&sa.sa_mask);
  // While one handler runs, the other signals wait: the files go once.
  for (int signo : kHandled) sigaddset(&sa.sa_mask, signo);
  for (int signo : kHandled) {
    struct sigaction old {};
    // A signal the caller ignores (nohup, a shell's trap '' PIPE) stays ignored.
    if (::sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signo, &sa, nullptr);
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

HeldSignals::HeldSignals() noexcept { gHolding.fetch_add(1); }

HeldSignals::~HeldSignals() {
  // fetch_sub returns the count before the decrement, so 1 marks the last holder.
  if (gHolding.fetch_sub(1) != 1) return;  // another set is still renaming
  // This may end the process inside the destructor, so any rollback must be finished first.
  if (const int signo = gPending.exchange(0); signo != 0) RemoveAndExit(signo);
}

}  // namespace glyph
