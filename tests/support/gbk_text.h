#pragma once
// GBK bytes of a UTF-8 literal, for tests that feed the converters.
#include <gtest/gtest.h>

#include <string>

#include "glyph/text/codepage.h"

namespace testsupport {

// The literal must be writable in GBK; a test that passes one that is not fails.
inline std::string Gbk(const char* utf8) {
  glyph::GbkResult r = glyph::Utf8ToGbk(utf8);
  EXPECT_TRUE(r.ok()) << utf8;
  return r.Bytes;
}

}  // namespace testsupport
