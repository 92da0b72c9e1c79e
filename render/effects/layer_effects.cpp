#include "render/effects/layer_effects.h"

#include <algorithm>
#include <new>
#include <vector>

#include "render/effects/blend_over.h"
#include "render/effects/color_adjust.h"
#include "render/effects/drop_shadow.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/inside_shadow.h"
#include "render/effects/lighting.h"
#include "render/effects/mask_value.h"
#include "render/effects/reduction_radius.h"

namespace render {

namespace {

// A working buffer of w x h pixels, all 0. A byte size beyond 32 bits is refused like a
// failed allocation instead of wrapping.
std::vector<uint32_t> WorkBuffer(int32_t w, int32_t h) {
  if (BufferBytes(w, h) > kMaxBufferBytes) throw std::bad_alloc();
  return std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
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
                       uint32_t* dest, int32_t w, int32_t h, int32_t stride) {
  if (dest == nullptr || w <= 0 || h <= 0) return;
  std::vector<uint32_t> layerWork = WorkBuffer(w, h);
  std::vector<uint32_t> shadowShape = WorkBuffer(w, h);
  std::vector<uint32_t> dropShadow = WorkBuffer(w, h);
  std::vector<uint32_t> innerShadow = WorkBuffer(w, h);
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
      MakeDropShadowParams(p, layer.LightDirD.enable != 0, layer.ShadowType, layer.ShadowGradate));
  RenderInsideShadow(innerShadow.data(), shadowShape.data(), layerWork.data(), w, h,
                     MakeInsideShadowParams(p, layer.LightDirI.enable != 0));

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

void ApplyLayerEffects(const core::Layer& layer, const LayerFrameParams& p, uint32_t* dest, int32_t w,
                       int32_t h, int32_t stride) {
  const SourceView source{layer.SourceBitmap.pixels.data(), layer.SourceBitmap.width,
                          layer.SourceBitmap.height};
  ApplyLayerEffects(layer, source, p, dest, w, h, stride);
}

}  // namespace render
