#include "command_help.h"

#include <array>
#include <utility>

namespace pixanto_cli {

namespace {

constexpr std::string_view kGlyphOptions = R"(
Glyph options:
  --font NAME            font family (default: the first of "fonts")
  --size PT              size in points, 1 to 30 (default 11)
  --bold, --italic, --underline
  --format F             0..4 or 8x8, 8x16, 16x16, 16x32, 32x32 (default 2, 16x16)
  --bit-order B          0, 1, d7-d0 or d0-d7 (default 1, d0-d7)
  --direction D          0, 1, horizontal or vertical (default 1, vertical)
  --dpi N                pixels per inch, 1 to 1200 (default 96)
)";

constexpr std::string_view kRender = R"(Usage: pixanto-cli render [OPTIONS] [--preview] [--png FILE [--scale N]] TEXT

Prints the C line and the assembler DB lines of one character, as the main
window's panes show them. TEXT is one character, 1 or 2 GBK bytes, given in
UTF-8; two ASCII characters make one two-byte piece.

  --preview              also print the dots to standard error, # lit, . dark
  --png FILE             write the dots as a PNG picture, lit dots dark on white
  --scale N              pixels a dot in the picture, 1 to 64 (default 8)
)";

constexpr std::string_view kBatch = R"(Usage: pixanto-cli batch [OPTIONS] [--one-byte] --c-out FILE --asm-out FILE
                         [--input-encoding E] [--jobs N]
                         [--sheet FILE.png [--scale N]] [INPUT]

Converts every character of INPUT (a file, or standard input when absent or
"-") into two listing files, as the batch window writes them (CR LF, GBK).
A piece that ends in a backslash gets a "." after it in its C comment line,
so that the next line stays code; a C line that would pass C89's 509
characters breaks after every 16th value.
An output FILE of "-" (or /dev/stdout, /dev/stderr) is written to that
stream, never replaced.

  --c-out FILE           the C listing (required)
  --asm-out FILE         the assembler listing (required)
  --one-byte             one-byte pieces (default: two-byte pieces)
  --input-encoding E     auto, utf-8 or gbk (default auto: UTF-8 when every
                         byte is valid UTF-8, GBK otherwise)
  --jobs N               worker threads, 1 to 256 (default: one per core);
                         the files are the same for any N
  --sheet FILE.png       also write a picture of every glyph, 32 a row
  --scale N              pixels a dot in the sheet, 1 to 64 (default 2)
)";

constexpr std::string_view kTable = R"(Usage: pixanto-cli table [OPTIONS] --charset gb2312|gbk|ascii
                         [--zones A-B] [--range LO-HI]
                         [--bin FILE] [--c-out FILE] [--h-out FILE]
                         [--asm-out FILE] [--report FILE]
                         [--name NAME] [--comment-encoding E] [--jobs N]
                         [--sheet FILE.png [--scale N]]

Renders a whole character set into a font table addressed by code: one slot
of the format's byte count per code. At least one output is required. A short
coverage report goes to standard error at the end. The C and assembler files
have CR LF line ends, as the batch listings. An output FILE of "-" (or
/dev/stdout, /dev/stderr) is written to that stream, never replaced.

  --charset C            gb2312, gbk or ascii (required)
  --zones A-B            gb2312 zones, 1 <= A <= B <= 94 (default 1-87)
  --range LO-HI          ascii codes, 0 <= LO <= HI <= 0xFF, decimal or 0x hex
                         (default 0x20-0x7E)
  --bin FILE             the slots back to back, no header
  --c-out FILE           a C array, one line a slot (16 values a line where
                         a slot would pass C89's 509 characters), with
                         #defines for the slot count, the bytes a glyph, the
                         first code and the slot of a code; it links from C
                         and from C++
  --h-out FILE           a header for the C array: the same #defines and
                         its extern declaration, for C and C++
  --asm-out FILE         assembler DB lines, one comment a slot
  --report FILE          the full coverage report, tab-separated, UTF-8
  --name NAME            the name of the C array (default font_table): a C
                         identifier of at most 63 characters, no keyword
                         of C or C++, not main, and not reserved (no "_"
                         first, no "__", no "_" last)
  --comment-encoding E   gbk or utf-8, the comments of the C and assembler
                         files (default gbk)
  --sheet FILE.png       a picture of every slot, in rows of the codes that
                         differ only in their last byte: 94 a row for gb2312
                         (a zone a row), 190 for gbk (a lead byte a row), 16
                         for ascii (from the first code of the range)
  --scale N              pixels a dot in the sheet, 1 to 64 (default 2)
  --jobs N               worker threads, 1 to 256 (default: one per core);
                         the files are the same for any N
)";

constexpr std::string_view kDecode = R"(Usage: pixanto-cli decode [--format F] [--direction D] [--bit-order B]
                          [--shape-out FILE.shp] [--png FILE [--scale N]]
                          [INPUT]
       pixanto-cli decode --table FILE.bin --charset gb2312|gbk|ascii
                          [--zones A-B | --range LO-HI] --char C
                          [--format F] [--direction D] [--bit-order B]
                          [--shape-out FILE.shp] [--png FILE [--scale N]]

Reads a listing back into dots: a C line or C entries, assembler DB lines, a
table's C file, a driver's C file, any C or assembler initialiser or a bare
list of values, from INPUT (a file, a FIFO, /dev/stdin or a process
substitution, or standard input when absent or "-"). In C only the
initialisers of arrays are read; functions and other declarations are passed
over. Prints each glyph's dots, # lit and . dark, after its comment, as soon
as its line has been read. Values may be decimal, hexadecimal (0x1F, 1Fh,
$1F) or binary (0b0101, 01010101b), with C's suffixes (0xFFU, 0x12UL) and
casts ((uint8_t)0x12); -128 to -1 are taken as their byte. Line ends may be
LF, CR LF or CR; a UTF-8 byte-order mark is dropped. Comments are shown in one
reading for the whole input, UTF-8 or GBK, judged on the first that are not
ASCII. An initialiser that holds several glyphs of the format is noted on
standard error. A count that is not a whole number of glyphs, a value out of
range or a token that is no value is an error naming its line: the glyphs
before it have been printed, and no file is written.

  --format F             0..4 or 8x8, 8x16, 16x16, 16x32, 32x32 (default 2, 16x16)
  --direction D          0, 1, horizontal or vertical (default 1, vertical)
  --bit-order B          0, 1, d7-d0 or d0-d7 (default 1, d0-d7)
  --shape-out FILE.shp   write the first glyph as a shape file
  --png FILE             write the glyphs as a PNG picture: one glyph alone,
                         several as a sheet of 32 a row
  --scale N              pixels a dot in the picture, 1 to 64 (default 8,
                         a sheet 2)
  --table FILE.bin       take one slot of a binary font table ...
  --charset C            ... of this character set: gb2312, gbk or ascii
  --zones A-B            ... of these gb2312 zones (default 1-87)
  --range LO-HI          ... or of these ascii codes (default 0x20-0x7E),
                         laid out as "table" laid it out
  --char C               ... the slot of this character

With --table the file must be exactly the table's slots times the format's
bytes a glyph long; a file of another size, a character not in the table and
a character the GBK code page cannot hold are each an error that exits 1.
)";


constexpr std::string_view kShape = R"(Usage: pixanto-cli shape [--direction D] FILE.shp

Prints the C line and the assembler lines of a shape file, with the format
and bit order the file holds. A file that is not exactly 8200 bytes, or whose
format index is not -1 to 4 or bit order not -1 to 1, is not a shape file:
it is refused and the command exits 1.

  --direction D          0, 1, horizontal or vertical (default 1, vertical)
)";

constexpr std::string_view kFonts = R"(Usage: pixanto-cli fonts

Lists the installed font families, one a line; the first is the default of
--font.
)";

constexpr std::string_view kExitStatus = R"(
Exit status: 0 success; 1 a file could not be read or written, a character
the GBK code page cannot hold, input that does not decode or standard output
that takes no more; 2 a usage error, one line saying why (an unknown --font
is one); 128 + N on signal N (INT, TERM, HUP), after the temporary files are
removed. Every file written is replaced whole or left as it was.
)";

struct Entry {
  std::string_view Name, Text;
  bool GlyphOptions;
};

constexpr std::array<Entry, 6> kCommands = {{
    {"render", kRender, true},
    {"batch", kBatch, true},
    {"table", kTable, true},
    {"decode", kDecode, false},
    {"shape", kShape, false},
    {"fonts", kFonts, false},
}};

// Each usage with the options it shares, put together once at compile time.
template <std::size_t I>
struct Joined {
  static constexpr std::size_t kSize = kCommands[I].Text.size() +
                                       (kCommands[I].GlyphOptions ? kGlyphOptions.size() : 0) +
                                       kExitStatus.size();
  static constexpr std::array<char, kSize> Make() {
    std::array<char, kSize> out{};
    std::size_t n = 0;
    auto put = [&](std::string_view s) {
      for (char c : s) out[n++] = c;
    };
    put(kCommands[I].Text);
    if (kCommands[I].GlyphOptions) put(kGlyphOptions);
    put(kExitStatus);
    return out;
  }
  static constexpr std::array<char, kSize> kText = Make();
  static constexpr std::string_view View() { return {kText.data(), kText.size()}; }
};

template <std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> AllUsages(std::index_sequence<I...>) {
  return {Joined<I>::View()...};
}

constexpr auto kUsages = AllUsages(std::make_index_sequence<kCommands.size()>());

}  // namespace

std::optional<std::string_view> CommandUsage(std::string_view command) {
  for (std::size_t i = 0; i < kCommands.size(); ++i)
    if (kCommands[i].Name == command) return kUsages[i];
  return std::nullopt;
}

std::optional<std::string_view> CommandHelpRequested(std::span<const std::string_view> args) {
  if (args.empty()) return std::nullopt;
  if (args[0] == "help" || args[0] == "--help" || args[0] == "-h")
    return args.size() == 2 ? CommandUsage(args[1]) : std::nullopt;
  const auto usage = CommandUsage(args[0]);
  if (!usage) return std::nullopt;
  for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i)
    if (args[i] == "--help" || args[i] == "-h") return usage;
  return std::nullopt;
}

}  // namespace pixanto_cli
