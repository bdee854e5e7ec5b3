#pragma once
// Standard streams the caller closed. A closed descriptor 0, 1 or 2 would be
// handed to the next file the program opens, so that an output file could
// receive messages or be read as the input; each is held by a stand-in
// instead: /dev/null for reading, /dev/full for writing, so that every write
// to a closed standard output fails as it should.

namespace pixanto_cli {

void GuardStandardStreams();
bool StdinWasClosed();

}  // namespace pixanto_cli
