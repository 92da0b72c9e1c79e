#include "render/effects/compose_layers_parallel.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "core/document.h"
#include "core/parallel_for.h"
#include "render/effects/display_strip.h"

namespace render {

namespace {

// Bands of about this many pixels: large enough to keep the hand-out cheap, small
// enough to spread a strip over every core.
constexpr size_t kBandPixels = size_t{1} << 16;

}  // namespace

// ComposeOver that settles whole blocks of eight pixels at once where the layer is
// transparent (only transparent output pixels change, into the layer's) or opaque (the
// layer's pixels replace the output's), which is most of a typical strip; mixed blocks
// take the per-pixel rule.
void ComposeOverBlocks(uint32_t* dst, const uint32_t* src, size_t n) {
  constexpr size_t kBlock = 8;
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    uint32_t any = 0, all = 0xFFFFFFFFu;
    for (size_t k = 0; k < kBlock; ++k) {
      any |= src[i + k];
      all &= src[i + k];
    }
    if ((any >> 24) == 0) {
      // A transparent layer pixel changes only a transparent output pixel (into itself).
      for (size_t k = 0; k < kBlock; ++k)
        if ((dst[i + k] >> 24) == 0) dst[i + k] = src[i + k];
      continue;
    }
    if ((all >> 24) == 0xFFu) {
      std::copy_n(src + i, kBlock, dst + i);
      continue;
    }
    ComposeOver(dst + i, src + i, kBlock);
  }
  ComposeOver(dst + i, src + i, n - i);
}

void FillParallel(uint32_t* pixels, size_t n, uint32_t v, int32_t threads) {
  const size_t bands = (n + kBandPixels - 1) / kBandPixels;
  core::ParallelFor(bands, threads, [&](size_t b, int32_t) {
    const size_t first = b * kBandPixels;
    std::fill_n(pixels + first, std::min(kBandPixels, n - first), v);
  });
}

bool ComposeLayersParallel(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t threads,
                           const std::function<bool()>& stop) {
  core::LayerBitmap& strip = out.OutputStrip;
  if (strip.Empty()) return true;
  const core::Prefs& p = doc.prefs;
  const uint32_t background = opaqueBackground ? BackgroundPixel(p.BkColorR, p.BkColorG, p.BkColorB) : 0u;
  std::vector<const uint32_t*> layers;
  for (const auto& layer : doc.layers) {
    if (layer->Enable == 0 || layer->StripBitmap.Empty()) continue;
    if (layer->StripBitmap.width != strip.width || layer->StripBitmap.height != strip.height) continue;
    layers.push_back(layer->StripBitmap.pixels.data());
  }
  const bool display = out.DisplayStrip.width == strip.width && out.DisplayStrip.height == strip.height;
  const size_t n = strip.pixels.size();
  const size_t bands = (n + kBandPixels - 1) / kBandPixels;
  std::atomic<bool> stopped{false};
  core::ParallelFor(bands, threads, [&](size_t b, int32_t) {
    if (stop && (stopped.load(std::memory_order_relaxed) || stop())) {
      stopped.store(true, std::memory_order_relaxed);
      return;
    }
    const size_t first = b * kBandPixels;
    const size_t count = std::min(kBandPixels, n - first);
    uint32_t* dst = strip.pixels.data() + first;
    std::fill_n(dst, count, background);
    for (const uint32_t* src : layers) ComposeOverBlocks(dst, src + first, count);
    if (display) WriteDisplayStrip(out.DisplayStrip.pixels.data() + first, dst, count);
  });
  return !stopped.load(std::memory_order_relaxed);
}

}  // namespace render
