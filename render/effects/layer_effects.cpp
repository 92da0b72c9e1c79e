#include "render/effects/layer_effects.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <vector>

#include "render/effects/bilinear_fast.h"
#include "render/effects/blend_over.h"
#include "render/effects/box_filter_fast.h"
#include "render/effects/color_adjust.h"
#include "render/effects/drop_shadow.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/inside_shadow.h"
#include "render/effects/lighting.h"
#include "render/effects/lighting_fast.h"
#include "render/effects/mask_value.h"
#include "render/effects/reduction_radius.h"

namespace render {

namespace {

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

// The resample pass with the same destination pixels as the reference loop, faster:
//  - a layer pixel whose alpha ends up 0 is stored as 0. Its colour can never show: the
//    lighting pass keeps it transparent, the shadows read only alphas, and BlendOver with
//    a transparent source keeps the destination's colour (or gives 0x00FFFFFF over a
//    transparent one) whatever the source colour is;
//  - a bilinear sample whose four neighbours are all transparent (or all outside the
//    source, where they read the transparent edge colour) has alpha 0, and one
//    whose four neighbours are the same pixel is that pixel; the others inside the
//    source take SampleBilinearFast;
//  - without masks the alpha byte is looked up by the sample's alpha;
//  - the box filter reads its window sums from a summed-area table when that pays;
//  - the colour adjuster depends on R, G and B alone, so its results are kept in a small
//    cache (direct-mapped on the colour), from call to call while its values stay.
void ResamplePassFast(const core::Layer& layer, const SourceView& source, const LayerFrameParams& p,
                      const Matrix3& m, int32_t r, uint32_t edge, const ColorAdjust& adjust, uint32_t* work,
                      int32_t w, int32_t h, AdjustedColours& colours) {
  constexpr size_t kCacheSize = size_t{1} << 14;
  constexpr uint32_t kEmpty = 0xFFFFFFFFu;  // no colour has its top byte set here
  if (colours.keys.size() != kCacheSize || colours.brightness != adjust.brightness ||
      colours.contrast != adjust.contrast || colours.saturation != adjust.saturation ||
      colours.hue != adjust.hue) {
    colours.keys.assign(kCacheSize, kEmpty);
    colours.values.assign(kCacheSize, 0);
    colours.brightness = adjust.brightness;
    colours.contrast = adjust.contrast;
    colours.saturation = adjust.saturation;
    colours.hue = adjust.hue;
  }
  uint32_t* const cacheKey = colours.keys.data();
  uint32_t* const cacheValue = colours.values.data();
  const bool threshold = layer.Antialias == 0;
  const bool bilinear = r < 2;
  const bool edgeTransparent = (edge >> 24) == 0;
  std::optional<BoxFilterTable> box;
  if (!bilinear && BoxFilterTable::Worthwhile(source, r, w, h)) box.emplace(source);
  // Without masks the mask value is 255 everywhere, so the alpha byte depends on the
  // sample's alpha alone.
  const bool masked = layer.UseMask != 0 || layer.UseMask2 != 0;
  std::array<uint32_t, 256> alphaOf{};
  if (!masked)
    for (int32_t a = 0; a < 256; ++a)
      alphaOf[static_cast<size_t>(a)] =
          static_cast<uint32_t>(static_cast<int64_t>(a) * 255 / 255 * p.alpha / 100) & 0xFFu;
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* out = work + static_cast<size_t>(y) * w;
    for (int32_t x = 0; x < w; ++x) {
      double qx, qy;
      m.Apply(x + 0.5, y + 0.5, qx, qy);
      uint32_t sample = 0;
      bool sampled = false;
      if (bilinear && edgeTransparent && qx == qx && qy == qy) {
        // Positions well inside the source: look at the four neighbours' alphas first.
        const double u = qx - 0.5, v = qy - 0.5;
        if (u >= 0.0 && v >= 0.0 && u < source.width - 1 && v < source.height - 1) {
          const int64_t x0 = static_cast<int64_t>(u), y0 = static_cast<int64_t>(v);
          const uint32_t* p0 = source.pixels + y0 * source.width + x0;
          const uint32_t* p1 = p0 + source.width;
          if (((p0[0] | p0[1] | p1[0] | p1[1]) >> 24) == 0) {
            out[x] = 0;
            continue;
          }
          // Four equal neighbours: every lerp of a value with itself gives the value.
          // Otherwise the neighbours and fractions are those SampleBilinearAt finds.
          sample = p0[0] == p0[1] && p0[0] == p1[0] && p0[0] == p1[1]
                       ? p0[0]
                       : SampleBilinearFast(p0[0], p0[1], p1[0], p1[1], u - static_cast<double>(x0),
                                            v - static_cast<double>(y0));
          sampled = true;
        } else if (u < -1.0 || v < -1.0 || u >= source.width || v >= source.height) {
          // All four neighbours outside: each reads the transparent edge, alpha 0.
          out[x] = 0;
          continue;
        }
      }
      const uint32_t s = sampled ? sample
                         : box   ? box->Sample(qx, qy, r)
                                 : SampleSource(source, qx, qy, r, edge);
      int32_t a = static_cast<int32_t>(s >> 24);
      if (threshold) a = a < 128 ? 0 : 255;
      if (a == 0) {
        out[x] = 0;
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
        out[x] = 0;
        continue;
      }
      const uint32_t rgb = s & 0x00FFFFFFu;
      const size_t slot = (rgb ^ (rgb >> 14)) & (kCacheSize - 1);
      if (cacheKey[slot] != rgb) {
        cacheKey[slot] = rgb;
        cacheValue[slot] = adjust.Apply(rgb);
      }
      out[x] = cacheValue[slot] | alphaByte << 24;
    }
  }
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

void ApplyLayerEffects(const core::Layer& layer, const SourceView& source, const LayerFrameParams& p,
                       uint32_t* dest, int32_t w, int32_t h, int32_t stride, KernelChoice kernels,
                       EffectScratch* scratch) {
  if (dest == nullptr || w <= 0 || h <= 0) return;
  EffectScratch own;
  EffectScratch& buffers = scratch != nullptr ? *scratch : own;
  // The fast path writes every pixel of a buffer before it reads it, and never reads the
  // buffer of a disabled shadow, so it only sizes them.
  const bool clear = kernels == KernelChoice::kLiteral;
  PrepareWorkBuffer(buffers.layerWork, w, h, clear);
  PrepareWorkBuffer(buffers.shadowShape, w, h, clear);
  PrepareWorkBuffer(buffers.dropShadow, w, h, clear);
  PrepareWorkBuffer(buffers.innerShadow, w, h, clear);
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
  if (kernels == KernelChoice::kLiteral) {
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
  } else {
    ResamplePassFast(layer, source, p, m, r, edge, adjust, layerWork.data(), w, h, buffers.colours);
  }

  const LightingParams lighting = MakeLightingParams(p, layer.LightDirE.enable != 0);
  if (kernels == KernelChoice::kLiteral) {
    LightingPass(layerWork.data(), w, h, lighting);
  } else {
    LightingPassFast(layerWork.data(), w, h, lighting);
  }
  RenderDropShadow(
      dropShadow.data(), shadowShape.data(), layerWork.data(), w, h,
      MakeDropShadowParams(p, layer.LightDirD.enable != 0, layer.ShadowType, layer.ShadowGradate), kernels);
  RenderInsideShadow(innerShadow.data(), shadowShape.data(), layerWork.data(), w, h,
                     MakeInsideShadowParams(p, layer.LightDirI.enable != 0), kernels);

  // Drop shadow under the layer, inside shadow over it.
  if (kernels != KernelChoice::kLiteral) {
    // A disabled shadow's buffer would hold 0 (never written here, so not read).
    const bool dropOn = p.shadowDensity != 0, insideOn = p.ishadowDensity != 0;
    for (int32_t y = 0; y < h; ++y) {
      uint32_t* d = dest + static_cast<int64_t>(y) * stride;
      const size_t row = static_cast<size_t>(y) * w;
      for (int32_t x = 0; x < w; ++x) {
        uint32_t v = d[x];
        v = BlendOverShortcut(v, dropOn ? dropShadow[row + x] : 0u);
        v = BlendOverShortcut(v, layerWork[row + x]);
        v = BlendOverShortcut(v, insideOn ? innerShadow[row + x] : 0u);
        d[x] = v;
      }
    }
    return;
  }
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

void ApplyLayerEffects(const core::Layer& layer, const LayerFrameParams& p, uint32_t* dest, int32_t w,
                       int32_t h, int32_t stride) {
  const SourceView source{layer.SourceBitmap.pixels.data(), layer.SourceBitmap.width,
                          layer.SourceBitmap.height};
  ApplyLayerEffects(layer, source, p, dest, w, h, stride);
}

}  // namespace render
