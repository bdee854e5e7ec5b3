#pragma once
// The temporary files the file layer has open at this moment, kept in a
// fixed table so a signal handler can remove them: RemoveRegisteredTemps
// only reads the table and calls unlink(2), both async-signal-safe.
namespace glyph {

// Records a temporary file's path; returns its slot, or -1 when the table is
// full or the path too long (the file is then only removed the usual way).
int RegisterTemp(const char* path) noexcept;
void UnregisterTemp(int slot) noexcept;

// Unlinks every registered file. Safe to call from a signal handler.
void RemoveRegisteredTemps() noexcept;

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the
// registered files and end the process with 128 + the signal's number.
void RemoveTempsOnSignals() noexcept;

}  // namespace glyph
