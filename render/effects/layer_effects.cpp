#include "render/effects/layer_effects.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "render/effects/alpha_bounds.h"
#include "render/effects/blend_over.h"
#include "render/effects/box_filter_fast.h"
#include "render/effects/color_adjust.h"
#include "render/effects/drop_shadow.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/inside_shadow.h"
#include "render/effects/kernel_table.h"
#include "render/effects/lighting.h"
#include "render/effects/lighting_fast.h"
#include "render/effects/mask_value.h"
#include "render/effects/reduction_radius.h"
#include "render/effects/row_bands.h"

namespace render {

namespace {

// Rows of a band when a frame's stages are spread over several workers.
constexpr int32_t kBandRows = 16;

// Makes the buffer w x h pixels (reusing its memory when it has enough), all 0 when
// `clear` is set. A byte size beyond 32 bits is refused like a failed allocation instead
// of wrapping.
void PrepareWorkBuffer(std::vector<uint32_t>& buffer, int32_t w, int32_t h, bool clear) {
  if (BufferBytes(w, h) > kMaxBufferBytes) throw std::bad_alloc();
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (clear) {
    buffer.assign(n, 0u);
  } else {
    buffer.resize(n);
  }
}

// The opacity the two masks leave at destination pixel (x, y).
int32_t CombinedMask(const core::LayerParams& l, const LayerFrameParams& p, int32_t x, int32_t y, int32_t w,
                     int32_t h) {
  int32_t m = 255;
  if (l.UseMask == 0 && l.UseMask2 == 0) return m;
  // The masks follow the rotation centre.
  const float mx = static_cast<float>(x) + 0.5f - static_cast<float>(w) * p.rotCenterX / 100.0f;
  const float my = static_cast<float>(y) + 0.5f + static_cast<float>(h) * p.rotCenterY / 100.0f;
  if (l.UseMask != 0) {
    m = MaskValue(l.MaskType, mx, my, w, h, p.maskStart, p.maskStop, l.MaskGradation, l.MaskGradDir);
  }
  if (l.UseMask2 != 0) {
    const int32_t m2 =
        MaskValue(l.Mask2Type, mx, my, w, h, p.mask2Start, p.mask2Stop, l.Mask2Gradation, l.Mask2GradDir);
    if (l.Mask2Operation == 1) {
      m = std::max(m, m2);
    } else {
      m = static_cast<int32_t>(static_cast<int64_t>(m) * m2 / 255);
    }
  }
  return m;
}

// BlendOver(d, s) without the divisions where they are not needed: a transparent source
// leaves d (0x00FFFFFF over a transparent d) and an opaque one replaces it, exactly as
// the full formula gives.
inline uint32_t BlendOverShortcut(uint32_t d, uint32_t s) {
  const uint32_t sa = s >> 24;
  if (sa == 0) return (d >> 24) == 0 ? 0x00FFFFFFu : d;
  if (sa == 255) return s;
  return BlendOver(d, s);
}

// The colour cache of the plain adjustment made ready for `adjust`: direct-mapped on the
// colour, kept from call to call while the adjustment's values stay.
constexpr size_t kCacheSize = size_t{1} << 14;
void PrepareColourCache(AdjustedColours& colours, const ColorAdjust& adjust) {
  constexpr uint32_t kEmpty = 0xFFFFFFFFu;  // no colour has its top byte set here
  if (colours.keys.size() == kCacheSize && colours.brightness == adjust.brightness &&
      colours.contrast == adjust.contrast && colours.saturation == adjust.saturation &&
      colours.hue == adjust.hue)
    return;
  colours.keys.assign(kCacheSize, kEmpty);
  colours.values.assign(kCacheSize, 0);
  colours.brightness = adjust.brightness;
  colours.contrast = adjust.contrast;
  colours.saturation = adjust.saturation;
  colours.hue = adjust.hue;
}

// The resample pass over the crop of the frame, with the same layer pixels as the
// reference loop wherever their alpha is not 0, faster:
//  - only the columns of each row's footprint span are sampled; every other sample is
//    transparent;
//  - a row's samples are taken together by the machine's row sampler (kernel_table.h),
//    which gives every sample exactly wherever its alpha is not 0;
//  - a layer pixel whose alpha ends up 0 is stored as 0. Its colour can never show: the
//    lighting pass keeps it transparent, the shadows read only alphas, and BlendOver with
//    a transparent source keeps the destination's colour (or gives 0x00FFFFFF over a
//    transparent one) whatever the source colour is;
//  - without masks the alpha byte is looked up by the sample's alpha;
//  - the box filter reads its window sums from a summed-area table when that pays;
//  - the colour adjuster depends on R, G and B alone: a machine with a many-lane form
//    adjusts each row's visible samples together; otherwise the results are kept in a
//    small cache.
struct ResamplePass {
  const core::Layer& layer;
  const SourceView& source;
  const LayerFrameParams& p;
  const Matrix3& m;
  int32_t r;
  uint32_t edge;
  const ColorAdjust& adjust;
  const SampleFootprint& footprint;
  const PixelRect& crop;
  uint32_t* work;
  int32_t w, h;
  const KernelTable& kernels = Kernels();
  // Where the machine has a many-lane form of the adjustment, each row's visible samples
  // are adjusted together once the row is sampled, exactly and without the cache.
  const bool vectorAdjust = kernels.adjustRow != ScalarKernels().adjustRow;
  const bool threshold = layer.Antialias == 0;
  // Without masks the mask value is 255 everywhere, so the alpha byte depends on the
  // sample's alpha alone.
  const bool masked = layer.UseMask != 0 || layer.UseMask2 != 0;
  std::array<uint32_t, 256> alphaOf{};
  // Unmasked, without the threshold and with an alpha byte that is the sample's own
  // (layer alpha 100 %): the stored pixel is the sample itself.
  bool samplesKept = false;
  std::optional<BoxFilterTable> box{};

  void Prepare() {
    if (!masked) {
      samplesKept = !threshold;
      for (int32_t a = 0; a < 256; ++a) {
        alphaOf[static_cast<size_t>(a)] =
            static_cast<uint32_t>(static_cast<int64_t>(a) * 255 / 255 * p.alpha / 100) & 0xFFu;
        samplesKept = samplesKept && alphaOf[static_cast<size_t>(a)] == static_cast<uint32_t>(a);
      }
    }
    if (r >= 2 && BoxFilterTable::Worthwhile(source, r, footprint.box.Width(), footprint.box.Height()))
      box.emplace(source);
  }

  // Rows y0 .. y1 - 1 of the crop; the box of their pixels whose alpha is not 0.
  PixelRect Rows(int32_t y0, int32_t y1, AdjustedColours& colours, const RowWork& rowWork) const {
    uint32_t* const cacheKey = colours.keys.data();
    uint32_t* const cacheValue = colours.values.data();
    const int32_t cw = crop.Width();
    PixelRect content{crop.x1, crop.y1, crop.x0, crop.y0};
    for (int32_t y = y0; y < y1; ++y) {
      rowWork.CheckAt(y - y0);
      uint32_t* const row = work + static_cast<size_t>(y - crop.y0) * static_cast<size_t>(cw);
      const RowSpan span = footprint.spans[static_cast<size_t>(y)];
      const int32_t x0 = std::max(span.x0, crop.x0), x1 = std::min(span.x1, crop.x1);
      if (x1 <= x0) {
        std::fill_n(row, cw, 0u);
        continue;
      }
      std::fill(row, row + (x0 - crop.x0), 0u);
      std::fill(row + (x1 - crop.x0), row + cw, 0u);
      // The samples of columns x0 .. x1 - 1, in place.
      uint32_t* const out = row + (x0 - crop.x0);
      if (r < 2) {
        kernels.bilinearRow(source, m, y, x0, x1, edge, out);
      } else if (box) {
        for (int32_t x = x0; x < x1; ++x) {
          double qx, qy;
          m.Apply(x + 0.5, y + 0.5, qx, qy);
          out[x - x0] = box->Sample(qx, qy, r);
        }
      } else {
        kernels.boxRow(source, m, y, x0, x1, r, out);
      }
      int32_t first = x1, last = x0 - 1;
      if (vectorAdjust && samplesKept) {
        // Every sample keeps its alpha: the transparent ones are cleared, the others
        // adjusted below.
        const int32_t n = x1 - x0;
        for (int32_t i = 0; i < n; ++i) out[i] = (out[i] >> 24) == 0 ? 0u : out[i];
        int32_t i0 = 0, i1 = n - 1;
        while (i0 < n && out[i0] == 0) ++i0;
        while (i1 > i0 && out[i1] == 0) --i1;
        if (i0 < n) {
          first = x0 + i0;
          last = x0 + i1;
        }
      }
      for (int32_t x = samplesKept && vectorAdjust ? x1 : x0; x < x1; ++x) {
        uint32_t& o = out[x - x0];
        const uint32_t s = o;
        int32_t a = static_cast<int32_t>(s >> 24);
        if (threshold) a = a < 128 ? 0 : 255;
        if (a == 0) {
          o = 0;
          continue;
        }
        uint32_t alphaByte;
        if (masked) {
          const int32_t mask = CombinedMask(layer, p, x, y, w, h);
          const int64_t alpha = static_cast<int64_t>(a) * mask / 255 * p.alpha / 100;
          alphaByte = static_cast<uint32_t>(alpha) & 0xFFu;
        } else {
          alphaByte = alphaOf[static_cast<size_t>(a)];
        }
        if (alphaByte == 0) {
          o = 0;
          continue;
        }
        const uint32_t rgb = s & 0x00FFFFFFu;
        first = std::min(first, x);
        last = x;
        if (vectorAdjust) {
          o = rgb | alphaByte << 24;  // adjusted with the rest of the row below
          continue;
        }
        const size_t slot = (rgb ^ (rgb >> 14)) & (kCacheSize - 1);
        if (cacheKey[slot] != rgb) {
          cacheKey[slot] = rgb;
          cacheValue[slot] = adjust.Apply(rgb);
        }
        o = cacheValue[slot] | alphaByte << 24;
      }
      if (last < first) continue;
      if (vectorAdjust)
        kernels.adjustRow(adjust, row + (first - crop.x0), static_cast<size_t>(last - first + 1));
      content.x0 = std::min(content.x0, first);
      content.x1 = std::max(content.x1, last + 1);
      content.y0 = std::min(content.y0, y);
      content.y1 = y + 1;
    }
    return content.Empty() ? PixelRect{} : content;
  }
};

// The fast chain's stages up to the final blend, run over `crop`: the part of the frame
// that the layer's sampled pixels and its drop shadow can reach (every buffer is crop
// sized, rows crop.Width() apart). Returns the box of the layer's visible pixels; empty
// when none is, and then the buffers hold nothing of use.
struct FastStages {
  PixelRect crop;
  PixelRect content;
};

FastStages RunFastStages(const core::Layer& layer, const SourceView& source, const LayerFrameParams& p,
                         int32_t w, int32_t h, EffectScratch& b) {
  const int32_t W = source.width, H = source.height;
  const Matrix3 m = LayoutMatrix(p, layer.KeepDir != 0, W, H, w, h);
  const int32_t r = ReductionRadius(W, H, w, h, p.zoomX);
  const AlphaBounds bounds = source.bounds ? *source.bounds : FindAlphaBounds(source.pixels, W, H);
  FindSampleFootprint(m, r, bounds, w, h, &b.footprint);
  FastStages out;
  if (b.footprint.box.Empty()) return out;

  const DropShadowParams drop =
      MakeDropShadowParams(p, layer.LightDirD.enable != 0, layer.ShadowType, layer.ShadowGradate);
  const PixelRect frame = FrameRectOf(w, h);
  out.crop = b.footprint.box.Grown(DropShadowReach(drop, w, h)).Intersected(frame);
  const PixelRect& crop = out.crop;
  const int32_t cw = crop.Width(), ch = crop.Height();
  PrepareWorkBuffer(b.layerWork, cw, ch, false);
  const ColorAdjust adjust(p.brightness, p.contrast, p.saturation, p.hue);
  ResamplePass resample{
      layer, source, p, m, r, EdgeColor(source), adjust, b.footprint, crop, b.layerWork.data(), w, h};
  resample.Prepare();
  const int32_t threads = std::max(b.threads, 1);
  const RowWork rows(threads, b.stop);
  if (threads == 1) {
    PrepareColourCache(b.colours, adjust);
    out.content = resample.Rows(crop.y0, crop.y1, b.colours, rows);
  } else {
    // A colour cache of each worker's own.
    if (b.bandColours.size() < static_cast<size_t>(threads))
      b.bandColours.resize(static_cast<size_t>(threads));
    std::vector<PixelRect> found(static_cast<size_t>(threads));
    std::mutex merge;
    ForRowBands(crop.y0, crop.y1, kBandRows, threads, [&](int32_t y0, int32_t y1, int32_t worker) {
      AdjustedColours& colours = b.bandColours[static_cast<size_t>(worker)];
      PrepareColourCache(colours, adjust);
      const PixelRect found = resample.Rows(y0, y1, colours, rows);
      std::lock_guard<std::mutex> lock(merge);
      out.content = out.content.United(found);
    });
  }
  if (out.content.Empty()) return out;

  const FramePlacement place = FramePlacement::Of(crop, w, h);
  LightingPassFast(b.layerWork.data(), cw, ch, MakeLightingParams(p, layer.LightDirE.enable != 0), place,
                   true, rows);
  if (p.shadowDensity != 0 || p.ishadowDensity != 0) PrepareWorkBuffer(b.shadowShape, cw, ch, false);
  if (p.shadowDensity != 0) {
    PrepareWorkBuffer(b.dropShadow, cw, ch, false);
    RenderDropShadow(b.dropShadow.data(), b.shadowShape.data(), b.layerWork.data(), cw, ch, drop, place,
                     rows);
  }
  if (p.ishadowDensity != 0) {
    PrepareWorkBuffer(b.innerShadow, cw, ch, false);
    RenderInsideShadow(b.innerShadow.data(), b.shadowShape.data(), b.layerWork.data(), cw, ch,
                       MakeInsideShadowParams(p, layer.LightDirI.enable != 0), place, rows);
  }
  return out;
}

// The final blend of pixel i of the crop over d: drop shadow under the layer, inside
// shadow over it; a disabled shadow's buffer would hold 0 (never written, so not read).
inline uint32_t BlendStages(uint32_t d, const EffectScratch& b, size_t i, bool dropOn, bool insideOn) {
  d = BlendOverShortcut(d, dropOn ? b.dropShadow[i] : 0u);
  d = BlendOverShortcut(d, b.layerWork[i]);
  return BlendOverShortcut(d, insideOn ? b.innerShadow[i] : 0u);
}

// What the final blend gives a transparent destination pixel that no stage reaches.
inline uint32_t UntouchedPixel(uint32_t d) {
  return (d >> 24) == 0 ? 0x00FFFFFFu : d;
}

}  // namespace

Matrix3 LayoutMatrix(const LayerFrameParams& p, bool keepDir, int32_t W, int32_t H, int32_t w, int32_t h) {
  const double sw = W, sh = H, dw = w, dh = h;
  Matrix3 m;
  if (p.fit != 0) {
    m.Scale(sw / dw, sh / dh);
  } else {
    m.Translate((sw - dw) * 0.5, (sh - dh) * 0.5);
  }
  m.RotateAbout(p.angle, (p.rotCenterX + 50.0f) * 0.01 * sw, (50.0f - p.rotCenterY) * 0.01 * sh);
  m.Translate(-p.offsetX * 0.01 * sw, p.offsetY * 0.01 * sh);
  if (keepDir) m.RotateAbout(-p.angle, sw * 0.5, sh * 0.5);
  // 100 / zoom is a single-precision quotient, widened for the matrix.
  m.ScaleAbout(100.0f / p.zoomX, 100.0f / p.zoomY, sw * 0.5, sh * 0.5);
  return m;
}

namespace {

// The reference chain: the plain loops over the whole frame, with the four buffers.
void ApplyLayerEffectsLiteral(const core::Layer& layer, const SourceView& source, const LayerFrameParams& p,
                              uint32_t* dest, int32_t w, int32_t h, int32_t stride, EffectScratch& buffers) {
  PrepareWorkBuffer(buffers.layerWork, w, h, true);
  PrepareWorkBuffer(buffers.shadowShape, w, h, true);
  PrepareWorkBuffer(buffers.dropShadow, w, h, true);
  PrepareWorkBuffer(buffers.innerShadow, w, h, true);
  std::vector<uint32_t>& layerWork = buffers.layerWork;
  std::vector<uint32_t>& shadowShape = buffers.shadowShape;
  std::vector<uint32_t>& dropShadow = buffers.dropShadow;
  std::vector<uint32_t>& innerShadow = buffers.innerShadow;
  const ColorAdjust adjust(p.brightness, p.contrast, p.saturation, p.hue);
  const uint32_t edge = EdgeColor(source);

  if (source.pixels == nullptr || source.width <= 0 || source.height <= 0) return;
  if (p.zoomX == 0.0f || p.zoomY == 0.0f) return;

  const int32_t W = source.width, H = source.height;
  const Matrix3 m = LayoutMatrix(p, layer.KeepDir != 0, W, H, w, h);
  const int32_t r = ReductionRadius(W, H, w, h, p.zoomX);
  const bool threshold = layer.Antialias == 0;

  // Resample pass: sample, threshold, masks, alpha and colour adjustment.
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* out = layerWork.data() + static_cast<size_t>(y) * w;
    for (int32_t x = 0; x < w; ++x) {
      double qx, qy;
      m.Apply(x + 0.5, y + 0.5, qx, qy);
      const uint32_t s = SampleSource(source, qx, qy, r, edge);
      int32_t a = static_cast<int32_t>(s >> 24);
      if (threshold) a = a < 128 ? 0 : 255;
      const int32_t mask = CombinedMask(layer, p, x, y, w, h);
      const int64_t alpha = static_cast<int64_t>(a) * mask / 255 * p.alpha / 100;
      out[x] = adjust.Apply(s) | (static_cast<uint32_t>(alpha) & 0xFFu) << 24;
    }
  }

  LightingPass(layerWork.data(), w, h, MakeLightingParams(p, layer.LightDirE.enable != 0));
  RenderDropShadow(
      dropShadow.data(), shadowShape.data(), layerWork.data(), w, h,
      MakeDropShadowParams(p, layer.LightDirD.enable != 0, layer.ShadowType, layer.ShadowGradate),
      KernelChoice::kLiteral);
  RenderInsideShadow(innerShadow.data(), shadowShape.data(), layerWork.data(), w, h,
                     MakeInsideShadowParams(p, layer.LightDirI.enable != 0), KernelChoice::kLiteral);

  // Drop shadow under the layer, inside shadow over it.
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* d = dest + static_cast<int64_t>(y) * stride;
    const size_t row = static_cast<size_t>(y) * w;
    for (int32_t x = 0; x < w; ++x) {
      uint32_t v = d[x];
      v = BlendOver(v, dropShadow[row + x]);
      v = BlendOver(v, layerWork[row + x]);
      v = BlendOver(v, innerShadow[row + x]);
      d[x] = v;
    }
  }
}

bool Drawable(const SourceView& source, const LayerFrameParams& p) {
  return source.pixels != nullptr && source.width > 0 && source.height > 0 && p.zoomX != 0.0f &&
         p.zoomY != 0.0f;
}

}  // namespace

void ApplyLayerEffects(const core::Layer& layer, const SourceView& source, const LayerFrameParams& p,
                       uint32_t* dest, int32_t w, int32_t h, int32_t stride, KernelChoice kernels,
                       EffectScratch* scratch) {
  if (dest == nullptr || w <= 0 || h <= 0) return;
  if (BufferBytes(w, h) > kMaxBufferBytes) throw std::bad_alloc();
  EffectScratch own;
  EffectScratch& buffers = scratch != nullptr ? *scratch : own;
  if (kernels == KernelChoice::kLiteral) {
    ApplyLayerEffectsLiteral(layer, source, p, dest, w, h, stride, buffers);
    return;
  }
  if (!Drawable(source, p)) return;
  const FastStages stages = RunFastStages(layer, source, p, w, h, buffers);
  const PixelRect& crop = stages.content.Empty() ? PixelRect{} : stages.crop;
  const bool dropOn = p.shadowDensity != 0, insideOn = p.ishadowDensity != 0;
  const int32_t cw = crop.Width();
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* d = dest + static_cast<int64_t>(y) * stride;
    if (y < crop.y0 || y >= crop.y1) {
      for (int32_t x = 0; x < w; ++x) d[x] = UntouchedPixel(d[x]);
      continue;
    }
    for (int32_t x = 0; x < crop.x0; ++x) d[x] = UntouchedPixel(d[x]);
    const size_t row = static_cast<size_t>(y - crop.y0) * static_cast<size_t>(cw) - crop.x0;
    for (int32_t x = crop.x0; x < crop.x1; ++x) d[x] = BlendStages(d[x], buffers, row + x, dropOn, insideOn);
    for (int32_t x = crop.x1; x < w; ++x) d[x] = UntouchedPixel(d[x]);
  }
}

LayerPixels ApplyLayerEffectsOverTransparency(const core::Layer& layer, const SourceView& source,
                                              const LayerFrameParams& p, int32_t w, int32_t h,
                                              EffectScratch& buffers) {
  if (w <= 0 || h <= 0) return {};
  if (BufferBytes(w, h) > kMaxBufferBytes) throw std::bad_alloc();
  if (!Drawable(source, p)) return {};
  const FastStages stages = RunFastStages(layer, source, p, w, h, buffers);
  if (stages.content.Empty()) return {};
  // The blend over transparency, in place in the layer's buffer; the box of what it leaves
  // that is not transparent is the result.
  const PixelRect& crop = stages.crop;
  const bool dropOn = p.shadowDensity != 0, insideOn = p.ishadowDensity != 0;
  const int32_t cw = crop.Width();
  uint32_t* work = buffers.layerWork.data();
  LayerPixels out;
  out.stride = cw;
  if (!dropOn && !insideOn) {
    // Over transparency and without shadows the blend gives every visible layer pixel
    // itself (BlendOver of a pixel over a transparent one is that pixel): the layer's
    // buffer is the result as it stands.
    out.rect = stages.content;
    out.pixels =
        work + static_cast<size_t>(out.rect.y0 - crop.y0) * static_cast<size_t>(cw) + (out.rect.x0 - crop.x0);
    return out;
  }
  PixelRect seen;
  std::mutex merge;
  const RowWork rowWork(buffers.threads, buffers.stop);
  ForRowBands(crop.y0, crop.y1, kBandRows, buffers.threads, [&](int32_t y0, int32_t y1, int32_t) {
    PixelRect rows{crop.x1, crop.y1, crop.x0, crop.y0};
    for (int32_t y = y0; y < y1; ++y) {
      rowWork.CheckAt(y - y0);
      const size_t row = static_cast<size_t>(y - crop.y0) * static_cast<size_t>(cw) - crop.x0;
      int32_t first = crop.x1, last = crop.x0 - 1;
      for (int32_t x = crop.x0; x < crop.x1; ++x) {
        const uint32_t v = BlendStages(0u, buffers, row + x, dropOn, insideOn);
        work[row + x] = v;
        if ((v >> 24) != 0) {
          first = std::min(first, x);
          last = x;
        }
      }
      if (last >= first) {
        rows.x0 = std::min(rows.x0, first);
        rows.x1 = std::max(rows.x1, last + 1);
        rows.y0 = std::min(rows.y0, y);
        rows.y1 = y + 1;
      }
    }
    if (rows.Empty()) return;
    std::lock_guard<std::mutex> lock(merge);
    seen = seen.United(rows);
  });
  if (seen.Empty()) return {};
  out.rect = seen;
  out.pixels = work + static_cast<size_t>(seen.y0 - crop.y0) * static_cast<size_t>(cw) + (seen.x0 - crop.x0);
  return out;
}

void ApplyLayerEffects(const core::Layer& layer, const LayerFrameParams& p, uint32_t* dest, int32_t w,
                       int32_t h, int32_t stride) {
  const SourceView source{layer.SourceBitmap.pixels.data(), layer.SourceBitmap.width,
                          layer.SourceBitmap.height};
  ApplyLayerEffects(layer, source, p, dest, w, h, stride);
}

}  // namespace render
