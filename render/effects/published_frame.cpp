#include "render/effects/published_frame.h"

#include <algorithm>

#include "core/prefs.h"
#include "render/effects/display_strip.h"
#include "render/effects/downsample.h"

namespace render {

std::shared_ptr<const PublishedFrame> MakePublishedFrame(const core::Prefs& prefs, int32_t viewMode,
                                                         const core::LayerBitmap& workStrip,
                                                         uint64_t generation, int32_t threads,
                                                         const std::function<bool()>& stop) {
  if (workStrip.Empty() || workStrip.width != prefs.WorkStripWidth ||
      workStrip.height != prefs.WorkStripHeight)
    return nullptr;
  auto frame = std::make_shared<PublishedFrame>();
  const int32_t f = 1 << std::clamp(prefs.OverSampling, 0, 2);
  frame->pixels = DownsampleRect(workStrip, 0, 0, workStrip.width, workStrip.height, f, threads, stop);
  if (frame->pixels.Empty()) return nullptr;
  WriteDisplayStrip(frame->pixels.pixels.data(), frame->pixels.pixels.data(), frame->pixels.pixels.size());
  frame->frameWidth = prefs.WorkFrameWidth / f;
  frame->frameHeight = prefs.WorkFrameHeight / f;
  frame->horizontal = prefs.WorkStripWidth != prefs.WorkFrameWidth;
  if (frame->horizontal) {
    frame->frames = frame->frameWidth > 0 ? frame->pixels.width / frame->frameWidth : 0;
  } else {
    frame->frames = frame->frameHeight > 0 ? frame->pixels.height / frame->frameHeight : 0;
  }
  frame->viewMode = viewMode;
  frame->generation = generation;
  return frame;
}

}  // namespace render
