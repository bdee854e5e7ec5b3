// A table run with its files: a cancelled or failed run leaves every target
// as it was and no temporary file behind; a finished one writes them all.
#include "glyph/table_build/table_job.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir_test.h"

namespace glyph {
namespace {

// Runs table jobs against a scratch folder and checks what lands on disk. Tests that start from
// old files first fill the five targets with known text, then run a job built by one shared
// helper, and compare the folder afterwards, so a target changed too early or a leftover file
// shows up. The last tests need no folder: they check the settings note that the listings carry,
// its format name and its length.
constexpr const char* kFiles[] = {"t.bin", "t.c", "t.asm", "t.tsv", "t.h"};

class TableJobTest : public testsupport::ScratchDirTest {
 protected:
  TableJobTest() : ScratchDirTest("pixanto-job") {}

  // Zones 16 to 30 are 15 rows of 94 codes, so a job has 1410 slots; format index 2 is 16x16,
  // which takes 32 bytes a slot. The sizes and texts expected below follow from these values, so
  // change them together.
  TableJob Job(int jobs) const {
    TableJob job;
    job.Layout = SlotLayout::Gb2312(16, 30);
    job.Settings.Settings.Font.Name = "AR PL UMing CN";
    job.Settings.Settings.Font.Size = 11;
    job.Settings.Settings.FormatIndex = 2;
    job.Settings.Settings.BitOrder = kBitOrderD7ToD0;
    job.Settings.Settings.Direction = kHorizontal;
    job.Settings.Jobs = jobs;
    job.Outputs.Bin = Path("t.bin");
    job.Outputs.Code = Path("t.c");
    job.Outputs.Asm = Path("t.asm");
    job.Outputs.Report = Path("t.tsv");
    job.Outputs.Header = Path("t.h");
    return job;
  }
  void PutOldFiles() const {
    for (const char* name : kFiles) Put(name, std::string("old ") + name);
  }
  void ExpectOldFiles() const {
    for (const char* name : kFiles) EXPECT_EQ(Get(name), std::string("old ") + name);
    // The five targets are the only entries allowed; a temporary file left beside them would make
    // six.
    EXPECT_EQ(Entries(), 5);  // no temporary file left
  }
};

TEST_F(TableJobTest, ACancelledRunLeavesEveryOutputAsItWas) {
  for (int jobs : {1, 4}) {
    PutOldFiles();
    std::atomic<bool> cancel{false};
    std::uint32_t lastDone = 0;
    // lastDone is a plain integer, so the reports must not overlap, even with four jobs.
    const TableJobResult r = RunTableJob(Job(jobs), cancel, [&](std::uint32_t done, std::uint32_t total) {
      EXPECT_EQ(total, 15u * 94);
      lastDone = done;
      if (done >= 256) cancel = true;
    });
    EXPECT_EQ(r.End, TableJobEnd::Cancelled) << jobs;
    // Reports come every 64 slots, so the fourth one sets the flag at 256. A fifth, at 320, would
    // mean the run went on after the cancel.
    EXPECT_EQ(lastDone, 256u);
    ExpectOldFiles();
  }
}

TEST_F(TableJobTest, AnOutputThatCannotBeWrittenIsNamedAndTheOthersStay) {
  PutOldFiles();
  TableJob job = Job(2);
  // Only this target fails, for want of its folder. The old t.asm is not a target here and must
  // stay too.
  job.Outputs.Asm = Path("missing-folder/t.asm");
  std::atomic<bool> cancel{false};
  const TableJobResult r = RunTableJob(job, cancel);
  EXPECT_EQ(r.End, TableJobEnd::Failed);
  EXPECT_EQ(r.FailedPath, job.Outputs.Asm);
  EXPECT_FALSE(r.Error.empty());
  ExpectOldFiles();
}

TEST_F(TableJobTest, AFinishedRunReplacesEveryOutput) {
  PutOldFiles();
  std::atomic<bool> cancel{false};
  std::uint32_t calls = 0, lastDone = 0;
  const TableJobResult r = RunTableJob(Job(3), cancel, [&](std::uint32_t done, std::uint32_t) {
    ++calls;
    lastDone = done;
  });
  ASSERT_EQ(r.End, TableJobEnd::Done) << r.Error;
  EXPECT_EQ(lastDone, 1410u);
  // 1410 / 64 gives 22 full steps, up to 1408, and one last report covers the remaining 2 slots.
  EXPECT_EQ(calls, 1410u / 64 + 1);
  EXPECT_EQ(Get("t.bin").size(), 1410u * 32);
  EXPECT_EQ(Get("t.tsv"), r.Report->Tsv());
  EXPECT_EQ(r.Report->Done(), 1410u);
  const std::string code = Get("t.c");
  EXPECT_NE(code.find("const unsigned char font_table[1410][32] = {"), std::string::npos);
  EXPECT_NE(code.find("gb2312 zones 16-30, 16x16, D7-->D0, horizontal, 11 pt, AR PL UMing CN"), std::string::npos);
  EXPECT_EQ(Get("t.asm").substr(0, 1), ";");
  const std::string note = TableSettingsNote(Job(3).Layout, Job(3).Settings.Settings);
  EXPECT_EQ(Get("t.h"), TableHeaderText(Job(3).Layout, 32, "font_table", note));
  EXPECT_NE(Get("t.h").find("extern const unsigned char font_table[FONT_TABLE_SLOTS][FONT_TABLE_BYTES];\r\n"),
            std::string::npos);
  EXPECT_EQ(Entries(), 5);
}

TEST_F(TableJobTest, AHeaderOnTheFileOfAnotherOutputFailsBeforeAnythingIsWritten) {
  PutOldFiles();
  // The last name spells the same file differently, so comparing the path strings alone would not
  // catch the clash.
  for (const std::string other : {"t.c", "t.bin", "./t.asm"}) {
    TableJob job = Job(1);
    job.Outputs.Header = Path(other.c_str());
    std::atomic<bool> cancel{false};
    const TableJobResult r = RunTableJob(job, cancel);
    EXPECT_EQ(r.End, TableJobEnd::Failed) << other;
    EXPECT_EQ(r.FailedPath, job.Outputs.Header);
    // The clash is found before the first slot is done, and the report exists even for a failed
    // run.
    EXPECT_EQ(r.Report->Done(), 0u);
  }
  ExpectOldFiles();
}

TEST(TableSettingsNote, NamesTheFormatTheGlyphsHave) {
  // Indices outside the format list render 16 x 16, and the note says so.
  struct Case {
    int Index;
    const char* Format;
  };
  // Index 2 is left out as it is 16x16 itself; the commas make the whole field match.
  for (const Case c : {Case{0, ", 8x8,"}, Case{1, ", 8x16,"}, Case{3, ", 16x32,"}, Case{4, ", 32x32,"},
                       Case{-1, ", 16x16,"}, Case{7, ", 16x16,"}}) {
    EnvSetType2 s;
    s.FormatIndex = c.Index;
    s.BitOrder = 1;
    s.Direction = 1;
    EXPECT_NE(TableSettingsNote(SlotLayout::Gbk(), s).find(c.Format), std::string::npos) << c.Index;
    EXPECT_NE(TableSettingsNote(SlotLayout::Gbk(), s).find(", D0-->D7, vertical,"), std::string::npos);
  }
  EXPECT_NE(TableSettingsNote(SlotLayout::Ascii(), EnvSetType2{}).find("ascii codes 0x20-0x7E, "), std::string::npos);
}

// The note is the C file's first line: a family too long for a C line is
// left out, as one that could end the comment is.
TEST(TableSettingsNote, StaysWithinOneCLine) {
  EnvSetType2 s;
  s.Font.Name = "\t";  // not plain text: left out
  const std::string base = TableSettingsNote(SlotLayout::Ascii(), s);
  // A family of exactly room characters fills the line to its limit and is kept; one more is left
  // out whole, not cut short.
  const std::size_t room = kMaxCLineLength - 3 - base.size() - 2 - 3;  // "/* " base ", " family " */"
  for (const std::size_t length : {std::size_t{10}, room, room + 1, std::size_t{5000}}) {
    s.Font.Name = std::string(length, 'F');
    const std::string note = TableSettingsNote(SlotLayout::Ascii(), s);
    EXPECT_LE(3 + note.size() + 3, kMaxCLineLength) << length;
    EXPECT_EQ(note == base + ", " + s.Font.Name, length <= room) << length;
  }
}

}  // namespace
}  // namespace glyph
