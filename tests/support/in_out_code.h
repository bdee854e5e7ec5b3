#pragma once
// The file layer's error code of an action, for tests of what it throws.
#include <gtest/gtest.h>

#include "glyph/io/file_error.h"

namespace testsupport {

// The EInOutError code `action` throws, checking its text; 0 when nothing
// is thrown.
int InOutCode(auto&& action) {
  try {
    action();
  } catch (const glyph::EInOutError& e) {
    EXPECT_EQ(e.what(), glyph::InOutErrorText(e.Code));
    return e.Code;
  }
  return 0;
}

}  // namespace testsupport
