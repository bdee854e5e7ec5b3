#include "glyph/batch/split_pieces.h"

#include "glyph/text/codepage.h"

namespace glyph {

namespace {

bool IsTrailByte(unsigned char b) { return b >= 0x40 && b != 0x7F && b != 0xFF; }

}  // namespace

std::size_t CountSplitPieces(std::string_view line) {
  const std::size_t usable = line.size() - line.size() % 2;
  std::size_t split = 0;
  std::size_t next = 0;  // where the next character begins
  for (std::size_t p = 0; p < usable; p += 2) {
    // Walk the characters up to the piece's end; a piece is whole when both
    // its start and its end fall on character boundaries.
    const bool startSplit = next > p;
    while (next < p + 2) {
      const auto b = static_cast<unsigned char>(line[next]);
      const bool pair = IsGbkLeadByte(b) && next + 1 < line.size() &&
                        IsTrailByte(static_cast<unsigned char>(line[next + 1]));
      next += pair ? 2 : 1;
    }
    if (startSplit || next != p + 2) ++split;
  }
  return split;
}

SplitReport FindSplitPieces(std::span<const std::string> gbkLines) {
  SplitReport report;
  int lineNumber = 0;
  for (const std::string& line : gbkLines) {
    ++lineNumber;
    const std::size_t n = CountSplitPieces(line);
    if (n > 0 && report.FirstLine == 0) report.FirstLine = lineNumber;
    report.Pieces += n;
  }
  return report;
}

}  // namespace glyph
