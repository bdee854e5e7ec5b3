#pragma once
// The temporary files the file layer has open at this moment, kept in a
// fixed table so a signal handler can remove them: RemoveRegisteredTemps
// only reads the table and calls unlinkat(2), both async-signal-safe. A
// file is named by its folder's descriptor and its name in that folder, so a
// folder renamed meanwhile still loses its temporary file.
namespace glyph {

// Records a temporary file's path; returns its slot, or -1 when the table is
// full or the path too long (the file is then only removed the usual way).
int RegisterTemp(const char* path) noexcept;
// The same for the file `name` in the folder open as `dirFd` (kept open by the caller).
int RegisterTempAt(int dirFd, const char* name) noexcept;
void UnregisterTemp(int slot) noexcept;

// Unlinks every registered file. Safe to call from a signal handler.
void RemoveRegisteredTemps() noexcept;

// Installs handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
// SIGALRM and SIGPIPE that remove the registered files and end the process
// with 128 + the signal's number. SIGXFSZ is ignored, so that a write past
// the file size limit fails with EFBIG like any other failed write.
void RemoveTempsOnSignals() noexcept;

// While alive, the signals above wait: a handler only notes the first one.
// When it goes, a signal that came meanwhile removes the registered files and
// ends the process as it would have. Several may be alive at once (on
// several threads); the signal waits until the last goes.
class HeldSignals {
 public:
  HeldSignals() noexcept;
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
};

}  // namespace glyph
