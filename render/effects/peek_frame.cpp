#include "render/effects/peek_frame.h"

#include <algorithm>

#include "core/document.h"
#include "render/effects/display_strip.h"
#include "render/effects/downsample.h"
#include "render/effects/frame_geometry.h"

namespace render {

std::shared_ptr<const PublishedFrame> PeekFrameOf(const core::Document& doc, const core::LayerBitmap& strip,
                                                  int32_t frame, uint64_t generation,
                                                  const std::function<bool()>& stop) {
  const core::Prefs& p = doc.prefs;
  const int32_t fw = p.WorkFrameWidth, fh = p.WorkFrameHeight;
  if (frame < 0 || frame >= p.FrameCount || fw <= 0 || fh <= 0 || strip.Empty()) return nullptr;
  const FrameOrigin o = FrameOriginOf(p, frame);
  if (o.x < 0 || o.y < 0 || o.x + fw > strip.width || o.y + fh > strip.height) return nullptr;
  auto out = std::make_shared<PublishedFrame>();
  const int32_t f = 1 << std::clamp(p.OverSampling, 0, 2);
  out->pixels = DownsampleRect(strip, o.x, o.y, fw, fh, f, 1, stop);
  if (out->pixels.Empty()) return nullptr;
  WriteDisplayStrip(out->pixels.pixels.data(), out->pixels.pixels.data(), out->pixels.pixels.size());
  out->frameWidth = out->pixels.width;
  out->frameHeight = out->pixels.height;
  out->frames = 1;
  out->horizontal = p.AlignHorizontal == 1;
  out->firstFrame = frame;
  out->sequenceFrames = p.FrameCount;
  out->viewMode = doc.viewMode;
  out->generation = generation;
  out->peek = true;
  return out;
}

}  // namespace render
