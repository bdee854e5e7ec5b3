#include "table_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "cli_messages.h"
#include "glyph/io/file_error.h"
#include "glyph/io/file_layer.h"
#include "glyph/picture/glyph_picture.h"
#include "glyph/table_build/table_builder.h"
#include "glyph/table_build/table_listings.h"
#include "glyph/table_build/table_report.h"
#include "render_command.h"

namespace pixanto_cli {

namespace {

// "N/M slots" on a terminal once a run has taken over a second.
class Progress {
 public:
  explicit Progress(std::uint32_t total)
      : enabled_(::isatty(STDERR_FILENO) == 1), total_(total), start_(Clock::now()), last_(start_) {}
  void Update(std::uint32_t done) {
    if (!enabled_ || (done % 64 != 0 && done != total_)) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    shown_ = true;
    std::fprintf(stderr, "\r%u/%u slots", done, total_);
  }
  void Finish() {
    if (shown_) std::fprintf(stderr, "\r%u/%u slots\n", total_, total_);
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool shown_ = false;
  std::uint32_t total_;
  Clock::time_point start_, last_;
};

// One output file with its name, for the messages.
struct Output {
  std::string Path;
  std::optional<glyph::TextFileWriter> Writer;
};

std::string SettingsNote(const CliOptions& opt, const glyph::SlotLayout& layout, const glyph::TFont& font) {
  static constexpr const char* kFormats[] = {"8x8", "8x16", "16x16", "16x32", "32x32"};
  std::string note = std::string(glyph::TableCharsetName(layout.Charset()));
  if (layout.Charset() == glyph::TableCharset::Gb2312)
    note += " zones " + std::to_string(layout.First()) + "-" + std::to_string(layout.Last());
  if (layout.Charset() == glyph::TableCharset::Ascii)
    note += " codes 0x" + glyph::CodeHex(static_cast<std::uint16_t>(layout.First()), 1) + "-0x" +
            glyph::CodeHex(static_cast<std::uint16_t>(layout.Last()), 1);
  note += ", " + std::string(kFormats[std::clamp(opt.FormatIndex, 0, 4)]);
  note += opt.BitOrder == 0 ? ", D7-->D0" : ", D0-->D7";
  note += opt.Direction == 1 ? ", vertical" : ", horizontal";
  note += ", " + std::to_string(font.Size) + " pt";
  // The family name is left out when it cannot sit safely in a comment.
  const bool plain = std::all_of(font.Name.begin(), font.Name.end(), [](unsigned char c) {
    return c >= 0x20 && c < 0x7F;
  });
  if (plain && font.Name.find("*/") == std::string::npos) note += ", " + font.Name;
  return note;
}

}  // namespace

int RunTableCommand(const CliOptions& opt) {
  const auto font = FontFromOptions(opt);
  if (!font) return kExitUsage;
  const auto parsed = glyph::MakeSlotLayout(*glyph::ParseTableCharset(opt.Charset), opt.Zones, opt.Range);
  const glyph::SlotLayout layout = std::get<glyph::SlotLayout>(parsed);  // checked by the parser

  glyph::TableSettings settings;
  settings.Settings.Font = *font;
  settings.Settings.FormatIndex = opt.FormatIndex;
  settings.Settings.BitOrder = static_cast<std::uint8_t>(opt.BitOrder);
  settings.Settings.Direction = static_cast<std::uint8_t>(opt.Direction);
  settings.Dpi = opt.Dpi;
  settings.Jobs = opt.Jobs > 0 ? opt.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int glyphBytes = glyph::TableGlyphBytes(settings.Settings);
  const auto comments = opt.Utf8Comments ? glyph::CommentEncoding::Utf8 : glyph::CommentEncoding::Gbk;
  // The workers make the C and assembler text; the writers only write it.
  settings.CodeLines = !opt.CodeOut.empty();
  settings.AsmEntries = !opt.AsmOut.empty();
  settings.Comments = comments;

  Output bin{opt.BinOut, {}}, code{opt.CodeOut, {}}, assembly{opt.AsmOut, {}}, report{opt.ReportOut, {}};
  Output sheet{opt.SheetOut, {}};
  Output* current = nullptr;
  try {
    for (Output* o : {&bin, &code, &assembly, &report, &sheet}) {
      current = o;
      if (!o->Path.empty()) o->Writer.emplace(o->Path);
    }
    // Which file a failed write went to.
    struct Named final : glyph::OutputSink {
      Named(Output& o, Output*& failing) : out(o), failing(failing) {}
      void Write(std::string_view text) override {
        failing = &out;
        out.Writer->Write(text);
      }
      Output& out;
      Output*& failing;
    };
    std::optional<Named> binSink, codeSink, asmSink;
    std::optional<glyph::TableBinWriter> binWriter;
    std::optional<glyph::TableCWriter> cWriter;
    std::optional<glyph::TableAsmWriter> asmWriter;
    if (bin.Writer) binWriter.emplace(binSink.emplace(bin, current));
    if (code.Writer)
      cWriter.emplace(codeSink.emplace(code, current), layout, glyphBytes, opt.TableName, comments,
                      SettingsNote(opt, layout, *font));
    if (assembly.Writer) asmWriter.emplace(asmSink.emplace(assembly, current), layout, comments);

    std::optional<glyph::SheetWriter> sheetWriter;
    std::vector<std::uint8_t> sheetBytes;
    if (sheet.Writer) {
      current = &sheet;
      const glyph::SheetLayout sheetLayout{opt.FormatIndex, opt.Direction, opt.BitOrder,
                                           glyph::SheetRowLength(layout),
                                           opt.Scale ? opt.Scale : glyph::kDefaultSheetScale};
      sheetWriter.emplace(sheetLayout, layout.Slots(), [&](std::string_view bytes) {
        current = &sheet;
        sheet.Writer->Write(bytes);
      });
    }

    glyph::TableReport coverage(layout, glyphBytes);
    Progress progress(layout.Slots());
    glyph::BuildTable(layout, settings, [&](const glyph::TableSlot& slot) {
      if (binWriter) binWriter->Slot(slot);
      if (cWriter) cWriter->Slot(slot);
      if (asmWriter) asmWriter->Slot(slot);
      if (sheetWriter) {
        sheetBytes.assign(slot.Bytes.begin(), slot.Bytes.end());
        sheetWriter->Add(sheetBytes);
      }
      coverage.Add(slot);
      progress.Update(coverage.Done());
      return true;
    });
    if (cWriter) cWriter->Finish();
    if (sheetWriter) sheetWriter->Finish();
    progress.Finish();
    if (report.Writer) {
      current = &report;
      report.Writer->Write(coverage.Tsv());
    }
    for (Output* o : {&bin, &code, &assembly, &report, &sheet}) {
      current = o;
      if (o->Writer) o->Writer->Commit();
    }
    const std::string summary = coverage.Summary();
    std::fwrite(summary.data(), 1, summary.size(), stderr);
  } catch (const glyph::EInOutError& e) {
    PrintError((current && !current->Path.empty() ? current->Path : std::string("output")) + ": " + e.what());
    return kExitFailure;
  } catch (const glyph::PictureError& e) {
    PrintError(sheet.Path + ": " + e.what());
    return kExitFailure;
  } catch (const std::exception& e) {
    PrintError(e.what());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace pixanto_cli
