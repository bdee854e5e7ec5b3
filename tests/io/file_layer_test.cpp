#include "glyph/io/file_layer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "glyph/io/file_error.h"
#include "glyph/io/file_ops.h"
#include "support/in_out_code.h"
#include "support/scratch_dir_test.h"

namespace fs = std::filesystem;
using namespace glyph;
using testsupport::InOutCode;

namespace {

class FileLayerTest : public testsupport::ScratchDirTest {
 protected:
  FileLayerTest() : ScratchDirTest("pixanto-io") {}

};

}  // namespace

TEST(FileErrorTest, TextsAndErrnoCodes) {
  const std::pair<int, const char*> texts[] = {
      {2, "File not found"},       {3, "Invalid filename"}, {4, "Too many open files"},
      {5, "File access denied"},   {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {7, "I/O error 7"},   {1005, "I/O error 1005"},
      {110, "Cannot create a file in this folder"},
      {1000 + EBUSY, "File busy (a mount point or in use by the system)"},
      {1000 + ETXTBSY, "File busy (a program that is running)"},
      {1000 + ELOOP, "Symlink loop (too many levels of symbolic links)"}};
  for (auto [code, text] : texts) {
    EXPECT_EQ(InOutErrorText(code), text);
    EXPECT_STREQ(EInOutError(code).what(), text);
    EXPECT_EQ(EInOutError(code).Code, code);
  }
  const std::pair<int, int> codes[] = {{ENOENT, 2}, {ENAMETOOLONG, 3}, {ENOTDIR, 3}, {EMFILE, 4},
                                       {ENFILE, 4}, {EACCES, 5},       {EROFS, 5},   {EISDIR, 5},
                                       {ENOSPC, 101}, {EDQUOT, 101},   {EIO, 1005},  {EINTR, 1004},
                                       {EBUSY, 1000 + EBUSY}, {ETXTBSY, 1000 + ETXTBSY}, {ELOOP, 1000 + ELOOP}};
  for (auto [err, code] : codes) EXPECT_EQ(InOutCodeFromErrno(err), code) << err;
  EXPECT_EQ(CannotOpenText("a b.txt"), "Cannot open file a b.txt");
  EXPECT_EQ(CannotCreateText("x"), "Cannot create file x");
}

TEST_F(FileLayerTest, ReadRecordReadsExactlyTheRecord) {
  Put("long.shp", std::string(10, 'a') + "bc");
  EXPECT_EQ(ReadRecord(Path("long.shp"), 10), std::string(10, 'a'));
  Put("short.shp", std::string(8199, 'x'));
  EXPECT_EQ(InOutCode([&] { ReadRecord(Path("short.shp"), 8200); }), kErrReadBeyondEnd);
  Put("empty.shp", "");
  EXPECT_EQ(InOutCode([&] { ReadRecord(Path("empty.shp"), 8200); }), kErrReadBeyondEnd);
}

TEST_F(FileLayerTest, ReadAtMostStopsAtTheLimitOrTheEnd) {
  Put("twelve", std::string(10, 'a') + "bc");
  EXPECT_EQ(ReadAtMost(Path("twelve"), 11), std::string(10, 'a') + "b");
  EXPECT_EQ(ReadAtMost(Path("twelve"), 100), std::string(10, 'a') + "bc");
  Put("empty", "");
  EXPECT_EQ(ReadAtMost(Path("empty"), 8), "");
  EXPECT_EQ(InOutCode([&] { ReadAtMost(Path("missing"), 8); }), kErrFileNotFound);
}

TEST_F(FileLayerTest, ReadRecordRefusesWhatIsNotARegularFile) {
  EXPECT_EQ(InOutCode([&] { ReadRecord(Path("missing.shp"), 8); }), kErrFileNotFound);
  EXPECT_FALSE(fs::exists(Path("missing.shp")));  // nothing created
  EXPECT_EQ(InOutCode([&] { ReadRecord(Path("no/such/dir.shp"), 8); }), kErrFileNotFound);
  fs::create_directory(Path("folder"));
  EXPECT_EQ(InOutCode([&] { ReadRecord(Path("folder"), 8); }), kErrAccessDenied);
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(InOutCode([&] { ReadRecord(Path("pipe"), 8); }), kErrAccessDenied);  // and no hang
  EXPECT_THROW(ReadWholeFile(Path("pipe")), EFOpenError);
  if (::geteuid() != 0) {
    Put("locked.shp", "12345678");
    fs::permissions(Path("locked.shp"), fs::perms::none);
    EXPECT_EQ(InOutCode([&] { ReadRecord(Path("locked.shp"), 8); }), kErrAccessDenied);
  }
}

TEST_F(FileLayerTest, ReplaceWritesAndKeepsMode) {
  WriteFileReplacing(Path("new.shp"), "abc");
  EXPECT_EQ(Get("new.shp"), "abc");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(Path("new.shp")).permissions(), static_cast<fs::perms>(0666 & ~mask));
  Put("old.shp", "old");
  fs::permissions(Path("old.shp"), static_cast<fs::perms>(0640));
  WriteFileReplacing(Path("old.shp"), std::string(200000, 'z'));
  EXPECT_EQ(Get("old.shp"), std::string(200000, 'z'));
  EXPECT_EQ(fs::status(Path("old.shp")).permissions(), static_cast<fs::perms>(0640));
  EXPECT_EQ(Entries(), 2);
}

TEST_F(FileLayerTest, FailedReplaceLeavesOldFileAndNoTemporary) {
  struct Case {
    FileOp op;
    int nth, err, code;
  } cases[] = {
      {FileOp::Open, 1, EACCES, kErrAccessDenied},  // unwritable folder
      {FileOp::Write, 1, ENOSPC, kErrDiskFull},
      {FileOp::Fchmod, 1, EPERM, kErrAccessDenied},
      {FileOp::Fsync, 1, EIO, 1005},
      {FileOp::Close, 1, EDQUOT, kErrDiskFull},
      {FileOp::Rename, 1, EACCES, kErrAccessDenied},
  };
  Put("doc.shp", "the old bytes");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    ScopedFileFault fault(c.op, c.nth, c.err);
    EXPECT_EQ(InOutCode([&] { WriteFileReplacing(Path("doc.shp"), "new"); }), c.code);
    EXPECT_GE(fault.Calls(), c.nth);
    EXPECT_EQ(Get("doc.shp"), "the old bytes");
    EXPECT_EQ(Entries(), 1);
  }
  EXPECT_THROW(
      {
        ScopedFileFault fault(FileOp::Rename, 1, EXDEV);
        SaveTextFile(Path("doc.shp"), "new");
      },
      EFOpenError);
  EXPECT_EQ(Get("doc.shp"), "the old bytes");
  EXPECT_EQ(InOutCode([&] { WriteFileReplacing(Path("nofolder/doc.shp"), "x"); }), kErrFileNotFound);
  fs::create_directory(Path("adir"));
  EXPECT_EQ(InOutCode([&] { WriteFileReplacing(Path("adir"), "x"); }), kErrAccessDenied);
  EXPECT_EQ(Entries(), 2);
}

// Writes at most one byte per call, and is interrupted once.
TEST_F(FileLayerTest, PartialAndInterruptedWritesAreCompleted) {
  static bool interrupted;
  interrupted = false;
  FileOps ops = SystemFileOps();
  ops.write = [](int fd, const void* b, std::size_t n) -> ssize_t {
    if (!interrupted) {
      interrupted = true;
      errno = EINTR;
      return -1;
    }
    return SystemFileOps().write(fd, b, n > 0 ? 1 : 0);
  };
  ScopedFileOps scoped(ops);
  WriteFileReplacing(Path("slow.txt"), "hello, world");
  EXPECT_EQ(Get("slow.txt"), "hello, world");
}

TEST_F(FileLayerTest, TextFileWriterCommitsOrLeavesTargetAlone) {
  Put("out.txt", "before");
  {
    TextFileWriter w(Path("out.txt"));
    w.Write("never ");
    w.Write("committed");
  }
  EXPECT_EQ(Get("out.txt"), "before");
  EXPECT_EQ(Entries(), 1);
  {
    TextFileWriter w(Path("out.txt"));
    for (int i = 0; i < 20000; ++i) w.Write("line\r\n");
    w.Commit();
    EXPECT_THROW(w.Write("late"), EInOutError);
  }
  EXPECT_EQ(Get("out.txt").size(), 20000u * 6);
  {
    TextFileWriter w(Path("out.txt"));
    ScopedFileFault fault(FileOp::Write, 1, ENOSPC);
    w.Write("x");
    EXPECT_EQ(InOutCode([&] { w.Commit(); }), kErrDiskFull);
  }
  EXPECT_EQ(Get("out.txt").size(), 20000u * 6);
  EXPECT_EQ(Entries(), 1);
  EXPECT_EQ(InOutCode([&] { TextFileWriter w(Path("gone/out.txt")); }), kErrFileNotFound);
}

TEST_F(FileLayerTest, WholeFilesAndTheirTexts) {
  Put("in.txt", std::string(70000, 'q') + "\xD6\xD0");
  EXPECT_EQ(ReadWholeFile(Path("in.txt")), std::string(70000, 'q') + "\xD6\xD0");
  try {
    ReadWholeFile(Path("absent.txt"));
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + Path("absent.txt"));
  }
  try {
    SaveTextFile(Path("absent/x.txt"), "a");
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + Path("absent/x.txt"));
  }
  SaveTextFile(Path("saved.txt"), "a\r\nb");
  EXPECT_EQ(Get("saved.txt"), "a\r\nb");
}

// The replacing policy on every kind of name that can point at a file.
TEST_F(FileLayerTest, SymlinkIsFollowedAndStaysALink) {
  Put("real.txt", "old");
  fs::create_symlink("real.txt", Path("link.txt"));
  fs::create_directory(Path("sub"));
  fs::create_symlink("../link.txt", Path("sub/chain.txt"));  // relative to its own folder
  WriteFileReplacing(Path("link.txt"), "one");
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Get("real.txt"), "one");
  {
    TextFileWriter w(Path("sub/chain.txt"));
    w.Write("two");
    w.Commit();
  }
  EXPECT_TRUE(fs::is_symlink(Path("sub/chain.txt")));
  EXPECT_EQ(Get("real.txt"), "two");
  // A dangling link creates its target.
  fs::create_symlink("made.txt", Path("dangling.txt"));
  SaveTextFile(Path("dangling.txt"), "three");
  EXPECT_TRUE(fs::is_symlink(Path("dangling.txt")));
  EXPECT_EQ(Get("made.txt"), "three");
  // A loop is said to be one, and nothing is left behind.
  fs::create_symlink("loop2", Path("loop1"));
  fs::create_symlink("loop1", Path("loop2"));
  EXPECT_EQ(InOutCode([&] { WriteFileReplacing(Path("loop1"), "x"); }), kErrSymlinkLoop);
  EXPECT_EQ(Entries(), 7);
}

TEST_F(FileLayerTest, RefusedTargetsAreLeftAlone) {
  Put("readonly.txt", "keep");
  fs::permissions(Path("readonly.txt"), static_cast<fs::perms>(0444));
  Put("linked.txt", "both names");
  ASSERT_EQ(::link(Path("linked.txt").c_str(), Path("other-name.txt").c_str()), 0);
  fs::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", Path("to-null"));
  const std::string sock = Path("sock");
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sock.c_str(), sock.size() + 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const std::pair<std::string, int> cases[] = {
      {Path("readonly.txt"), kErrAccessDenied}, {Path("linked.txt"), kErrAccessDenied},
      {Path("folder"), kErrAccessDenied},       {Path("fifo"), kErrAccessDenied},
      {Path("to-null"), kErrAccessDenied},      {"/dev/null", kErrAccessDenied},
      {sock, kErrAccessDenied},                 {Path("readonly.txt/x"), kErrInvalidFilename},
      {Path("none/x.txt"), kErrFileNotFound},   {"", kErrFileNotFound},
  };
  const int before = Entries();
  for (const auto& [path, code] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(InOutCode([&] { CheckReplaceable(path); }), code);
    EXPECT_EQ(InOutCode([&] { WriteFileReplacing(path, "new"); }), code);
    EXPECT_EQ(InOutCode([&] { TextFileWriter w(path); }), code);
    EXPECT_THROW(SaveTextFile(path, "new"), EFOpenError);
  }
  ::close(s);
  EXPECT_EQ(Get("readonly.txt"), "keep");
  EXPECT_EQ(Get("linked.txt"), "both names");
  EXPECT_EQ(Get("other-name.txt"), "both names");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Entries(), before);
}

// A device node in the user's own folder (root only: mknod).
TEST_F(FileLayerTest, DeviceNodeIsNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  ASSERT_EQ(::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  EXPECT_EQ(InOutCode([&] { WriteFileReplacing(Path("null"), "x"); }), kErrAccessDenied);
  EXPECT_TRUE(fs::is_character_file(Path("null")));
  EXPECT_EQ(Entries(), 1);
}

// The target's owner survives a save by root.
TEST_F(FileLayerTest, RootKeepsTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "chown needs root";
  Put("theirs.txt", "old");
  ASSERT_EQ(::chown(Path("theirs.txt").c_str(), 1234, 5678), 0);
  WriteFileReplacing(Path("theirs.txt"), "new");
  struct stat st {};
  ASSERT_EQ(::stat(Path("theirs.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
}

// A writable file in a folder that takes no new file: refused, since only
// writing in place could save it and that could leave it half written.
TEST_F(FileLayerTest, WritableFileInUnwritableFolderIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  fs::create_directory(Path("locked"));
  Put("locked/file.txt", "old");
  fs::permissions(Path("locked"), static_cast<fs::perms>(0555));
  EXPECT_EQ(InOutCode([&] { WriteFileReplacing(Path("locked/file.txt"), "new"); }), kErrAccessDenied);
  EXPECT_EQ(Get("locked/file.txt"), "old");
}

TEST_F(FileLayerTest, TemporaryNamesFitAnyValidName) {
  for (std::size_t len : {1u, 200u, 238u, 245u, 254u, 255u}) {
    SCOPED_TRACE(len);
    const std::string name(len, 'n');
    WriteFileReplacing(Path(name), "first");
    WriteFileReplacing(Path(name), "second");
    EXPECT_EQ(Get(name), "second");
    TextFileWriter w(Path(name));
    w.Write("third");
    w.Commit();
    EXPECT_EQ(Get(name), "third");
  }
  EXPECT_EQ(Entries(), 6);
  EXPECT_EQ(InOutCode([&] { WriteFileReplacing(Path(std::string(256, 'n')), "x"); }), kErrInvalidFilename);
}

TEST_F(FileLayerTest, SameFileByAnyName) {
  Put("a.txt", "a");
  fs::create_symlink("a.txt", Path("alias.txt"));
  fs::create_directory(Path("d"));
  EXPECT_EQ(KeyOf(Path("a.txt")), KeyOf(Path("alias.txt")));
  EXPECT_EQ(KeyOf(Path("a.txt")), KeyOf(Path("d/../a.txt")));
  EXPECT_EQ(KeyOf(Path("new.txt")), KeyOf(Path("d/../new.txt")));  // not there yet
  EXPECT_FALSE(KeyOf(Path("new.txt")) == KeyOf(Path("other.txt")));
  EXPECT_FALSE(KeyOf(Path("a.txt")) == KeyOf(Path("new.txt")));
  const int fd = ::open(Path("a.txt").c_str(), O_RDONLY);
  EXPECT_EQ(KeyOfDescriptor(fd), KeyOf(Path("alias.txt")));
  ::close(fd);
}
