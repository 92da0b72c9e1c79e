#pragma once
// Test support: how many undo steps the ring took since it stood at `since`
// (UndoRing::current() then), counted around the ring.
#include "core/undo_ring.h"

namespace test_support {

inline int UndoStepsSince(const core::UndoRing& ring, int since) {
  return (ring.current() - since + core::kUndoSlots) % core::kUndoSlots;
}

}  // namespace test_support
