#pragma once
// 8-bit grey PNG files made row by row, so a large picture never needs its
// pixels in memory at once.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace glyph {

// Thrown for a picture that cannot be made (too large, or libpng failing).
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxPictureSide = 1 << 15;

// Receives the PNG file's bytes as they are made, in pieces.
using PngSink = std::function<void(std::string_view bytes)>;

// Throws PictureError unless 1 <= width, height <= kMaxPictureSide.
void CheckPictureSize(long long width, long long height);

// A PNG picture written one row at a time, top row first. An exception
// from the sink stops the picture and reaches the caller of Row or Finish.
class PngRowWriter {
 public:
  // Writes the header. Throws PictureError.
  PngRowWriter(int width, int height, PngSink sink);
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  int Width() const { return width_; }
  // Exactly Width() grey values.
  void Row(std::span<const std::uint8_t> row);
  // After the last row: the end of the file.
  void Finish();

 private:
  [[noreturn]] void Fail(const char* what);

  struct Png;  // libpng's structures and its write callback
  std::unique_ptr<Png> png_;
  PngSink sink_;
  std::exception_ptr sinkError_;
  int width_ = 0, height_ = 0, rows_ = 0;
  bool failed_ = false;
};

// fillRow(y, row) fills one row of `width` grey values, top row first.
using RowFiller = std::function<void(int y, std::span<std::uint8_t> row)>;

// The PNG file's bytes. Throws PictureError.
std::string EncodeGreyPng(int width, int height, const RowFiller& fillRow);

// Writes the bytes through the file layer's replacing write: the file is the
// new picture or stays as it was. Throws EInOutError.
void WritePngFile(const std::string& path, const std::string& pngBytes);

}  // namespace glyph
