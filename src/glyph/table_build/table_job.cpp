#include "glyph/table_build/table_job.h"

#include <algorithm>
#include <array>
#include <exception>

#include "glyph/io/file_layer.h"
#include "glyph/picture/glyph_picture.h"

namespace glyph {

namespace {

// An output file and the path its failures name.
struct Output {
  const std::string* Path = nullptr;
  std::optional<TextFileWriter> Writer;
};

// Remembers which output a write went to, so a failure names its file.
class NamedSink final : public OutputSink {
 public:
  NamedSink(Output& out, Output*& current) : out_(out), current_(current) {}
  void Write(std::string_view text) override {
    current_ = &out_;
    out_.Writer->Write(text);
  }

 private:
  Output& out_;
  Output*& current_;
};

}  // namespace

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

TableJobResult RunTableJob(const TableJob& job, const std::atomic<bool>& cancel,
                           const TableProgress& progress) {
  TableJobResult result;
  const int glyphBytes = TableGlyphBytes(job.Settings.Settings);
  result.Report.emplace(job.Layout, glyphBytes);
  TableReport& report = *result.Report;

  const std::vector<std::string> paths = job.Outputs.Paths();
  if (const auto same = FirstSameFile(paths)) {
    result.End = TableJobEnd::Failed;
    result.FailedPath = paths[same->second];
    result.Error = "names the same file as " + paths[same->first];
    return result;
  }
  Output bin{&job.Outputs.Bin, {}}, code{&job.Outputs.Code, {}}, assembly{&job.Outputs.Asm, {}},
      tsv{&job.Outputs.Report, {}}, sheet{&job.Outputs.Sheet, {}}, header{&job.Outputs.Header, {}};
  const std::array<Output*, 6> outputs = {&bin, &code, &assembly, &tsv, &sheet, &header};
  Output* current = nullptr;
  try {
    for (Output* o : outputs) {
      current = o;
      if (!o->Path->empty()) o->Writer.emplace(*o->Path);
    }
    current = nullptr;
    std::optional<NamedSink> binSink, codeSink, asmSink;
    std::optional<TableBinWriter> binWriter;
    std::optional<TableCWriter> cWriter;
    std::optional<TableAsmWriter> asmWriter;
    if (bin.Writer) binWriter.emplace(binSink.emplace(bin, current));
    if (code.Writer)
      cWriter.emplace(codeSink.emplace(code, current), job.Layout, glyphBytes, job.Name, job.Comments,
                      TableSettingsNote(job.Layout, job.Settings.Settings));
    if (assembly.Writer) asmWriter.emplace(asmSink.emplace(assembly, current), job.Layout, job.Comments);
    // The sheet is made as the slots arrive, a row of glyphs at a time.
    std::optional<SheetWriter> sheetWriter;
    std::vector<std::uint8_t> sheetBytes;
    if (sheet.Writer) {
      current = &sheet;
      const EnvSetType2& s = job.Settings.Settings;
      sheetWriter.emplace(SheetLayout{s.FormatIndex, s.Direction, s.BitOrder, SheetRowLength(job.Layout),
                                      job.Outputs.SheetScale},
                          job.Layout.Slots(), [&](std::string_view png) {
                            current = &sheet;
                            sheet.Writer->Write(png);
                          });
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
        sheetBytes.assign(slot.Bytes.begin(), slot.Bytes.end());
        sheetWriter->Add(sheetBytes);
      }
      report.Add(slot);
      if (progress && (report.Done() % 64 == 0 || report.Done() == total)) progress(report.Done(), total);
      return true;
    });
    if (!finished || cancel.load()) {
      result.End = TableJobEnd::Cancelled;
      return result;  // the writers go without Commit: the targets stay
    }
    if (cWriter) cWriter->Finish();
    if (sheetWriter) {
      current = &sheet;
      sheetWriter->Finish();
    }
    if (tsv.Writer) {
      current = &tsv;
      tsv.Writer->Write(report.Tsv());
    }
    if (header.Writer) {
      current = &header;
      header.Writer->Write(TableHeaderText(job.Layout, glyphBytes, job.Name,
                                           TableSettingsNote(job.Layout, job.Settings.Settings)));
    }
    // Runs onto the same outputs replace their files one run after the other.
    const OutputFoldersLock lock(paths);
    for (Output* o : outputs) {
      current = o;
      if (o->Writer) o->Writer->Commit();
    }
  } catch (const std::exception& e) {
    result.End = TableJobEnd::Failed;
    result.Error = e.what();
    if (current) result.FailedPath = *current->Path;
  }
  return result;
}

}  // namespace glyph
