#include "glyph/table_build/table_job.h"

#include <algorithm>
#include <array>
#include <exception>

#include "glyph/io/file_layer.h"
#include "glyph/io/output_set.h"
#include "glyph/picture/glyph_picture.h"

namespace glyph {

std::string TableSettingsNote(const SlotLayout& layout, const EnvSetType2& settings) {
  std::string note = std::string(TableCharsetName(layout.Charset()));
  if (layout.Charset() == TableCharset::Gb2312)
    note += " zones " + std::to_string(layout.First()) + "-" + std::to_string(layout.Last());
  if (layout.Charset() == TableCharset::Ascii)
    note += " codes 0x" + CodeHex(static_cast<std::uint16_t>(layout.First()), 1) + "-0x" +
            CodeHex(static_cast<std::uint16_t>(layout.Last()), 1);
  // The size the table's glyphs have, whatever index chose it.
  const FormatSize size = FormatFromIndex(settings.FormatIndex);
  note += ", " + std::to_string(size.Columns) + "x" + std::to_string(size.Rows);
  note += ", ";
  note += kBitOrderItemTexts[settings.BitOrder == kBitOrderD7ToD0 ? 0 : 1];
  note += settings.Direction == kVertical ? ", vertical" : ", horizontal";
  note += ", " + std::to_string(settings.Font.Size) + " pt";
  const std::string& name = settings.Font.Name;
  const bool plain = std::all_of(name.begin(), name.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
  // "/* " note " */" stays one line a C compiler takes.
  const bool fits = 3 + note.size() + 2 + name.size() + 3 <= kMaxCLineLength;
  if (plain && fits && name.find("*/") == std::string::npos) note += ", " + name;
  return note;
}

void AddTableOutputs(OutputSet& outputs, const TableOutputs& paths, const std::vector<std::string>& names) {
  const std::vector<std::string> all = paths.Paths();
  for (std::size_t i = 0; i < all.size(); ++i) outputs.Add(i < names.size() ? names[i] : all[i], all[i]);
}

TableJobResult RunTableJob(const TableJob& job, const std::atomic<bool>& cancel,
                           const TableProgress& progress) {
  const std::vector<std::string> paths = job.Outputs.Paths();
  if (const auto same = FirstSameFile(paths)) {
    TableJobResult result;
    result.Report.emplace(job.Layout, TableGlyphBytes(job.Settings.Settings));
    result.End = TableJobEnd::Failed;
    result.FailedPath = paths[same->second];
    result.Error = "names the same file as " + paths[same->first];
    return result;
  }
  OutputSet outputs;
  AddTableOutputs(outputs, job.Outputs, paths);
  try {
    outputs.Open();
  } catch (const OutputError& e) {
    TableJobResult result;
    result.Report.emplace(job.Layout, TableGlyphBytes(job.Settings.Settings));
    result.End = TableJobEnd::Failed;
    result.FailedPath = e.Name;
    result.Error = e.what();
    return result;
  } catch (const std::exception& e) {
    TableJobResult result;
    result.Report.emplace(job.Layout, TableGlyphBytes(job.Settings.Settings));
    result.End = TableJobEnd::Failed;
    result.Error = e.what();
    return result;
  }
  return RunTableJob(job, outputs, cancel, progress);
}

TableJobResult RunTableJob(const TableJob& job, OutputSet& outputs, const std::atomic<bool>& cancel,
                           const TableProgress& progress) {
  TableJobResult result;
  const int glyphBytes = TableGlyphBytes(job.Settings.Settings);
  result.Report.emplace(job.Layout, glyphBytes);
  TableReport& report = *result.Report;
  enum : std::size_t { kBin, kCode, kAsm, kReport, kSheet, kHeader };  // the order of TableOutputs::Paths()
  const std::string* current = nullptr;  // the output a failure other than a write concerns
  try {
    std::optional<TableBinWriter> binWriter;
    std::optional<TableCWriter> cWriter;
    std::optional<TableAsmWriter> asmWriter;
    if (outputs.Has(kBin)) binWriter.emplace(outputs.Sink(kBin));
    if (outputs.Has(kCode))
      cWriter.emplace(outputs.Sink(kCode), job.Layout, glyphBytes, job.Name, job.Comments,
                      TableSettingsNote(job.Layout, job.Settings.Settings));
    if (outputs.Has(kAsm)) asmWriter.emplace(outputs.Sink(kAsm), job.Layout, job.Comments);
    // The sheet is made as the slots arrive, a row of glyphs at a time.
    std::optional<SheetWriter> sheetWriter;
    std::vector<std::uint8_t> sheetBytes;
    if (outputs.Has(kSheet)) {
      current = &job.Outputs.Sheet;
      const EnvSetType2& s = job.Settings.Settings;
      OutputSink& sheet = outputs.Sink(kSheet);
      sheetWriter.emplace(SheetLayout{s.FormatIndex, s.Direction, s.BitOrder, SheetRowLength(job.Layout),
                                      job.Outputs.SheetScale},
                          job.Layout.Slots(), [&sheet](std::string_view png) { sheet.Write(png); });
      current = nullptr;
    }

    TableSettings settings = job.Settings;
    settings.CodeLines = cWriter.has_value();
    settings.AsmEntries = asmWriter.has_value();
    settings.Comments = job.Comments;
    const std::uint32_t total = job.Layout.Slots();
    const bool finished = BuildTable(job.Layout, settings, [&](const TableSlot& slot) {
      if (cancel.load(std::memory_order_relaxed)) return false;
      if (binWriter) binWriter->Slot(slot);
      if (cWriter) cWriter->Slot(slot);
      if (asmWriter) asmWriter->Slot(slot);
      if (sheetWriter) {
        current = &job.Outputs.Sheet;
        sheetBytes.assign(slot.Bytes.begin(), slot.Bytes.end());
        sheetWriter->Add(sheetBytes);
        current = nullptr;
      }
      report.Add(slot);
      if (progress && (report.Done() % 64 == 0 || report.Done() == total)) progress(report.Done(), total);
      return true;
    });
    if (!finished || cancel.load()) {
      result.End = TableJobEnd::Cancelled;
      return result;  // the set goes without Commit: the targets stay
    }
    if (cWriter) cWriter->Finish();
    if (sheetWriter) {
      current = &job.Outputs.Sheet;
      sheetWriter->Finish();
      current = nullptr;
    }
    if (outputs.Has(kReport)) outputs.Sink(kReport).Write(report.Tsv());
    if (outputs.Has(kHeader))
      outputs.Sink(kHeader).Write(TableHeaderText(job.Layout, glyphBytes, job.Name,
                                                  TableSettingsNote(job.Layout, job.Settings.Settings)));
    outputs.Commit();
  } catch (const OutputError& e) {
    result.End = TableJobEnd::Failed;
    result.Error = e.what();
    result.FailedPath = e.Name;
  } catch (const std::exception& e) {
    result.End = TableJobEnd::Failed;
    result.Error = e.what();
    if (current) result.FailedPath = *current;
  }
  return result;
}

}  // namespace glyph
