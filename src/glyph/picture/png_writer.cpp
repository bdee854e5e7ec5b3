#include "glyph/picture/png_writer.h"

#include <png.h>

#include <memory>
#include <vector>

#include "glyph/io/file_layer.h"

namespace glyph {

namespace {

struct Output {
  std::string bytes;
  bool failed = false;
};

void WriteToOutput(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  try {
    out->bytes.append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    out->failed = true;
    png_error(png, "out of memory");
  }
}

void FlushOutput(png_structp) {}

struct WriteStruct {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteStruct() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Everything that longjmp could skip is owned by the caller; returns false
// when libpng gave up.
bool WriteRows(WriteStruct& ws, Output& out, int width, int height, const RowFiller& fillRow,
               std::vector<std::uint8_t>& row) {
  if (setjmp(png_jmpbuf(ws.png))) return false;
  png_set_write_fn(ws.png, &out, WriteToOutput, FlushOutput);
  png_set_IHDR(ws.png, ws.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(ws.png, ws.info);
  for (int y = 0; y < height; ++y) {
    fillRow(y, std::span<std::uint8_t>(row));
    png_write_row(ws.png, row.data());
  }
  png_write_end(ws.png, ws.info);
  return true;
}

}  // namespace

std::string EncodeGreyPng(int width, int height, const RowFiller& fillRow) {
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
    throw PictureError("the picture would be " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels (1 to " +
                       std::to_string(kMaxPictureSide) + " a side)");
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width), 0xFF);
  Output out;
  WriteStruct ws;
  ws.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (ws.png) ws.info = png_create_info_struct(ws.png);
  if (!ws.png || !ws.info) throw PictureError("cannot start the PNG writer");
  if (!WriteRows(ws, out, width, height, fillRow, row))
    throw PictureError(out.failed ? "out of memory while making the picture"
                                  : "cannot make the PNG picture");
  return std::move(out.bytes);
}

void WritePngFile(const std::string& path, const std::string& pngBytes) {
  WriteFileReplacing(path, pngBytes);
}

}  // namespace glyph
