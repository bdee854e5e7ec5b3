#pragma once
// Bytes written as a list of numbers, for the expectations of the tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testsupport {

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<std::uint8_t> out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

}  // namespace testsupport
