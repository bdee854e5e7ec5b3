// A table run with its files: a cancelled or failed run leaves every target
// as it was and no temporary file behind; a finished one writes them all.
#include "glyph/table_build/table_job.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir_test.h"

namespace glyph {
namespace {

class TableJobTest : public testsupport::ScratchDirTest {
 protected:
  TableJobTest() : ScratchDirTest("pixanto-job") {}

  TableJob Job(int jobs) const {
    TableJob job;
    job.Layout = SlotLayout::Gb2312(16, 30);
    job.Settings.Settings.Font.Name = "AR PL UMing CN";
    job.Settings.Settings.Font.Size = 11;
    job.Settings.Settings.FormatIndex = 2;
    job.Settings.Jobs = jobs;
    job.Outputs.Bin = Path("t.bin");
    job.Outputs.Code = Path("t.c");
    job.Outputs.Asm = Path("t.asm");
    job.Outputs.Report = Path("t.tsv");
    return job;
  }
  void PutOldFiles() const {
    for (const char* name : {"t.bin", "t.c", "t.asm", "t.tsv"}) Put(name, std::string("old ") + name);
  }
  void ExpectOldFiles() const {
    for (const char* name : {"t.bin", "t.c", "t.asm", "t.tsv"}) EXPECT_EQ(Get(name), std::string("old ") + name);
    EXPECT_EQ(Entries(), 4);  // no temporary file left
  }
};

TEST_F(TableJobTest, ACancelledRunLeavesEveryOutputAsItWas) {
  for (int jobs : {1, 4}) {
    PutOldFiles();
    std::atomic<bool> cancel{false};
    std::uint32_t lastDone = 0;
    const TableJobResult r = RunTableJob(Job(jobs), cancel, [&](std::uint32_t done, std::uint32_t total) {
      EXPECT_EQ(total, 15u * 94);
      lastDone = done;
      if (done >= 256) cancel = true;
    });
    EXPECT_EQ(r.End, TableJobEnd::Cancelled) << jobs;
    EXPECT_EQ(lastDone, 256u);
    ExpectOldFiles();
  }
}

TEST_F(TableJobTest, AnOutputThatCannotBeWrittenIsNamedAndTheOthersStay) {
  PutOldFiles();
  TableJob job = Job(2);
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
  EXPECT_EQ(calls, 1410u / 64 + 1);
  EXPECT_EQ(Get("t.bin").size(), 1410u * 32);
  EXPECT_EQ(Get("t.tsv"), r.Report->Tsv());
  EXPECT_EQ(r.Report->Done(), 1410u);
  const std::string code = Get("t.c");
  EXPECT_NE(code.find("const unsigned char font_table[1410][32] = {"), std::string::npos);
  EXPECT_NE(code.find("gb2312 zones 16-30, 16x16, D7-->D0, horizontal, 11 pt, AR PL UMing CN"), std::string::npos);
  EXPECT_EQ(Get("t.asm").substr(0, 1), ";");
  EXPECT_EQ(Entries(), 4);
}

TEST(TableSettingsNote, NamesTheFormatTheGlyphsHave) {
  // Indices outside the format list render 16 x 16, and the note says so.
  struct Case {
    int Index;
    const char* Format;
  };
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

}  // namespace
}  // namespace glyph
