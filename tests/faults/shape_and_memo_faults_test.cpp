// Every call of the file layer failing in turn, along a shape save, a shape
// load and a memo save: the error is the file layer's text, the previous
// file is byte for byte as it was, no temporary file is left, and the next
// operation works.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "editor/MyClass.h"
#include "fault_support.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"
#include "glyph/io/file_ops.h"

namespace {

using faults::FileBytes;
using faults::PutFile;
using faults::TempDir;

// An editor with a hand-drawn pattern in 32 x 32.
struct Editor {
  // The pattern is drawn before UpdateListings, so the listings hold it from the start; a later
  // test compares them after a load.
  Editor() : draw(view, palette, code, assembly, format) {
    draw.SetFormat(format);
    // Since 7 and 32 share no factor, the second argument takes each value from 0 to 31 once: k =
    // 4 gives 28, k = 5 gives 35 % 32 = 3.
    for (int k = 0; k < 32; ++k) draw.LightDot(k, (k * 7) % 32, 0x00FF00);
    draw.UpdateListings();
  }
  glyph::Bitmap view{glyph::kViewWidth, glyph::kViewHeight};
  glyph::Bitmap palette{glyph::kPaletteWidth, glyph::kPaletteHeight};
  glyph::TStringLines code, assembly;
  // Shared with draw, not just a starting value: LoadShape changes it, and the load test reads the
  // loaded format back from here.
  std::int32_t format = 4;
  // Must stay the last member. Members are built in declaration order, so the bitmaps, listings
  // and format that draw is given exist before it and outlive it.
  glyph::TMyDraw draw;
};

// A previous file that no save of the editor could produce, longer than a record.
std::string OldFile() {
  // At 9000 bytes against a record of 8200, an old tail left behind by a save in place would show
  // up in the comparison.
  std::string bytes(9000, '\0');
  // The cast keeps the low eight bits: i = 8 gives 255, i = 9 gives 286, kept as 30. As 31 is odd,
  // 256 neighbouring bytes all differ, so a shifted or partly replaced file cannot compare equal.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  return bytes;
}

// Takes the expected bytes from a save with no fault set, then unlinks the file, because the
// callers compare the folder's full list of names and a leftover reference.shp would break that.
std::string RecordOf(Editor& e, const TempDir& dir) {
  e.draw.SaveShape(dir / "reference.shp");
  std::string bytes = FileBytes(dir / "reference.shp");
  ::unlink((dir / "reference.shp").c_str());
  return bytes;
}

TEST(ShapeSaveFaults, EveryFailingCallKeepsThePreviousFileAndLeavesNothingBehind) {
  Editor e;
  TempDir dir;
  const std::string target = dir / "glyph.shp";
  const std::string record = RecordOf(e, dir);
  ASSERT_EQ(record.size(), 8200u);

  for (const bool hadFile : {true, false}) {
    // Each faulted run ends with a good save, so the target must be reset before the next one. The
    // unlink result is ignored, as the file may not be there yet.
    const auto prepare = [&] {
      ::unlink(target.c_str());
      if (hadFile) PutFile(target, OldFile());
    };
    // FileBytes returns this same marker for an absent file, so one comparison covers both
    // starting states.
    const std::string before = hadFile ? OldFile() : "<missing>";
    const std::set<std::string> namesBefore =
        hadFile ? std::set<std::string>{"glyph.shp"} : std::set<std::string>{};
    for (const auto& op : faults::AllOps()) {
      prepare();
      // Counted from the same starting state as the faulted runs, so that n covers the calls a
      // save makes in that state. An operation called twice gives 2 x 3 errnos = 6 faulted saves.
      const int calls = faults::CountCalls(op.Op, [&] { e.draw.SaveShape(target); });
      // With a count of zero the loop below would run no case and pass unnoticed. Operations
      // outside these five may have no calls here.
      if (faults::OnEveryWritePath(op.Op)) {
        EXPECT_GT(calls, 0) << op.Name;
      }
      for (int n = 1; n <= calls; ++n)
        for (const auto& err : faults::FailingErrnos()) {
          SCOPED_TRACE(std::string(hadFile ? "over a file, " : "new file, ") + op.Name + " #" +
                       std::to_string(n) + " fails with " + err.Name);
          prepare();
          bool failed = false;
          try {
            // The fault lives only inside the try block. It is gone before the catch body runs, so
            // the save further down meets a working file layer.
            glyph::ScopedFileFault fault(op.Op, n, err.Err);
            e.draw.SaveShape(target);
          } catch (const glyph::EInOutError& ex) {
            failed = true;
            EXPECT_EQ(ex.what(), faults::LayerText(err.Err));
            EXPECT_EQ(ex.Code, glyph::InOutCodeFromErrno(err.Err));
          }
          if (op.MustFail) {
            EXPECT_TRUE(failed);
          }
          // Either outcome must be whole: the old state untouched, or the complete new record.
          // Only stat, whose MustFail is false, may end in the second branch.
          if (failed) {
            EXPECT_EQ(FileBytes(target), before);
            EXPECT_EQ(dir.Names(), namesBefore);
          } else {
            EXPECT_EQ(FileBytes(target), record);
            EXPECT_EQ(dir.Names(), std::set<std::string>{"glyph.shp"});
          }
          // The next save works and writes the whole record.
          e.draw.SaveShape(target);
          EXPECT_EQ(FileBytes(target), record);
          EXPECT_EQ(dir.Names(), std::set<std::string>{"glyph.shp"});
        }
    }
  }
}

TEST(ShapeSaveFaults, InterruptedAndShortWritesStillSaveTheWholeRecord) {
  Editor e;
  TempDir dir;
  const std::string target = dir / "glyph.shp";
  const std::string record = RecordOf(e, dir);
  // EINTR on the first call must not reach the caller: an exception from SaveShape would fail the
  // test.
  for (const glyph::FileOp op : {glyph::FileOp::Open, glyph::FileOp::Write}) {
    PutFile(target, OldFile());
    {
      glyph::ScopedFileFault fault(op, 1, EINTR);
      e.draw.SaveShape(target);
    }
    EXPECT_EQ(FileBytes(target), record);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"glyph.shp"});
  }

  // A device that takes 100 bytes per write.
  static int writes = 0;
  glyph::FileOps dribbling = glyph::SystemFileOps();
  // Being static, the counter needs no capture. Returning a short count is legal for write, so the
  // saver has to carry on from where the previous call stopped.
  dribbling.write = [](int fd, const void* buf, std::size_t n) -> ssize_t {
    ++writes;
    return glyph::SystemFileOps().write(fd, buf, n < 100 ? n : 100);
  };
  PutFile(target, OldFile());
  {
    glyph::ScopedFileOps ops(dribbling);
    e.draw.SaveShape(target);
  }
  // 8200 / 100 = 82, so each call moved a full 100 bytes and none was repeated or empty.
  EXPECT_EQ(writes, 82);
  EXPECT_EQ(FileBytes(target), record);
}

TEST(ShapeLoadFaults, EveryFailingCallLeavesTheEditorAsItWas) {
  Editor source;
  TempDir dir;
  const std::string file = dir / "glyph.shp";
  source.draw.SaveShape(file);
  const std::string bytes = FileBytes(file);

  for (const auto& op : faults::AllOps()) {
    // The counting load goes into an editor of its own, leaving source as the reference for the
    // listings compared below.
    const int calls = faults::CountCalls(op.Op, [&] {
      Editor scratch;
      scratch.draw.LoadShape(file);
    });
    if (op.Op == glyph::FileOp::Open || op.Op == glyph::FileOp::Read ||
        op.Op == glyph::FileOp::Close) {
      EXPECT_GT(calls, 0) << op.Name;
    }
    for (int n = 1; n <= calls; ++n)
      for (const auto& err : faults::FailingErrnos()) {
        SCOPED_TRACE(std::string(op.Name) + " #" + std::to_string(n) + " fails with " + err.Name);
        Editor e;  // a different drawing: format 4, the default pattern
        // A new Editor already holds the same drawing as the file, so a half-done load would go
        // unseen. Format 1 and a dot at (3, 5), where the pattern has (3, 21), make any change
        // visible.
        e.format = 1;
        e.draw.SetFormat(1);
        e.draw.LightDot(3, 5, 0xFF0000);
        e.draw.UpdateListings();
        // These four are copies, not references; otherwise the checks after the load would compare
        // the editor with itself.
        const glyph::DotGridType grid = e.draw.Grid;
        const auto pixels = e.view.Pixels();
        const auto code = e.code.Lines;
        const auto assembly = e.assembly.Lines;
        try {
          glyph::ScopedFileFault fault(op.Op, n, err.Err);
          e.draw.LoadShape(file);
          // No MustFail exception here: whichever call fails, stat included, the load has to
          // throw.
          ADD_FAILURE() << "the load did not fail";
        } catch (const glyph::EInOutError& ex) {
          EXPECT_EQ(ex.what(), faults::LayerText(err.Err));
        }
        EXPECT_EQ(std::memcmp(&grid, &e.draw.Grid, sizeof grid), 0);
        EXPECT_EQ(e.view.Pixels(), pixels);
        EXPECT_EQ(e.code.Lines, code);
        EXPECT_EQ(e.assembly.Lines, assembly);
        EXPECT_EQ(e.format, 1);
        EXPECT_EQ(FileBytes(file), bytes);
        EXPECT_EQ(dir.Names(), std::set<std::string>{"glyph.shp"});
        // The next load works.
        e.draw.LoadShape(file);
        EXPECT_EQ(e.format, 4);
        EXPECT_EQ(e.code.Lines, source.code.Lines);
        EXPECT_EQ(e.assembly.Lines, source.assembly.Lines);
      }
  }
}

TEST(MemoSaveFaults, EveryFailingCallGivesCannotCreateAndKeepsTheOldText) {
  TempDir dir;
  const std::string target = dir / "listing.txt";
  const std::string oldText = "old listing\r\nkept\r\n";
  std::string newText;
  // The lines add up to 85,890 bytes, far longer than the old text, so a mix of the two cannot
  // match either.
  for (int k = 0; k < 3000; ++k) newText += "char code _word" + std::to_string(k) + "={1,2,3}\r\n";

  for (const auto& op : faults::AllOps()) {
    PutFile(target, oldText);
    const int calls = faults::CountCalls(op.Op, [&] { glyph::SaveTextFile(target, newText); });
    if (faults::OnEveryWritePath(op.Op)) {
      EXPECT_GT(calls, 0) << op.Name;
    }
    for (int n = 1; n <= calls; ++n)
      for (const auto& err : faults::FailingErrnos()) {
        SCOPED_TRACE(std::string(op.Name) + " #" + std::to_string(n) + " fails with " + err.Name);
        PutFile(target, oldText);
        bool failed = false;
        try {
          glyph::ScopedFileFault fault(op.Op, n, err.Err);
          glyph::SaveTextFile(target, newText);
        } catch (const glyph::EFOpenError& ex) {
          failed = true;
          // Unlike a shape save, the message names the target and is the same for each errno.
          EXPECT_EQ(ex.what(), "Cannot create file " + target);
        }
        if (op.MustFail) {
          EXPECT_TRUE(failed);
        }
        EXPECT_EQ(FileBytes(target), failed ? oldText : newText);
        EXPECT_EQ(dir.Names(), std::set<std::string>{"listing.txt"});
        glyph::SaveTextFile(target, newText);
        EXPECT_EQ(FileBytes(target), newText);
      }
  }
}

TEST(MemoLoadFaults, EveryFailingCallGivesCannotOpenAndTheNextLoadWorks) {
  TempDir dir;
  const std::string file = dir / "input.txt";
  std::string text;
  // 228,890 bytes in all, so a fault can also hit a later read, when part of the text has already
  // been taken in.
  for (int k = 0; k < 20000; ++k) text += "line " + std::to_string(k) + "\r\n";  // several reads
  PutFile(file, text);
  for (const auto& op : faults::AllOps()) {
    const int calls = faults::CountCalls(op.Op, [&] { glyph::ReadWholeFile(file); });
    for (int n = 1; n <= calls; ++n)
      for (const auto& err : faults::FailingErrnos()) {
        SCOPED_TRACE(std::string(op.Name) + " #" + std::to_string(n) + " fails with " + err.Name);
        try {
          glyph::ScopedFileFault fault(op.Op, n, err.Err);
          glyph::ReadWholeFile(file);
          ADD_FAILURE() << "the load did not fail";
        } catch (const glyph::EFOpenError& ex) {
          EXPECT_EQ(ex.what(), "Cannot open file " + file);
        }
        EXPECT_EQ(glyph::ReadWholeFile(file), text);
        EXPECT_EQ(dir.Names(), std::set<std::string>{"input.txt"});
      }
  }
}

// A folder that may not be written: the seam refusing every new file, as a
// read-only folder does (root is not stopped by permission bits).
TEST(UnwritableFolder, SavesGiveFileAccessDenied) {
  Editor e;
  TempDir dir;
  const std::string shape = dir / "glyph.shp";
  PutFile(shape, OldFile());
  static glyph::FileOps refusing = glyph::SystemFileOps();
  refusing.open = [](const char* path, int flags, mode_t mode) {
    // Only opens that may create a file are refused, with -1 and errno set as the system call
    // would do; other opens go through.
    if (flags & O_CREAT) {
      errno = EACCES;
      return -1;
    }
    return glyph::SystemFileOps().open(path, flags, mode);
  };
  // Stays in force to the end of the test, so all three ways of saving meet it. PutFile and
  // FileBytes call the system directly and are not affected.
  glyph::ScopedFileOps ops(refusing);
  try {
    e.draw.SaveShape(shape);
    ADD_FAILURE() << "the save did not fail";
  } catch (const glyph::EInOutError& ex) {
    EXPECT_STREQ(ex.what(), "File access denied");
    EXPECT_EQ(ex.Code, glyph::kErrAccessDenied);
  }
  // The constructor itself must throw, before any text is written.
  EXPECT_THROW(glyph::TextFileWriter writer(dir / "c.txt"), glyph::EInOutError);
  try {
    glyph::SaveTextFile(dir / "memo.txt", "text\r\n");
    ADD_FAILURE() << "the save did not fail";
  } catch (const glyph::EFOpenError& ex) {
    EXPECT_EQ(ex.what(), "Cannot create file " + (dir / "memo.txt"));
  }
  EXPECT_EQ(FileBytes(shape), OldFile());
  EXPECT_EQ(dir.Names(), std::set<std::string>{"glyph.shp"});
}

TEST(UnwritableFolder, PermissionBitsGiveFileAccessDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
  Editor e;
  TempDir dir;
  const std::string shape = dir / "glyph.shp";
  PutFile(shape, OldFile());
  // Mode 0555 still lets the folder be listed and its files opened, but no entry added or removed.
  // Write permission has to come back before dir is destroyed, since its destructor unlinks the
  // files.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
  try {
    e.draw.SaveShape(shape);
    ADD_FAILURE() << "the save did not fail";
  } catch (const glyph::EInOutError& ex) {
    EXPECT_STREQ(ex.what(), "File access denied");
  }
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(FileBytes(shape), OldFile());
  EXPECT_EQ(dir.Names(), std::set<std::string>{"glyph.shp"});
}

}  // namespace
