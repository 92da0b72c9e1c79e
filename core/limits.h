#pragma once
// Fixed capacities of the document model.
#include <cstdint>

namespace core {

constexpr int kMaxLayers = 99;    // layers in a design (not 100)
constexpr int kMaxStyles = 32;    // styles in a StyleSet
constexpr int kCurveCount = 5;    // curve 0 = "Linear", 1..4 = user curves
constexpr int kPaletteSize = 24;  // colour registers
constexpr int kUndoSlots = 16;    // states in the undo ring

// Text capacities in UTF-16 units, counting the terminator of the stored form, so a
// field holds at most capacity - 1 characters (see CutToCapacity in layer.h).
constexpr int kLayerNameCapacity = 32;
constexpr int kFontNameCapacity = 64;
constexpr int kPathCapacity = 260;
constexpr int kStyleNameCapacity = 64;
constexpr int kPrimTextCapacity = 32768;
constexpr int kPrimShapeCapacity = 32768;

// TestPos runs 0..kTestPosRange.
constexpr int kTestPosRange = 10000;

}  // namespace core
