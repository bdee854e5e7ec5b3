#include "glyph/batch/one_word_code.h"

namespace glyph {

void TGetOneWordCode::RenderText(std::string_view text) {
  RenderIntoGrid(*RenderCanvas, Settings.Font, text, Grid, Columns, Rows, nullptr);
}

void TGetOneWordCode::Encode() {
  EncodeGridInto(Codes, Grid, Columns, Rows, Settings.Direction, Settings.BitOrder);
}

void TGetOneWordCode::MakeCode(std::string_view text) {
  RenderText(text);
  Encode();
}

void TGetOneWordCode::WriteCode(std::string_view piece, std::uint16_t number) {
  WriteCodeEntry(*CodeFile, piece, number, Codes);
}

void TGetOneWordCode::WriteAsm(std::string_view piece) { WriteAsmEntry(*AsmFile, piece, Codes); }

}  // namespace glyph
