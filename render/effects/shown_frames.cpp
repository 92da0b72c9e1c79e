#include "render/effects/shown_frames.h"

#include <algorithm>
#include <cstring>

#include "core/document.h"
#include "render/effects/band_export.h"
#include "render/effects/display_strip.h"
#include "render/effects/frame_geometry.h"

namespace render {

std::shared_ptr<const PublishedFrame> RenderShownFrames(core::Document& doc, int32_t first, int32_t count,
                                                        uint64_t generation, const RenderSettings& settings) {
  const core::Prefs& p = doc.prefs;
  const int32_t total = std::max(p.FrameCount, 0);
  auto out = std::make_shared<PublishedFrame>();
  out->viewMode = doc.viewMode;
  out->generation = generation;
  out->sequenceFrames = total;
  const int32_t w = p.OutputSizeX(), h = p.OutputSizeY();
  if (total == 0 || w <= 0 || h <= 0) return out;
  first = std::clamp(first, 0, total - 1);
  count = std::clamp(count, 1, std::min(kMaxShownFrames, total - first));
  out->firstFrame = first;
  out->frames = count;
  out->frameWidth = w;
  out->frameHeight = h;
  out->horizontal = p.AlignHorizontal == 1;
  if (!out->pixels.Allocate(out->horizontal ? w * count : w, out->horizontal ? h : h * count))
    throw std::bad_alloc();
  const ExportWorkers workers = PlanExportWorkers(p, doc.LayerCount(), true, ResolveThreadCount(settings));
  for (int32_t i = 0; i < count; ++i) {
    const core::LayerBitmap frame =
        RenderInBands(doc, false, first + i, settings, workers.workers, workers.reuseBytes);
    if (settings.stop && settings.stop()) return nullptr;
    if (frame.width != w || frame.height != h) continue;  // nothing drawn: stays transparent
    uint32_t* to =
        out->pixels.pixels.data() + (out->horizontal ? int64_t{i} * w : int64_t{i} * h * out->pixels.width);
    for (int32_t y = 0; y < h; ++y)
      WriteDisplayStrip(to + int64_t{y} * out->pixels.width, frame.pixels.data() + int64_t{y} * w, size_t(w));
  }
  return out;
}

}  // namespace render
