#include "glyph/picture/png_writer.h"

#include <png.h>

#include <new>
#include <utility>
#include <vector>

#include "glyph/io/file_layer.h"

namespace glyph {

struct PngRowWriter::Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Png() { png_destroy_write_struct(&png, info ? &info : nullptr); }

  // libpng's write callback. An exception may not cross libpng's C frames:
  // it is kept and libpng is told to give up once the handler has ended.
  static void Write(png_structp p, png_bytep data, png_size_t length) {
    auto* w = static_cast<PngRowWriter*>(png_get_io_ptr(p));
    bool ok = true;
    try {
      w->sink_(std::string_view(reinterpret_cast<const char*>(data), length));
    } catch (...) {
      w->sinkError_ = std::current_exception();
      ok = false;
    }
    if (!ok) png_error(p, "the picture's output failed");
  }
  static void Flush(png_structp) {}
  // libpng's own handlers would print to standard error; the caller reports.
  [[noreturn]] static void Error(png_structp p, png_const_charp) { png_longjmp(p, 1); }
  static void Warning(png_structp, png_const_charp) {}
};

namespace {

// Each call into libpng sits in a function of its own with nothing to
// destroy, so libpng's longjmp on an error skips no destructor.
bool StartPng(png_structp png, png_infop info, void* io, png_rw_ptr write, png_flush_ptr flush,
              int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, io, write, flush);
  // Sheets of whole tables are large and mostly paper: fast deflate costs
  // little in size and a third of the time.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  return true;
}

bool WritePngRow(png_structp png, const std::uint8_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}

bool EndPng(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

}  // namespace

void CheckPictureSize(long long width, long long height) {
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
    throw PictureError("the picture would be " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels (1 to " +
                       std::to_string(kMaxPictureSide) + " a side)");
}

PngRowWriter::PngRowWriter(int width, int height, PngSink sink)
    : png_(std::make_unique<Png>()), sink_(std::move(sink)), width_(width), height_(height) {
  CheckPictureSize(width, height);
  png_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &Png::Error, &Png::Warning);
  if (png_->png) png_->info = png_create_info_struct(png_->png);
  if (!png_->png || !png_->info) throw PictureError("cannot start the PNG writer");
  if (!StartPng(png_->png, png_->info, this, &Png::Write, &Png::Flush, width, height))
    Fail("cannot make the PNG picture");
}

PngRowWriter::~PngRowWriter() = default;

void PngRowWriter::Fail(const char* what) {
  failed_ = true;
  if (sinkError_) std::rethrow_exception(std::exchange(sinkError_, nullptr));
  throw PictureError(what);
}

void PngRowWriter::Row(std::span<const std::uint8_t> row) {
  if (failed_) throw PictureError("the picture has already failed");
  if (static_cast<int>(row.size()) != width_ || rows_ >= height_)
    throw PictureError("a picture row that does not fit the picture");
  if (!WritePngRow(png_->png, row.data())) Fail("cannot make the PNG picture");
  ++rows_;
}

void PngRowWriter::Finish() {
  if (failed_) throw PictureError("the picture has already failed");
  if (rows_ != height_)
    throw PictureError("the picture got " + std::to_string(rows_) + " of its " +
                       std::to_string(height_) + " rows");
  if (!EndPng(png_->png, png_->info)) Fail("cannot make the PNG picture");
}

std::string EncodeGreyPng(int width, int height, const RowFiller& fillRow) {
  CheckPictureSize(width, height);
  try {
    std::string out;
    PngRowWriter writer(width, height, [&out](std::string_view bytes) { out.append(bytes); });
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width), 0xFF);
    for (int y = 0; y < height; ++y) {
      fillRow(y, std::span<std::uint8_t>(row));
      writer.Row(row);
    }
    writer.Finish();
    return out;
  } catch (const std::bad_alloc&) {
    throw PictureError("out of memory while making the picture");
  }
}

void WritePngFile(const std::string& path, const std::string& pngBytes) {
  WriteFileReplacing(path, pngBytes);
}

}  // namespace glyph
