#include "decode_command.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli_messages.h"
#include "cli_outputs.h"
#include "editor/MyClass.h"
#include "glyph/core/decoder.h"
#include "glyph/decode/listing_reader.h"
#include "glyph/decode/table_slot.h"
#include "glyph/io/file_layer.h"
#include "glyph/picture/glyph_picture.h"
#include "glyph/text/codepage.h"

namespace pixanto_cli {

namespace {

// The largest listing read: five times a whole GBK table's C file at 32 x 32,
// so that endless input (/dev/zero) ends with a message, not with all memory.
constexpr std::size_t kMaxListingBytes = std::size_t{64} << 20;

std::string TooLargeText(const std::string& name) {
  return name + ": a listing of more than " + std::to_string(kMaxListingBytes >> 20) + " MB is not read";
}

// The listing text, from the file or standard input; nothing after an error.
std::optional<std::string> ReadInput(const CliOptions& opt, std::string& name) {
  if (!opt.Input.empty() && opt.Input != "-") {
    name = opt.Input;
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(opt.Input, ec); !ec && size > kMaxListingBytes) {
      PrintError(TooLargeText(name));
      return std::nullopt;
    }
    try {
      return glyph::ReadWholeFile(opt.Input);
    } catch (const std::exception& e) {
      PrintError(e.what());
      return std::nullopt;
    }
  }
  name = "standard input";
  std::string text;
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    if (text.size() + n > kMaxListingBytes) {
      PrintError(TooLargeText(name));
      return std::nullopt;
    }
    text.append(buffer, n);
  }
  if (std::ferror(stdin)) {
    PrintError("cannot read standard input");
    return std::nullopt;
  }
  return text;
}

// Comments of the batch and table listings are GBK; the terminal reads UTF-8.
std::string Shown(const std::string& comment) {
  const std::string text = glyph::IsValidUtf8(comment) ? comment : glyph::GbkToUtf8(comment);
  std::string out;
  for (unsigned char c : text) out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  return out;
}

// The outputs' numbers in the set OpenDecodeOutputs makes.
enum : std::size_t { kShapeOut, kPngOut };

// A shape file's bytes holding the glyph.
std::string ShapeBytes(const CliOptions& opt, const glyph::DotGridType& grid) {
  glyph::Bitmap view(glyph::kViewWidth, glyph::kViewHeight);
  glyph::Bitmap palette(glyph::kPaletteWidth, glyph::kPaletteHeight);
  glyph::TStringLines code, assembler;
  std::int32_t formatIndex = opt.FormatIndex;
  glyph::TMyDraw draw(view, palette, code, assembler, formatIndex);
  draw.Direction = static_cast<std::uint8_t>(opt.Direction);
  draw.BitOrder = opt.BitOrder;
  draw.SetFormat(formatIndex);
  draw.Grid = grid;
  return draw.ShapeRecord();
}

// Writes the picture and the shape file made by `png` and `shape`, then
// commits both; false after printing the failure.
template <typename Png, typename Shape>
bool WriteOutputs(const CliOptions& opt, glyph::OutputSet& outputs, Png&& png, Shape&& shape) {
  std::string failing;
  try {
    if (outputs.Has(kPngOut)) {
      failing = opt.PngOut;
      outputs.Sink(kPngOut).Write(png());
    }
    if (outputs.Has(kShapeOut)) {
      failing = opt.ShapeOut;
      outputs.Sink(kShapeOut).Write(shape());
    }
  } catch (const glyph::OutputError& e) {
    PrintOutputError(e);
    return false;
  } catch (const std::exception& e) {
    PrintError(failing + ": " + e.what());
    return false;
  }
  return CommitOutputs(outputs);
}

// --png and --shape-out of one glyph; false after printing the failure.
bool WriteGlyphOutputs(const CliOptions& opt, glyph::OutputSet& outputs, const glyph::DotGridType& grid) {
  const glyph::FormatSize size = glyph::FormatFromIndex(opt.FormatIndex);
  return WriteOutputs(
      opt, outputs,
      [&] {
        return glyph::GlyphPng(grid, size.Columns, size.Rows, opt.Scale ? opt.Scale : glyph::kDefaultGlyphScale);
      },
      [&] { return ShapeBytes(opt, grid); });
}

std::string CodeText(std::string_view gbk) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : gbk) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

// The outputs against each other and against what is read, compared as
// files, then each checked, so that neither is replaced when the other would
// be refused; the exit status after printing the problem, or nothing.
std::optional<int> OpenDecodeOutputs(const CliOptions& opt, glyph::OutputSet& outputs) {
  outputs.Add("--shape-out", opt.ShapeOut);
  outputs.Add("--png", opt.PngOut);
  const bool table = !opt.TableIn.empty();
  const bool named = table || (!opt.Input.empty() && opt.Input != "-");
  // A missing input has a key without an inode; it fails when it is read.
  outputs.AddRead(table ? "the table file" : "the input file",
                  named ? glyph::KeyOf(table ? opt.TableIn : opt.Input) : glyph::KeyOfDescriptor(STDIN_FILENO));
  outputs.StdoutTaken("the dots");
  return OpenOutputs(outputs);
}

// One slot of a binary table: its header line and its dots.
int RunDecodeTable(const CliOptions& opt, glyph::OutputSet& outputs) {
  const glyph::GbkResult gbk = glyph::Utf8ToGbk(opt.Char);
  if (!gbk.ok()) {
    PrintError(UnencodableText(*gbk.Error, 0));
    return kExitFailure;
  }
  const auto parsed = glyph::MakeSlotLayout(*glyph::ParseTableCharset(opt.Charset), opt.Zones, opt.Range);
  const glyph::SlotLayout layout = std::get<glyph::SlotLayout>(parsed);  // checked by the parser
  const std::string code = CodeText(gbk.Bytes);
  const auto slot = glyph::SlotOfCharacter(layout, gbk.Bytes);
  if (!slot) {
    PrintError("\"" + opt.Char + "\" (" + code + ") is not in " + glyph::DescribeTable(layout));
    return kExitFailure;
  }
  const glyph::FormatSize size = glyph::FormatFromIndex(opt.FormatIndex);
  std::vector<std::uint8_t> bytes;
  try {
    bytes = glyph::ReadTableSlot(opt.TableIn, layout, size.Columns * size.Rows / 8, *slot);
  } catch (const std::exception& e) {
    PrintError(opt.TableIn + ": " + e.what());
    return kExitFailure;
  }
  const glyph::DotGridType grid =
      glyph::DecodeGlyph(bytes, size.Columns, size.Rows, opt.Direction, opt.BitOrder, glyph::kRed);
  if (!WriteGlyphOutputs(opt, outputs, grid)) return kExitFailure;
  std::string out = "slot " + std::to_string(*slot) + ", code " + code + ": " + Shown(opt.Char) + "\n";
  out += glyph::DotsText(grid, size.Columns, size.Rows);
  return WriteStdout(out) ? kExitOk : kExitFailure;
}

}  // namespace

int RunDecodeCommand(const CliOptions& opt) {
  glyph::OutputSet outputs;
  if (const auto problem = OpenDecodeOutputs(opt, outputs)) return *problem;
  if (!opt.TableIn.empty()) return RunDecodeTable(opt, outputs);
  std::string name;
  const auto text = ReadInput(opt, name);
  if (!text) return kExitFailure;
  const glyph::FormatSize size = glyph::FormatFromIndex(opt.FormatIndex);
  const int count = size.Columns * size.Rows / 8;
  const glyph::ListingRead read = glyph::ReadListing(*text, count);
  if (read.Error) {
    PrintError(name + ": " + glyph::DescribeListingError(*read.Error));
    return kExitFailure;
  }

  std::string out;
  std::size_t number = 0;
  std::optional<glyph::DotGridType> first;
  for (const glyph::ListingGlyph& g : read.Glyphs) {
    const glyph::DotGridType grid = glyph::DecodeGlyph(g.Bytes, size.Columns, size.Rows,
                                                       opt.Direction, opt.BitOrder, glyph::kRed);
    if (!first) first = grid;
    if (number > 0) out += '\n';
    out += "glyph " + std::to_string(++number) + ", line " + std::to_string(g.Line);
    if (!g.Comment.empty()) out += ": " + Shown(g.Comment);
    out += '\n';
    out += glyph::DotsText(grid, size.Columns, size.Rows);
  }
  if (read.Glyphs.size() == 1) {
    if (!WriteGlyphOutputs(opt, outputs, *first)) return kExitFailure;
    return WriteStdout(out) ? kExitOk : kExitFailure;
  }
  // Several glyphs: the picture is a sheet of them all, the shape file the first.
  const bool written = WriteOutputs(
      opt, outputs,
      [&] {
        std::vector<std::vector<std::uint8_t>> glyphs;
        glyphs.reserve(read.Glyphs.size());
        for (const glyph::ListingGlyph& g : read.Glyphs) glyphs.push_back(g.Bytes);
        const glyph::SheetLayout layout{opt.FormatIndex, opt.Direction, opt.BitOrder,
                                        glyph::SheetRowLength(glyphs.size()),
                                        opt.Scale ? opt.Scale : glyph::kDefaultSheetScale};
        return glyph::SheetPng(glyphs, layout);
      },
      [&] { return ShapeBytes(opt, *first); });
  if (!written) return kExitFailure;
  return WriteStdout(out) ? kExitOk : kExitFailure;
}

}  // namespace pixanto_cli
