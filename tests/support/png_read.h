#pragma once
// A PNG read back with libpng's own reader, as grey pixels, for tests of
// the pictures the program writes.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct GreyPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Grey;
  std::uint8_t At(int x, int y) const { return Grey[static_cast<std::size_t>(y) * Width + x]; }
};

// An unreadable picture is a test failure and gives an empty picture.
inline GreyPicture ReadPng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  GreyPicture p;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << image.message;
    return p;
  }
  image.format = PNG_FORMAT_GRAY;
  p.Width = static_cast<int>(image.width);
  p.Height = static_cast<int>(image.height);
  p.Grey.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, p.Grey.data(), 0, nullptr)) << image.message;
  return p;
}
