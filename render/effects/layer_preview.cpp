#include "render/effects/layer_preview.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "core/document.h"
#include "core/render_lock.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/layer_frame.h"

namespace render {

LayerPreviewPanes RenderLayerPreview(const core::Prefs& prefs, core::Layer& layer) {
  LayerPreviewPanes panes;
  const int32_t w = prefs.WorkFrameWidth;
  const int32_t h = prefs.WorkFrameHeight;
  if (w <= 0 || h <= 0) return panes;
  const int32_t n = std::max(w, h);
  if (BufferBytes(n, n) > kMaxBufferBytes) return panes;
  if (!panes.from.Allocate(n, n) || !panes.to.Allocate(n, n)) return LayerPreviewPanes();
  panes.from.Fill(0xFF606060u);
  panes.to.Fill(0xFF606060u);
  panes.horizontalScale = static_cast<int32_t>(static_cast<int64_t>(n) * 100 / w);
  panes.verticalScale = static_cast<int32_t>(static_cast<int64_t>(n) * 100 / h);

  const int64_t offset = static_cast<int64_t>((n - h) / 2) * n + (n - w) / 2;
  // A layer outside any document has nobody to share it with.
  std::unique_lock<std::recursive_mutex> lock;
  if (layer.document != nullptr)
    lock = std::unique_lock<std::recursive_mutex>(core::RenderLock(*layer.document));
  try {
    RenderLayerFrame(layer, panes.from.pixels.data() + offset, w, h, n, 0, 2, true, true);
    RenderLayerFrame(layer, panes.to.pixels.data() + offset, w, h, n, 1, 2, true, true);
  } catch (const std::bad_alloc&) {
    return LayerPreviewPanes();
  }
  return panes;
}

}  // namespace render
