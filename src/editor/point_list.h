#pragma once
// Ownership helpers for singly linked lists of PointNodeType.
#include <memory>

#include "editor/MyClass.h"

namespace glyph {

// Frees the nodes one by one: a chain of unique_ptr destructors would recurse
// once per node.
inline void FreePointList(std::unique_ptr<PointNodeType>& head) noexcept {
  while (head) head = std::move(head->Next);
}

}  // namespace glyph
