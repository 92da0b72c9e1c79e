#include "export/png_encoder.h"

#include <atomic>

#include "core/parallel_for.h"
#include "export/png_stream.h"
#include "render/effects/render_settings.h"

namespace exports {

QByteArray EncodePng(const PixelView& image, int32_t threads) {
  if (image.Empty()) return {};
  MemoryOutput out;
  PngStream png(image.width, image.height, out);
  if (!png.Valid()) return {};
  if (threads <= 0) threads = render::ResolveThreadCount(render::DefaultRenderSettings());
  std::atomic<bool> ok{true};
  core::ParallelFor(static_cast<size_t>(png.Bands()), threads, [&](size_t band, int32_t) {
    if (!png.Encode(static_cast<int32_t>(band), [&image](int32_t y) { return image.Row(y); }))
      ok.store(false, std::memory_order_relaxed);
  });
  if (!ok.load() || !png.Finish()) return {};
  return std::move(out.bytes);
}

}  // namespace exports
