#include "glyph/batch/conversion.h"

#include "glyph/text/codepage.h"

namespace glyph {

std::size_t ConvertLines(TGetOneWordCode& conv, std::span<const std::string> gbkLines) {
  const FormatSize size = FormatFromIndex(conv.Settings.FormatIndex);
  conv.Columns = size.Columns;
  conv.Rows = size.Rows;
  const bool doubleByte = conv.Settings.DoubleByte == 1;
  std::uint16_t number = 1;  // wraps to 0 after 65535
  std::size_t pieces = 0;
  for (const std::string& line : gbkLines) {
    for (std::string_view piece : CutPieces(line, doubleByte)) {
      conv.MakeCode(piece);
      conv.WriteCode(piece, number);
      conv.WriteAsm(piece);
      ++number;
      ++pieces;
    }
  }
  return pieces;
}

BatchListings ConvertToMemory(TGetOneWordCode& conv, std::span<const std::string> gbkLines) {
  StringSink code, assembly;
  OutputSink* savedCode = conv.CodeFile;
  OutputSink* savedAsm = conv.AsmFile;
  conv.CodeFile = &code;
  conv.AsmFile = &assembly;
  BatchListings out;
  try {
    out.Pieces = ConvertLines(conv, gbkLines);
  } catch (...) {
    conv.CodeFile = savedCode;
    conv.AsmFile = savedAsm;
    throw;
  }
  conv.CodeFile = savedCode;
  conv.AsmFile = savedAsm;
  out.CodeText = std::move(code.Text);
  out.AsmText = std::move(assembly.Text);
  return out;
}

}  // namespace glyph
