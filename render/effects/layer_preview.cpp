#include "render/effects/layer_preview.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "core/document.h"
#include "core/parallel_for.h"
#include "core/render_lock.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/layer_frame.h"
#include "render/effects/render_settings.h"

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
  // The two panes side by side, each stage's rows spread over half the cores (a pane is
  // drawn while the user waits); Image and Text layers into rasters of their own.
  const int32_t threads = std::max(1, ResolveThreadCount(DefaultRenderSettings()) / 2);
  core::LayerBitmap rasters[2];
  EffectScratch effects[2];
  core::LayerBitmap* panesOf[2] = {&panes.from, &panes.to};
  try {
    core::ParallelFor(2, 2, [&](size_t i, int32_t) {
      effects[i].threads = threads;
      RenderLayerFrame(layer, panesOf[i]->pixels.data() + offset, w, h, n, static_cast<int32_t>(i), 2, true,
                       true, &rasters[i], KernelChoice::kFast, &effects[i]);
    });
  } catch (const std::bad_alloc&) {
    return LayerPreviewPanes();
  }
  return panes;
}

}  // namespace render
