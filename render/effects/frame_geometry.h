#pragma once
// Frame geometry of the working (oversampled) strip and the memory that a design's render
// buffers need.
#include <QString>
#include <cstdint>

namespace core {
class Document;
struct Prefs;
}  // namespace core

namespace render {

// Recomputes FrameCount, the output strip and the oversampled frame and strip sizes of
// the document's Prefs for its view mode and current style. Fields whose value does not
// change are not written.
void ComputeRenderSizes(core::Document& doc);

// Top-left corner of frame i inside a working strip: (i * WorkFrameWidth, 0) for a
// horizontal strip, (0, i * WorkFrameHeight) otherwise.
struct FrameOrigin {
  int32_t x = 0;
  int32_t y = 0;
};
FrameOrigin FrameOriginOf(const core::Prefs& prefs, int32_t frame);

// Offset in pixels of frame i's top-left pixel inside a working strip buffer.
int64_t FrameOffset(const core::Prefs& prefs, int32_t frame);

// Every render buffer together (the strips of all layers, the output strip and its
// display copy, the layers' source rasters and the effect chain's four working buffers)
// may take at most this many bytes; a larger design is refused before anything is
// allocated.
constexpr uint64_t kRenderMemoryLimit = uint64_t{4} << 30;
// No single buffer may need a byte size that does not fit in 32 bits.
constexpr uint64_t kMaxBufferBytes = UINT32_MAX;

// Byte size of a w x h buffer of 32-bit pixels; 0 when either side is not positive (such
// buffers are never allocated).
uint64_t BufferBytes(int64_t w, int64_t h);

enum class BudgetCheck { kOk, kBufferTooLarge, kTotalTooLarge };

// Checks the geometry of prefs (derived sizes already computed) for layerCount layers.
BudgetCheck CheckRenderBudget(const core::Prefs& prefs, int layerCount);

// The message shown when a design is refused (empty for kOk).
QString BudgetMessage(BudgetCheck check, const core::Prefs& prefs, int layerCount);

}  // namespace render
