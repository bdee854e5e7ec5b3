#pragma once
// The three forms of a font table, written slot by slot to output sinks:
// the bare binary, a C array and assembler DB lines.
#include <string>
#include <string_view>

#include "glyph/core/listing.h"
#include "glyph/table/slot_layout.h"
#include "glyph/table_build/table_builder.h"

namespace glyph {

// The C line of a slot ("  {v,...}, /* CODE CHAR */" CR LF) and its assembler
// entry (";  CODE CHAR" then " DB  " lines), appended to `out`.
void AppendTableCLine(std::string& out, const TableSlot& slot, int codeLength, CommentEncoding comments);
void AppendTableAsmEntry(std::string& out, const TableSlot& slot, int codeLength, CommentEncoding comments);

// The slots back to back, no header.
class TableBinWriter {
 public:
  explicit TableBinWriter(OutputSink& sink) : sink_(sink) {}
  void Slot(const TableSlot& slot);

 private:
  OutputSink& sink_;
  std::string buffer_;
};

// #defines NAME_SLOTS, NAME_BYTES, NAME_FIRST_CODE and NAME_SLOT(code), then
// "const unsigned char NAME[SLOTS][BYTES] = {" (with C linkage for C++), a
// line a slot with its code and character in a comment, and "};". CR LF line
// ends. A slot that brings its line made already is written as it comes.
class TableCWriter {
 public:
  TableCWriter(OutputSink& sink, const SlotLayout& layout, int glyphBytes, std::string name,
               CommentEncoding comments, std::string_view settingsNote);
  void Slot(const TableSlot& slot);
  void Finish();

 private:
  OutputSink& sink_;
  SlotLayout layout_;
  CommentEncoding comments_;
  std::string line_;
};

// For every slot a ";  CODE CHAR" line, then " DB  " lines of 16 values.
class TableAsmWriter {
 public:
  TableAsmWriter(OutputSink& sink, const SlotLayout& layout, CommentEncoding comments)
      : sink_(sink), layout_(layout), comments_(comments) {}
  void Slot(const TableSlot& slot);

 private:
  OutputSink& sink_;
  SlotLayout layout_;
  CommentEncoding comments_;
  std::string text_;
};

// The header of the C file: the same #defines and the array's extern
// declaration, with C linkage for C++, inside a NAME_H guard. CR LF line ends.
std::string TableHeaderText(const SlotLayout& layout, int glyphBytes, std::string_view name,
                            std::string_view settingsNote);

// The C expression for the slot of `code` (an int holding lead * 256 + trail,
// or the byte of a one-byte code).
std::string SlotExpressionC(const SlotLayout& layout, std::string_view code);

}  // namespace glyph
