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

// Checks the geometry of prefs (derived sizes already computed) for layerCount layers,
// each with its strip (the strip pass) or without (the editor's projection).
BudgetCheck CheckRenderBudget(const core::Prefs& prefs, int layerCount, bool layerStrips = true);

// The message shown when a design is refused (empty for kOk).
QString BudgetMessage(BudgetCheck check, const core::Prefs& prefs, int layerCount, bool layerStrips = true);

// What an export that renders in bands of frames holds (see band_export.h), in bytes: the
// output at output size (all frames, or the one frame asked for) and room for its encoded
// file, the layers' source rasters, and for each worker thread its working set of
// oversampled frames (the composition, one layer's frame, the per-frame raster of Image
// and Text layers and the effect chain's four buffers). Frames that several frames share
// are kept besides, in what the limit leaves (at most kExportReuseLimit).
struct ExportNeeds {
  uint64_t largest = 0;    // the largest single buffer
  uint64_t fixed = 0;      // output, its file and the sources
  uint64_t perWorker = 0;  // one worker's working set
};
ExportNeeds ComputeExportNeeds(const core::Prefs& prefs, int layerCount, bool oneFrame);

// Frames kept for reuse take at most this many bytes.
constexpr uint64_t kExportReuseLimit = uint64_t{256} << 20;

// Whether an export in bands fits kRenderMemoryLimit with one worker.
BudgetCheck CheckExportBudget(const core::Prefs& prefs, int layerCount, bool oneFrame = false);

// How many of `threads` workers an export in bands may run within the limit (at least 1),
// and the bytes then left for frames kept for reuse.
struct ExportWorkers {
  int32_t workers = 1;
  uint64_t reuseBytes = 0;
};
ExportWorkers PlanExportWorkers(const core::Prefs& prefs, int layerCount, bool oneFrame, int32_t threads);

// The message shown when an export is refused (empty for kOk).
QString ExportBudgetMessage(BudgetCheck check, const core::Prefs& prefs, int layerCount,
                            bool oneFrame = false);

}  // namespace render
