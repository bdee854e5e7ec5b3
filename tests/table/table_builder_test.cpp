// Font tables: every slot is the editor's rendering of its code, for any
// number of workers, and the report tells the faces and the gaps apart.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "editor/MyClass.h"
#include "glyph/canvas/bitmap.h"
#include "glyph/raster/render_canvas.h"
#include "glyph/table_build/table_builder.h"
#include "glyph/table_build/table_listings.h"
#include "glyph/table_build/table_report.h"
#include "glyph/text/codepage.h"

namespace glyph {
namespace {

// Runs BuildTable over whole layouts and compares what its consumer receives with another source:
// the editor's own rendering, a one-worker build, or counts worked out by hand. Settings makes the
// input, Build collects the slots by number, and EditorBytes renders one character through TMyDraw
// and EncodeGrid. The report tests pass slots to a TableReport and check its counts, its Tsv and
// its Summary. A consumer returns true to go on and false to stop, and BuildTable's result tells
// which happened. The expectations on glyphs need both named fonts to be installed.
constexpr const char* kUming = "AR PL UMing CN";
// This font draws Latin text but no hanzi, so tests that use it make the builder fall back to
// other faces.
constexpr const char* kDejaVu = "DejaVu Sans";

TableSettings Settings(const char* font, int size, int format, int bitOrder, int direction,
                       int jobs = 1) {
  TableSettings s;
  s.Settings.Font.Name = font;
  s.Settings.Font.Size = size;
  s.Settings.FormatIndex = format;
  s.Settings.BitOrder = static_cast<std::uint8_t>(bitOrder);
  s.Settings.Direction = static_cast<std::uint8_t>(direction);
  s.Jobs = jobs;
  return s;
}

// What the main window's C pane holds for a character: the editor's road.
std::vector<std::int32_t> EditorBytes(const TableSettings& s, const std::string& gbk) {
  Bitmap view(kViewWidth, kViewHeight), palette(kPaletteWidth, kPaletteHeight);
  Bitmap hidden(kRenderBitmapSize, kRenderBitmapSize);
  // The canvas takes the table's own Dpi, since a glyph rendered at another resolution could have
  // other pixels.
  RenderCanvas canvas(hidden, s.Dpi);
  TStringLines codeLines, asmLines;
  EnvSetType env;
  env.Font = s.Settings.Font;
  env.FormatIndex = s.Settings.FormatIndex;
  env.Direction = s.Settings.Direction;
  TMyDraw editor(view, palette, codeLines, asmLines, env.FormatIndex);
  // The canvas and the format have to be set before RenderText, which fills the grid that
  // EncodeGrid reads afterwards.
  editor.RenderCanvas = &canvas;
  editor.BitOrder = s.Settings.BitOrder;
  editor.Direction = env.Direction;
  editor.SetFormat(env.FormatIndex);
  editor.RenderText(gbk, env);
  const CodeBytes codes = EncodeGrid(editor.Grid, editor.Columns, editor.Rows, editor.Direction, editor.BitOrder);
  return {codes.Values.begin(), codes.Values.begin() + codes.Count};
}

// The three vectors grow together, one entry per slot, so the index is the slot number once Build
// has checked the order.
struct Collected {
  std::vector<std::vector<std::int32_t>> Bytes;
  std::vector<SlotSource> Sources;
  std::vector<std::uint16_t> Codes;
};

Collected Build(const SlotLayout& layout, const TableSettings& s) {
  Collected c;
  EXPECT_TRUE(BuildTable(layout, s, [&](const TableSlot& slot) {
    // The number of slots stored so far is the number the next one must have, so a gap, a repeat
    // or a swap by parallel workers fails here.
    EXPECT_EQ(slot.Slot, c.Bytes.size());
    c.Bytes.emplace_back(slot.Bytes.begin(), slot.Bytes.end());
    c.Sources.push_back(slot.Source);
    c.Codes.push_back(slot.Code);
    return true;
  }));
  EXPECT_EQ(c.Bytes.size(), layout.Slots());
  return c;
}

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8).Bytes; }

TEST(TableBuilder, SlotsEqualTheEditorsRenderingInEveryFormatOrderAndDirection) {
  // One zone of symbols and one of hanzi, and printable ASCII.
  const SlotLayout layouts[] = {SlotLayout::Gb2312(3, 3), SlotLayout::Gb2312(16, 16), SlotLayout::Ascii()};
  const char* probes[] = {"啊", "A", "g", "薄", "Ｗ"};
  for (int format = 0; format < kFormatCount; ++format)
    for (int bitOrder : {0, 1})
      for (int direction : {0, 1}) {
        const TableSettings s = Settings(kUming, format == 4 ? 24 : 11, format, bitOrder, direction);
        SCOPED_TRACE("format " + std::to_string(format) + " bit order " + std::to_string(bitOrder) +
                     " direction " + std::to_string(direction));
        for (const SlotLayout& layout : layouts) {
          const Collected c = Build(layout, s);
          for (const char* probe : probes) {
            const std::string gbk = Gbk(probe);
            // Puts the lead byte high, as SlotOf expects: B0 A1 becomes 0xB0A1. The casts to
            // unsigned char keep a byte above 0x7F from being sign-extended and setting the upper
            // bits.
            const std::uint16_t code = gbk.size() == 1 ? static_cast<unsigned char>(gbk[0])
                : static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[0]) << 8 | static_cast<unsigned char>(gbk[1]));
            const auto slot = layout.SlotOf(code);
            // A probe is compared only in a layout that holds it: A is slot 0x21 of the ASCII
            // layout and has none in the two GB2312 zones.
            if (!slot) continue;
            const auto want = EditorBytes(s, gbk);
            ASSERT_EQ(c.Bytes[*slot], want) << probe;
            // Two blank glyphs would be equal too, so at least one byte of the expected one must
            // be non-zero.
            EXPECT_NE(std::count(want.begin(), want.end(), 0), static_cast<long>(want.size())) << probe;
          }
        }
      }
}

TEST(TableBuilder, EverySlotOfAZoneEqualsTheEditor) {
  const TableSettings s = Settings(kUming, 12, 2, 0, 0);
  const SlotLayout layout = SlotLayout::Gb2312(16, 16);
  const Collected c = Build(layout, s);
  // The editor gets its text from CodeBytesOf, so all 94 slots of the zone are tied to their own
  // character, not just a few probes.
  for (std::uint32_t slot = 0; slot < layout.Slots(); ++slot)
    ASSERT_EQ(c.Bytes[slot], EditorBytes(s, layout.CodeBytesOf(slot))) << slot;
}

TEST(TableBuilder, SameBytesForAnyNumberOfWorkers) {
  const SlotLayout layout = SlotLayout::Gb2312(1, 20);  // 1880 slots, undefined zones 10-15 too
  const Collected one = Build(layout, Settings(kUming, 11, 3, 1, 1, 1));
  for (int jobs : {2, 3, 8}) {
    const Collected many = Build(layout, Settings(kUming, 11, 3, 1, 1, jobs));
    EXPECT_EQ(many.Bytes, one.Bytes) << jobs;
    // Bytes alone would not show a slot that is blank for another reason, such as Undefined in one
    // build and LoadFailed in the other.
    EXPECT_EQ(many.Sources, one.Sources) << jobs;
  }
}

TEST(TableBuilder, ASlowConsumerAndMoreWorkersThanChunksStillGetEverySlotOnce) {
  // Workers wait for room in the window while the consumer dawdles; with
  // more workers than chunks some have nothing to do at all.
  struct Case {
    SlotLayout Layout;
    int Jobs;
  };
  const Case cases[] = {{SlotLayout::Gb2312(16, 21), 3}, {SlotLayout::Ascii(0x20, 0x7E), 12}};
  for (const Case& c : cases) {
    const Collected one = Build(c.Layout, Settings(kUming, 11, 2, 0, 0, 1));
    Collected slow;
    EXPECT_TRUE(BuildTable(c.Layout, Settings(kUming, 11, 2, 0, 0, c.Jobs), [&](const TableSlot& slot) {
      // In the 564-slot case this pauses nine times, at slots 0, 64 and so on up to 512, which
      // lets the workers get ahead of the consumer.
      if (slot.Slot % 64 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      slow.Bytes.emplace_back(slot.Bytes.begin(), slot.Bytes.end());
      slow.Codes.push_back(slot.Code);
      return true;
    }));
    EXPECT_EQ(slow.Bytes, one.Bytes) << c.Jobs;
    EXPECT_EQ(slow.Codes, one.Codes) << c.Jobs;
  }
}

TEST(TableBuilder, LinesMadeOnTheWorkersEqualTheWritersOwn) {
  struct Sinks {
    StringSink Code, Asm;
  };
  // Runs one build through both writers and returns the listings. With CodeLines and AsmEntries
  // off the writers format each slot themselves; with them on they get text the workers made.
  const auto write = [](const SlotLayout& layout, const TableSettings& s) {
    Sinks out;
    TableCWriter c(out.Code, layout, TableGlyphBytes(s.Settings), "t", s.Comments, "note");
    TableAsmWriter a(out.Asm, layout, s.Comments);
    EXPECT_TRUE(BuildTable(layout, s, [&](const TableSlot& slot) {
      // Makes sure that the two kinds of run really differ; if the prepared text were missing, the
      // comparison below would set the writers' own output against itself.
      EXPECT_EQ(slot.CodeLine.empty(), !s.CodeLines);
      EXPECT_EQ(slot.AsmEntry.empty(), !s.AsmEntries);
      c.Slot(slot);
      a.Slot(slot);
      return true;
    }));
    c.Finish();
    return out;
  };
  // Zones 9 to 17 include the undefined zones 10 to 15, and the full byte range includes control
  // codes, so slots without a printable character are compared too.
  const SlotLayout layouts[] = {SlotLayout::Gb2312(9, 17), SlotLayout::Ascii(0, 0xFF)};
  for (const SlotLayout& layout : layouts)
    for (CommentEncoding comments : {CommentEncoding::Gbk, CommentEncoding::Utf8})
      for (int jobs : {1, 5}) {
        TableSettings plain = Settings(kUming, 11, 4, 0, 1, 1);
        plain.Comments = comments;
        TableSettings made = Settings(kUming, 11, 4, 0, 1, jobs);
        made.Comments = comments;
        made.CodeLines = made.AsmEntries = true;
        const Sinks a = write(layout, plain), b = write(layout, made);
        // Guards against two listings that match only because both are nearly empty.
        EXPECT_GT(a.Code.Text.size(), 1000u);
        EXPECT_EQ(a.Code.Text, b.Code.Text) << jobs;
        EXPECT_EQ(a.Asm.Text, b.Asm.Text) << jobs;
      }
}

TEST(TableBuilder, TheConsumerCanStopTheRun) {
  for (int jobs : {1, 4}) {
    std::uint32_t seen = 0;
    // The consumer answers true 99 times and false on the 100th call. A count of exactly 100 shows
    // that no slot is delivered after the refusal.
    EXPECT_FALSE(BuildTable(SlotLayout::Gbk(), Settings(kUming, 11, 2, 0, 0, jobs),
                            [&](const TableSlot&) { return ++seen < 100; }));
    EXPECT_EQ(seen, 100u);
  }
}

TEST(TableBuilder, AnErrorOfTheConsumerStopsTheWorkersAndPropagates) {
  std::uint32_t seen = 0;
  // The exception comes at the 500th of 23940 slots, while much of the table is still to do, and
  // has to reach the caller of BuildTable as a std::runtime_error.
  EXPECT_THROW(BuildTable(SlotLayout::Gbk(), Settings(kUming, 11, 2, 0, 0, 4),
                          [&](const TableSlot&) {
                            if (++seen == 500) throw std::runtime_error("disk full");
                            return true;
                          }),
               std::runtime_error);
}

TEST(TableBuilder, UndefinedCodesAreBlankEvenWhereTheirTrailByteIsAscii) {
  // A140 lies in the user-defined area the code page leaves unmapped; the
  // trail byte alone would be '@'.
  const SlotLayout layout = SlotLayout::Gbk();
  const Collected c = Build(layout, Settings(kUming, 11, 2, 0, 0, 4));
  // 0xA1 is 32 lead bytes after 0x81 and 0x40 is the first trail byte, so this is slot 32 * 190 =
  // 6080.
  const std::uint32_t slot = *layout.SlotOf(0xA140);
  EXPECT_EQ(c.Sources[slot], SlotSource::Undefined);
  EXPECT_EQ(c.Bytes[slot], std::vector<std::int32_t>(32, 0));
  EXPECT_EQ(c.Sources[*layout.SlotOf(0xB0A1)], SlotSource::OwnFace);
}

TableReport Report(const SlotLayout& layout, const TableSettings& s) {
  TableReport report(layout, TableGlyphBytes(s.Settings));
  EXPECT_TRUE(BuildTable(layout, s, [&](const TableSlot& slot) {
    report.Add(slot);
    return true;
  }));
  return report;
}

TEST(TableReport, CountsOnATextTheLatinFontCannotFullyDraw) {
  const TableSettings s = Settings(kDejaVu, 11, 2, 0, 0, 2);
  // Every byte: the printable ASCII and the euro sign (0x80) from DejaVu
  // Sans, DEL from some other face, the control codes from none, 0x81..0xFF
  // are no one-byte characters.
  const TableReport bytes = Report(SlotLayout::Ascii(0x00, 0xFF), s);
  EXPECT_EQ(bytes.Done(), 256u);
  EXPECT_EQ(bytes.OwnFamily(), kDejaVu);
  // 95 printable characters and the euro sign make 96; with DEL, 127 undefined bytes and 32
  // control codes the sum is 256.
  EXPECT_EQ(bytes.OwnFaceCount(), 96u);
  EXPECT_EQ(bytes.FallbackCount(), 1u);
  EXPECT_EQ(bytes.Fallbacks().count(kDejaVu), 0u);
  // Every character a fallback face drew is named, in code order, with a
  // face the counts know.
  ASSERT_EQ(bytes.FallbackChars().size(), bytes.FallbackCount());
  for (std::size_t k = 0; k < bytes.FallbackChars().size(); ++k) {
    const FallbackChar& f = bytes.FallbackChars()[k];
    EXPECT_EQ(f.Piece, std::string(1, static_cast<char>(f.Code)));
    EXPECT_EQ(bytes.Fallbacks().count(f.Family), 1u);
    if (k > 0) {
      EXPECT_LT(bytes.FallbackChars()[k - 1].Code, f.Code);
    }
  }
  EXPECT_EQ(bytes.UndefinedCount(), 127u);
  ASSERT_EQ(bytes.Missing().size(), 32u);
  for (std::uint16_t c = 0; c < 32; ++c) EXPECT_EQ(bytes.Missing()[c].Code, c);
  EXPECT_EQ(bytes.TableBytes(), 256u * 32);
  const std::string tsv = bytes.Tsv();
  EXPECT_NE(tsv.find("slots\t256\n"), std::string::npos);
  EXPECT_NE(tsv.find("own_face\tDejaVu Sans\t96\n"), std::string::npos);
  EXPECT_NE(tsv.find("undefined\t127\n"), std::string::npos);
  EXPECT_NE(tsv.find("no_font\t32\n"), std::string::npos);
  EXPECT_NE(tsv.find("no_font_char\t1F\t-\n"), std::string::npos);
  // With a limit of 3 the other 29 of the 32 missing codes are only counted.
  EXPECT_NE(bytes.Summary(3).find(": 00, 01, 02, ... (29 more)\n"), std::string::npos);

  // A zone of hanzi: none from DejaVu Sans, all from one fallback face.
  const TableReport hanzi = Report(SlotLayout::Gb2312(16, 16), s);
  EXPECT_EQ(hanzi.OwnFaceCount(), 0u);
  EXPECT_EQ(hanzi.FallbackCount(), 94u);
  EXPECT_EQ(hanzi.Fallbacks().size(), 1u);
  ASSERT_EQ(hanzi.FallbackChars().size(), 94u);
  for (std::uint16_t k = 0; k < 94; ++k) {
    EXPECT_EQ(hanzi.FallbackChars()[k].Code, 0xB0A1 + k);
    EXPECT_EQ(hanzi.FallbackChars()[k].Family, hanzi.Fallbacks().begin()->first);
  }
  EXPECT_EQ(hanzi.UndefinedCount(), 0u);

  // Zones 1-16: the four kinds add up, and the undefined ones are exactly
  // the codes the code page leaves out (zones 10-15 among them).
  const SlotLayout layout = SlotLayout::Gb2312(1, 16);
  const TableReport mixed = Report(layout, s);
  std::uint32_t undefined = 0;
  for (std::uint32_t k = 0; k < layout.Slots(); ++k) {
    const std::u32string cps = DecodeGbk(layout.CodeBytesOf(k));
    // The expected count comes from decoding each code again, apart from the builder: a slot is
    // undefined if its bytes do not give exactly one character or give the replacement character.
    undefined += cps.size() != 1 || cps[0] == U'\uFFFD';
  }
  EXPECT_GE(undefined, 6u * 94);
  EXPECT_EQ(mixed.UndefinedCount(), undefined);
  EXPECT_GT(mixed.OwnFaceCount(), 0u);
  EXPECT_EQ(mixed.OwnFaceCount() + mixed.FallbackCount() + mixed.UndefinedCount() + mixed.Missing().size(),
            layout.Slots());
}

// Slots whose face failed to load the glyph are counted apart from the drawn
// ones and from those no face has, with their face named.
TEST(TableReport, GlyphsTheFontFailedToLoadAreCountedApart) {
  const SlotLayout layout = SlotLayout::Ascii(0x41, 0x43);
  TableReport report(layout, 32);
  const std::int32_t zeros[32] = {};
  // The slots are made by hand, so a load failure can be reported without a damaged font.
  const SlotSource sources[] = {SlotSource::OwnFace, SlotSource::LoadFailed, SlotSource::LoadFailed};
  for (std::uint32_t i = 0; i < 3; ++i) {
    TableSlot s;
    s.Slot = i;
    s.Code = static_cast<std::uint16_t>(0x41 + i);
    const std::string piece(1, static_cast<char>(s.Code));
    s.Piece = piece;
    s.Bytes = zeros;
    s.Source = sources[i];
    s.Family = "Broken Sans";
    report.Add(s);
  }
  EXPECT_EQ(report.OwnFaceCount(), 1u);
  // A failed load is not a missing glyph: Missing is for codes that no face has.
  EXPECT_EQ(report.Missing().size(), 0u);
  ASSERT_EQ(report.LoadFailed().size(), 2u);
  EXPECT_EQ(report.LoadFailed()[1].Code, 0x43);
  EXPECT_EQ(report.LoadFailed()[1].Family, "Broken Sans");
  const std::string tsv = report.Tsv();
  EXPECT_NE(tsv.find("load_failed\t2\nload_failed_char\t42\tB\tBroken Sans\nload_failed_char\t43\tC\tBroken Sans\n"),
            std::string::npos)
      << tsv;
  EXPECT_NE(report.Summary(1).find("  2 blank: the font failed to load the glyph: 42 B (Broken Sans), ... (1 more)\n"),
            std::string::npos)
      << report.Summary(1);

  TableReport one(SlotLayout::Ascii(0x41, 0x41), 32);
  // No slot was added, so the size in the heading comes from the layout and the glyph size: 1 *
  // 32. The 28 is the length of the expected text.
  EXPECT_EQ(one.Summary().substr(0, 28), "1 slot of 32 bytes: 32 bytes");
  EXPECT_EQ(one.Summary().find("load_failed"), std::string::npos);
  EXPECT_EQ(one.Summary().find("failed to load"), std::string::npos);  // said only when it happened
}

}  // namespace
}  // namespace glyph
