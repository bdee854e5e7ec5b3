#pragma once
// Standard streams the caller closed. A closed descriptor 0, 1 or 2 would be
// handed to the next file the program opens, so that an output file could
// receive messages or be read as the input; each is held by a stand-in
// instead: /dev/null for reading; standard output /dev/null opened for
// reading only, so that every write to it fails as "File not open"
// (EBADF); standard error /dev/full, where no message can be read anyway.

namespace pixanto_cli {

void GuardStandardStreams();
bool StdinWasClosed();

}  // namespace pixanto_cli
