// A target the system holds busy (a mount point, a running program) cannot
// be replaced: the message says so, and the old file stays.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "fault_support.h"
#include "glyph/io/file_layer.h"

namespace {

using faults::FileBytes;
using faults::PutFile;
using faults::TempDir;

TEST(BusyTarget, TheMessageSaysTheFileIsBusy) {
  struct Case {
    int err;
    const char* text;
  } cases[] = {
      {EBUSY, "File busy (a mount point or in use by the system)"},
      {ETXTBSY, "File busy (a program that is running)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    const std::string target = dir / "out.txt";
    PutFile(target, "old");
    try {
      glyph::ScopedFileFault fault(glyph::FileOp::Rename, 1, c.err);
      glyph::WriteFileReplacing(target, "new");
      ADD_FAILURE() << "the write did not fail";
    } catch (const glyph::EInOutError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
    EXPECT_EQ(FileBytes(target), "old");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"out.txt"});
  }
}

}  // namespace
