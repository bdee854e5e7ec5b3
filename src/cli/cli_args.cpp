#include "cli_args.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iterator>

#include "cli_messages.h"
#include "glyph/table/slot_layout.h"
#include "glyph/table/table_name.h"

namespace pixanto_cli {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// One code point of valid UTF-8.
bool IsOneCharacter(std::string_view s) {
  if (s.empty() || !glyph::IsValidUtf8(s)) return false;
  return std::count_if(s.begin(), s.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }) == 1;
}

std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// A value by its number or by one of its names (compared without case).
template <std::size_t N>
std::optional<int> ParseChoice(std::string_view s, const std::array<std::string_view, N>& names) {
  if (auto n = ParseInt(s); n && *n >= 0 && *n < static_cast<int>(N)) return n;
  const std::string l = Lower(s);
  for (std::size_t i = 0; i < N; ++i)
    if (l == names[i]) return static_cast<int>(i);
  return std::nullopt;
}

constexpr std::array<std::string_view, 5> kFormatNames = {"8x8", "8x16", "16x16", "16x32", "32x32"};
constexpr std::array<std::string_view, 2> kBitOrderNames = {"d7-d0", "d0-d7"};
constexpr std::array<std::string_view, 2> kDirectionNames = {"horizontal", "vertical"};
constexpr std::array<std::string_view, 3> kEncodingNames = {"auto", "utf-8", "gbk"};

constexpr std::array<std::string_view, 6> kCommandNames = {"render", "batch", "table",
                                                           "decode", "shape",  "fonts"};

bool IsCommandName(std::string_view s) {
  return std::find(kCommandNames.begin(), kCommandNames.end(), s) != kCommandNames.end();
}

// The first `max` bytes of `s` and "...", cut before a UTF-8 character's
// continuation bytes; `s` itself when it is no longer.
std::string Shortened(std::string_view s, std::size_t max) {
  if (s.size() <= max) return std::string(s);
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return std::string(s.substr(0, cut)) + "...";
}

// A --name longer than a name may be is quoted by its start.
constexpr std::size_t kShownNameLength = 40;

constexpr int kMaxJobs = 256;
constexpr int kMaxScale = 64;

struct Parser {
  std::span<const std::string_view> args;
  std::size_t pos = 0;
  CliOptions opt;
  std::vector<std::string_view> positional;

  CliUsageError Error(std::string msg) { return {std::move(msg)}; }

  std::variant<CliOptions, CliUsageError> Run() {
    if (args.empty()) return Error("no command given (try --help)");
    const std::string_view cmd = args[0];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
      // "help COMMAND" names one command; anything else is no help text.
      if (args.size() > 2) return Error("help takes at most one COMMAND");
      if (args.size() == 2 && !IsCommandName(args[1]))
        return Error("unknown command \"" + Shown(args[1]) + "\" (try --help)");
      opt.Command = CliCommand::Help;
      return opt;
    }
    if (cmd == "--version") {
      opt.Command = CliCommand::Version;
      return opt;
    }
    if (cmd == "render") opt.Command = CliCommand::Render;
    else if (cmd == "batch") opt.Command = CliCommand::Batch;
    else if (cmd == "fonts") opt.Command = CliCommand::Fonts;
    else if (cmd == "decode") opt.Command = CliCommand::Decode;
    else if (cmd == "table") opt.Command = CliCommand::Table;
    else if (cmd == "shape") {
      opt.Command = CliCommand::Shape;  // its own arguments are the shape command's
      return opt;
    } else {
      return Error("unknown command \"" + Shown(cmd) + "\" (try --help)");
    }
    pos = 1;
    bool optionsEnded = false;
    while (pos < args.size()) {
      const std::string_view a = args[pos++];
      if (optionsEnded || a == "-" || a.size() < 2 || a.substr(0, 2) != "--") {
        if (!optionsEnded && a.size() >= 2 && a[0] == '-' && a != "-")
          return Error("unknown option \"" + Shown(a) + "\"");
        positional.push_back(a);
        continue;
      }
      if (a == "--") {
        optionsEnded = true;
        continue;
      }
      if (auto err = Option(a)) return *err;
    }
    return Finish();
  }

  // Takes the value of "--name VALUE" or "--name=VALUE".
  std::optional<std::string_view> Value(std::optional<std::string_view> inline_) {
    if (inline_) return inline_;
    if (pos >= args.size()) return std::nullopt;
    return args[pos++];
  }

  std::optional<CliUsageError> Option(std::string_view a) {
    std::string_view name = a;
    std::optional<std::string_view> inl;
    if (auto eq = a.find('='); eq != std::string_view::npos) {
      name = a.substr(0, eq);
      inl = a.substr(eq + 1);
    }
    const bool render = opt.Command == CliCommand::Render;
    const bool batch = opt.Command == CliCommand::Batch;
    const bool table = opt.Command == CliCommand::Table;
    const bool glyphs = render || batch || table;
    const bool decode = opt.Command == CliCommand::Decode;
    if (auto r = TableOption(name, inl)) return *r;
    auto flag = [&](bool& target, bool allowed) -> std::optional<CliUsageError> {
      if (!allowed) return NotHere(name);
      if (inl) return Error("option " + std::string(name) + " takes no value");
      target = true;
      return std::nullopt;
    };
    if (name == "--help") {
      opt.Command = CliCommand::Help;
      return std::nullopt;
    }
    auto style = [&](glyph::TFontStyle bit) -> std::optional<CliUsageError> {
      bool on = false;
      if (auto e = flag(on, glyphs)) return e;
      opt.Glyph.Font.SetStyle(bit, on);
      return std::nullopt;
    };
    if (name == "--bold") return style(glyph::fsBold);
    if (name == "--italic") return style(glyph::fsItalic);
    if (name == "--underline") return style(glyph::fsUnderline);
    if (name == "--preview") return flag(opt.Preview, render);
    if (name == "--one-byte") return flag(opt.OneByte, batch);

    const bool known = name == "--font" || name == "--size" || name == "--format" ||
                       name == "--bit-order" || name == "--direction" || name == "--dpi" ||
                       name == "--c-out" || name == "--asm-out" || name == "--input-encoding" ||
                       name == "--jobs" || name == "--png" || name == "--scale" ||
                       name == "--sheet" || name == "--shape-out";
    if (!known) return Error("unknown option \"" + Shown(name) + "\"");
    const bool layout = name == "--format" || name == "--bit-order" || name == "--direction";
    const bool allowed = name == "--png"         ? render || decode
                         : name == "--scale"     ? glyphs || decode
                         : name == "--sheet"     ? batch || table
                         : name == "--shape-out" ? decode
                         : layout                ? glyphs || decode
                                                 : glyphs;
    if (!allowed) return NotHere(name);
    const bool batchOnly = name == "--c-out" || name == "--asm-out" || name == "--input-encoding" ||
                           name == "--jobs";
    const bool tableToo = name == "--c-out" || name == "--asm-out" || name == "--jobs";
    if (batchOnly && !batch && !(table && tableToo)) return NotHere(name);
    auto v = Value(inl);
    if (!v) return Error("option " + std::string(name) + " needs a value");
    const std::string bad = "invalid value \"" + Shown(*v) + "\" for " + std::string(name);
    if (name == "--font") {
      if (v->empty()) return Error("option --font needs a font name");
      opt.FontName = std::string(*v);
    } else if (name == "--size") {
      auto n = ParseInt(*v);
      if (!n || *n < 1 || *n > 30) return Error(bad + " (1 to 30 points)");
      opt.Glyph.Font.Size = *n;
    } else if (name == "--format") {
      auto n = ParseChoice(*v, kFormatNames);
      if (!n) return Error(bad + " (0 to 4, 8x8, 8x16, 16x16, 16x32 or 32x32)");
      opt.Glyph.FormatIndex = *n;
    } else if (name == "--bit-order") {
      auto n = ParseChoice(*v, kBitOrderNames);
      if (!n) return Error(bad + " (0, 1, d7-d0 or d0-d7)");
      opt.Glyph.BitOrder = *n;
    } else if (name == "--direction") {
      auto n = ParseChoice(*v, kDirectionNames);
      if (!n) return Error(bad + " (0, 1, horizontal or vertical)");
      opt.Glyph.Direction = static_cast<std::uint8_t>(*n);
    } else if (name == "--dpi") {
      auto n = ParseInt(*v);
      if (!n || *n < 1 || *n > 1200) return Error(bad + " (1 to 1200)");
      opt.Dpi = *n;
    } else if (name == "--c-out") {
      if (v->empty()) return Error("option --c-out needs a file name");
      opt.CodeOut = std::string(*v);
    } else if (name == "--asm-out") {
      if (v->empty()) return Error("option --asm-out needs a file name");
      opt.AsmOut = std::string(*v);
    } else if (name == "--input-encoding") {
      const std::string l = Lower(*v);
      if (l == "utf8") opt.Encoding = glyph::InputEncoding::Utf8;
      else if (auto n = ParseChoice(l, kEncodingNames); n && !ParseInt(l))
        opt.Encoding = static_cast<glyph::InputEncoding>(*n);
      else
        return Error(bad + " (auto, utf-8 or gbk)");
    } else if (name == "--jobs") {
      auto n = ParseInt(*v);
      if (!n || *n < 1 || *n > kMaxJobs) return Error(bad + " (1 to 256)");
      opt.Jobs = *n;
    } else if (name == "--png" || name == "--sheet" || name == "--shape-out") {
      if (v->empty()) return Error("option " + std::string(name) + " needs a file name");
      (name == "--png" ? opt.PngOut : name == "--sheet" ? opt.SheetOut : opt.ShapeOut) = std::string(*v);
    } else if (name == "--scale") {
      auto n = ParseInt(*v);
      if (!n || *n < 1 || *n > kMaxScale) return Error(bad + " (1 to 64 pixels a dot)");
      opt.Scale = *n;
    }
    return std::nullopt;
  }

  // The options of a table's layout and outputs (table), and of reading one
  // slot back (decode); nullopt for any other name.
  std::optional<std::optional<CliUsageError>> TableOption(std::string_view name,
                                                          std::optional<std::string_view> inl) {
    const bool layout = name == "--charset" || name == "--zones" || name == "--range";
    const bool tableOnly = name == "--bin" || name == "--report" || name == "--h-out" ||
                           name == "--name" || name == "--comment-encoding";
    const bool decodeOnly = name == "--table" || name == "--char";
    if (!layout && !tableOnly && !decodeOnly) return std::nullopt;
    const bool decode = opt.Command == CliCommand::Decode;
    const bool table = opt.Command == CliCommand::Table;
    if ((tableOnly && !table) || (decodeOnly && !decode) || (layout && !table && !decode))
      return NotHere(name);
    auto v = Value(inl);
    if (!v) return Error("option " + std::string(name) + " needs a value");
    const std::string bad = "invalid value \"" + Shown(*v) + "\" for " + std::string(name);
    if (name == "--charset") {
      if (!glyph::ParseTableCharset(*v)) return Error(bad + " (gb2312, gbk or ascii)");
      opt.Charset = std::string(glyph::TableCharsetName(*glyph::ParseTableCharset(*v)));
    } else if (name == "--zones") {
      if (auto r = glyph::ParseZones(*v); auto* e = std::get_if<glyph::LayoutError>(&r))
        return Error(bad + " (" + e->Message + ")");
      opt.Zones = std::string(*v);
    } else if (name == "--range") {
      if (auto r = glyph::ParseRange(*v); auto* e = std::get_if<glyph::LayoutError>(&r))
        return Error(bad + " (" + e->Message + ")");
      opt.Range = std::string(*v);
    } else if (name == "--name") {
      if (const auto problem = glyph::TableNameProblem(*v))
        return Error("invalid value \"" + Shown(Shortened(*v, kShownNameLength)) + "\" for --name (" + *problem + ")");
      opt.TableName = std::string(*v);
    } else if (name == "--comment-encoding") {
      const std::string l = Lower(*v);
      if (l == "gbk") opt.Utf8Comments = false;
      else if (l == "utf-8" || l == "utf8") opt.Utf8Comments = true;
      else return Error(bad + " (gbk or utf-8)");
    } else if (name == "--char") {
      if (!IsOneCharacter(*v)) return Error(bad + " (one character)");
      opt.Char = std::string(*v);
    } else if (name == "--table") {
      if (v->empty()) return Error("option --table needs a file name");
      opt.TableIn = std::string(*v);
    } else {
      if (v->empty()) return Error("option " + std::string(name) + " needs a file name");
      (name == "--bin" ? opt.BinOut : name == "--h-out" ? opt.HeaderOut : opt.ReportOut) = std::string(*v);
    }
    return std::optional<CliUsageError>();
  }

  CliUsageError NotHere(std::string_view name) {
    std::string cmd = opt.Command == CliCommand::Render   ? "render"
                      : opt.Command == CliCommand::Batch  ? "batch"
                      : opt.Command == CliCommand::Decode ? "decode"
                      : opt.Command == CliCommand::Table  ? "table"
                                                          : "fonts";
    return Error("option " + std::string(name) + " does not apply to " + cmd);
  }

  // decode --table: the table's layout and the character, and no listing.
  std::optional<CliUsageError> DecodeTableError() {
    if (opt.TableIn.empty()) {
      if (!opt.Charset.empty() || !opt.Zones.empty() || !opt.Range.empty() || !opt.Char.empty())
        return Error("--charset, --zones, --range and --char need --table FILE.bin");
      return std::nullopt;
    }
    if (!opt.Input.empty()) return Error("decode --table takes no INPUT");
    if (opt.Charset.empty()) return Error("--table needs --charset gb2312, gbk or ascii");
    if (opt.Char.empty()) return Error("--table needs --char C");
    auto layout = glyph::MakeSlotLayout(*glyph::ParseTableCharset(opt.Charset), opt.Zones, opt.Range);
    if (auto* e = std::get_if<glyph::LayoutError>(&layout)) return Error(e->Message);
    if (opt.PngOut == opt.TableIn || opt.ShapeOut == opt.TableIn)
      return Error("an output names the table file");
    return std::nullopt;
  }

  // An empty INPUT is a mistake in a script, not a name for standard input.
  static constexpr const char* kEmptyInput = "INPUT is an empty file name (- reads standard input)";

  std::variant<CliOptions, CliUsageError> Finish() {
    if (opt.Command == CliCommand::Help) return opt;
    if (opt.Scale != 0 && opt.PngOut.empty() && opt.SheetOut.empty())
      return Error(opt.Command == CliCommand::Batch || opt.Command == CliCommand::Table
                       ? "--scale needs --sheet"
                       : "--scale needs --png");
    switch (opt.Command) {
      case CliCommand::Render:
        if (positional.size() != 1) return Error("render needs exactly one TEXT");
        if (positional[0].empty()) return Error("TEXT is empty: render needs one character");
        opt.Text = std::string(positional[0]);
        break;
      case CliCommand::Batch:
        if (positional.size() > 1) return Error("batch takes at most one INPUT");
        if (!positional.empty() && positional[0].empty()) return Error(kEmptyInput);
        if (!positional.empty()) opt.Input = std::string(positional[0]);
        if (opt.CodeOut.empty()) return Error("batch needs --c-out FILE");
        if (opt.AsmOut.empty()) return Error("batch needs --asm-out FILE");
        if (opt.CodeOut == opt.AsmOut) return Error("--c-out and --asm-out name the same file");
        if (opt.SheetOut == opt.CodeOut || opt.SheetOut == opt.AsmOut)
          return Error("--sheet names the same file as a listing");
        break;
      case CliCommand::Decode:
        if (positional.size() > 1) return Error("decode takes at most one INPUT");
        if (!positional.empty() && positional[0].empty()) return Error(kEmptyInput);
        if (!positional.empty()) opt.Input = std::string(positional[0]);
        if (!opt.ShapeOut.empty() && opt.ShapeOut == opt.PngOut)
          return Error("--shape-out and --png name the same file");
        if (auto e = DecodeTableError()) return *e;
        break;
      case CliCommand::Fonts:
        if (!positional.empty()) return Error("fonts takes no arguments");
        break;
      case CliCommand::Table: {
        if (!positional.empty()) return Error("table takes no arguments");
        if (opt.Charset.empty()) return Error("table needs --charset gb2312, gbk or ascii");
        auto layout = glyph::MakeSlotLayout(*glyph::ParseTableCharset(opt.Charset), opt.Zones, opt.Range);
        if (auto* e = std::get_if<glyph::LayoutError>(&layout)) return Error(e->Message);
        if (opt.BinOut.empty() && opt.CodeOut.empty() && opt.AsmOut.empty() && opt.ReportOut.empty() &&
            opt.SheetOut.empty() && opt.HeaderOut.empty())
          return Error("table needs at least one of --bin, --c-out, --h-out, --asm-out, --report and --sheet");
        const std::string* outs[] = {&opt.BinOut,    &opt.CodeOut,  &opt.AsmOut,
                                     &opt.ReportOut, &opt.SheetOut, &opt.HeaderOut};
        constexpr std::size_t kOuts = std::size(outs);
        for (std::size_t i = 0; i < kOuts; ++i)
          for (std::size_t j = i + 1; j < kOuts; ++j)
            if (!outs[i]->empty() && *outs[i] == *outs[j]) return Error("two outputs name the same file");
        break;
      }
      default: break;
    }
    return opt;
  }
};

}  // namespace

std::variant<CliOptions, CliUsageError> ParseCliArgs(std::span<const std::string_view> args) {
  try {
    Parser p;
    p.args = args;
    return p.Run();
  } catch (const std::exception&) {  // only an allocation can fail here
    return CliUsageError{"out of memory while reading the arguments"};
  }
}

std::string_view UsageText() {
  return R"(Usage:
  pixanto-cli render [OPTIONS] [--preview] [--png FILE [--scale N]] TEXT
  pixanto-cli batch [OPTIONS] [--one-byte] --c-out FILE --asm-out FILE [INPUT]
                    [--input-encoding E] [--sheet FILE.png [--scale N]]
  pixanto-cli decode [--format F] [--direction D] [--bit-order B]
                     [--shape-out FILE.shp] [--png FILE [--scale N]] [INPUT]
  pixanto-cli decode --table FILE.bin --charset gb2312|gbk|ascii
                     [--zones A-B | --range LO-HI] --char C
                     [--format F] [--direction D] [--bit-order B]
                     [--shape-out FILE.shp] [--png FILE [--scale N]]
  pixanto-cli shape [--direction D] FILE.shp
  pixanto-cli table [OPTIONS] --charset gb2312|gbk|ascii
                    [--zones A-B | --range LO-HI]
                    [--bin FILE] [--c-out FILE] [--h-out FILE] [--asm-out FILE]
                    [--report FILE] [--name NAME] [--comment-encoding gbk|utf-8]
                    [--sheet FILE.png [--scale N]]
  pixanto-cli fonts
  pixanto-cli --help | --version
  pixanto-cli COMMAND --help      that command's usage and options
  pixanto-cli help COMMAND        the same

render   prints the C line and the assembler lines of one character
         (TEXT: 1 or 2 GBK bytes, given in UTF-8); --preview also prints
         the dot grid to standard error, --png a picture of it.
batch    converts every character of INPUT (a file, or standard input when
         absent or "-") into the two listing files; two-byte pieces unless
         --one-byte; --sheet also a picture of every glyph.
decode   reads a listing (C pane or batch entries, assembler DB lines, a
         table's C file, any C or assembler initialiser or a bare list of
         values) from INPUT or standard input and prints every glyph's
         dots, "#" lit; --shape-out saves the first glyph as a shape file,
         --png a picture of the glyph (a sheet when there are several).
         With --table it reads the slot of character C from a binary
         table laid out by --charset, --zones and --range as table lays
         it out; the file must be exactly slots x bytes a glyph long.
shape    prints the listing panes of a shape file.
table    renders a whole character set into a font table, one slot of the
         format's bytes a code: gb2312 zones A-B (default 1-87, 94 slots a
         zone), gbk (23940 slots, trail 0x7F skipped) or the one-byte codes
         LO-HI (default 0x20-0x7E); --bin the bare slots, --c-out a C array
         with #defines and a slot macro, --h-out its header (the #defines
         and the extern declaration), --asm-out DB lines, --report the
         coverage report (tab-separated, UTF-8), --sheet a picture of
         every slot; a short report goes to standard error. Comments are
         GBK unless --comment-encoding utf-8.
fonts    lists the installed font families; the first is the default.

Options:
  --font NAME            font family (default: the first of "fonts")
  --size PT              size in points, 1 to 30 (default 11)
  --bold, --italic, --underline
  --format F             0..4 or 8x8, 8x16, 16x16, 16x32, 32x32 (default 2)
  --bit-order B          0, 1, d7-d0 or d0-d7 (default 1)
  --direction D          0, 1, horizontal or vertical (default 1)
  --dpi N                pixels per inch, 1 to 1200 (default 96)
  --input-encoding E     auto, utf-8 or gbk (batch; default auto)
  --jobs N               worker threads, 1 to 256 (batch, table; default: one
                         per core); the files are the same for any N
  --charset C            table, decode --table: gb2312, gbk or ascii
  --zones A-B            gb2312 zones, 1 <= A <= B <= 94 (default 1-87)
  --range LO-HI          ascii codes, 0 <= LO <= HI <= 0xFF, decimal or 0x hex
                         (default 0x20-0x7E)
  --bin FILE, --h-out FILE, --report FILE, --comment-encoding gbk|utf-8
                         table, see above
  --name NAME            the C array's name (table; default font_table)
  --png FILE             render, decode: a PNG picture of the glyph, lit dots
                         dark on white (decode: several glyphs make a sheet)
  --sheet FILE.png       batch, table: one picture of every glyph, in rows
  --scale N              pixels a dot, 1 to 64 (default 8; sheets 2)
  --shape-out FILE.shp   decode: the first glyph as a shape file
  --table FILE.bin       decode: a binary font table (with --charset, --zones,
                         --range and --char C, the character whose slot to read)
  --                     ends the options
Values follow their option as the next argument or after "="; names of
values are compared without case.

Sheets: a table's row is a run of codes that differ only in their last
byte: 94 slots a row for gb2312 (a zone a row), 190 for gbk (a lead byte a
row), 16 for ascii (0x20-0x2F, 0x30-0x3F, ... from the first code). Sheets
of batch and decode runs have 32 glyphs a row (fewer when there are fewer).

Exit status: 0 success, 1 a file, a character the GBK code page cannot
hold, a listing that does not decode, a table file of the wrong size, a
character not in the table or a failed write to standard output, 2 a usage
error (also an unknown --font, a TEXT of more than one character, two
outputs that are the same file, an output that is the input), 128 + N on
signal N (INT, TERM, HUP; temporary files are removed). Every file written
is replaced whole or left as it was; see "man pixanto-cli".
)";
}

}  // namespace pixanto_cli
