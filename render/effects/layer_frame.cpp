#include "render/effects/layer_frame.h"

#include "render/primitives/primitive_helpers.h"

#include <algorithm>
#include <new>

#include "core/document.h"
#include "core/primitive_table.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/layer_effects.h"
#include "render/primitives/frame_text.h"
#include "render/primitives/image_primitive.h"
#include "render/primitives/render_primitive.h"

namespace render {

namespace {

const core::AnimCurve& CurveOf(const core::AnimCurve* curves, int32_t selector) {
  if (selector < 0 || selector >= core::kCurveCount) selector = 0;
  return curves[selector];
}

// Degrees in 1536ths of a turn (truncating), then made non-negative by adding whole
// turns. Large values are held to a range in which the colour adjuster's own arithmetic
// cannot overflow.
int32_t HueSteps(int32_t degrees) {
  int64_t h = static_cast<int64_t>(degrees) * 1536 / 360;
  if (h < 0) {
    h %= 1536;
    if (h < 0) h += 1536;
  }
  constexpr int64_t kMaxHue = INT32_MAX / 256;
  return static_cast<int32_t>(std::min(h, kMaxHue));
}

}  // namespace

bool FrameMaskShows(const core::LayerParams& layer, int32_t frame, int32_t count) {
  if (layer.UseFMask == 0) return true;
  const float p = count <= 1 ? 0.0f : static_cast<float>(frame) * 100.0f / static_cast<float>(count - 1);
  return !(layer.FMaskStart > p || p > layer.FMaskStop);
}

PassPlan PlanPasses(const core::LayerParams& layer, int32_t frame, int32_t count) {
  const int32_t n = std::max(layer.AnimStep, 0);
  PassPlan plan;
  if (layer.Unfold != 0) {
    plan.passCount = n > 0 ? n : count;
    plan.firstIndex = 0;
    plan.passes = std::clamp(plan.passCount, 0, kMaxUnfoldPasses);
  } else if (n == 0) {
    plan.passCount = count;
    plan.firstIndex = frame;
    plan.passes = 1;
  } else {
    plan.passCount = n;
    plan.firstIndex =
        count <= 1 ? 0 : static_cast<int32_t>(static_cast<int64_t>(n - 1) * frame / (count - 1));
    plan.passes = 1;
  }
  return plan;
}

LayerFrameParams EvaluateLayerParams(const core::LayerParams& l, const core::AnimCurve* curves, int32_t index,
                                     int32_t n) {
  using core::AnimValue;
  LayerFrameParams p;
  p.zoomX = AnimValue(l.Zoom, curves, index, n);
  p.zoomY = l.ZoomXYSepa == 0 ? p.zoomX : AnimValue(l.ZoomY, curves, index, n);
  p.offsetX = AnimValue(l.LayerOffsetX, curves, index, n);
  p.offsetY = AnimValue(l.LayerOffsetY, curves, index, n);
  p.rotCenterX = l.RotCenterX1;
  p.rotCenterY = l.RotCenterY1;
  p.alpha = AnimValue(l.Alpha, curves, index, n);
  p.brightness = AnimValue(l.Brightness, curves, index, n);
  p.contrast = AnimValue(l.Contrast, curves, index, n);
  p.saturation = AnimValue(l.Saturation, curves, index, n);
  p.hue = HueSteps(AnimValue(l.Hue, curves, index, n));
  p.maskStart = AnimValue(l.MaskStart, curves, index, n);
  p.maskStop = AnimValue(l.MaskStop, curves, index, n);
  p.mask2Start = AnimValue(l.Mask2Start, curves, index, n);
  p.mask2Stop = AnimValue(l.Mask2Stop, curves, index, n);
  p.lightDir = AnimValue(l.LightDir, curves, index, n);
  p.lighting = AnimValue(l.Lighting, curves, index, n);
  p.shadowDir = AnimValue(l.LightDirD, curves, index, n);
  p.shadowOffset = AnimValue(l.ShadowOffset, curves, index, n);
  p.shadowDensity = AnimValue(l.ShadowDensity, curves, index, n);
  p.shadowDiffuse = AnimValue(l.ShadowDiffuse, curves, index, n);
  p.ishadowDir = AnimValue(l.LightDirI, curves, index, n);
  p.ishadowOffset = AnimValue(l.IShadowOffset, curves, index, n);
  p.ishadowDensity = AnimValue(l.IShadowDensity, curves, index, n);
  p.ishadowDiffuse = AnimValue(l.IShadowDiffuse, curves, index, n);
  p.hilightDir = AnimValue(l.LightDirE, curves, index, n);
  p.hilightOffset = AnimValue(l.HilightOffset, curves, index, n);
  p.hilightDensity = AnimValue(l.HilightDensity, curves, index, n);

  // The angle goes to radians in double.
  const double a1 = static_cast<double>(l.Angle.v1) * kPi / 180;
  p.angle = a1;
  if (n >= 2 && l.Angle.animate != 0) {
    const float t = core::EvaluateCurve(CurveOf(curves, l.Angle.curve), index, n);
    p.angle = a1 + (static_cast<double>(l.Angle.v2) * kPi / 180 - a1) * static_cast<double>(t);
  }
  p.fit = l.Primitive == core::kPrimImage ? l.AutoFit : 1;
  return p;
}

namespace {

// Calls draw(source, params) for every pass of frame `frame` that draws something, with
// the pass's source: the caller's scratch raster for Image and Text layers drawn per pass
// (or the layer's own, rewritten, without one), else the layer's SourceBitmap with
// `sourceBounds` when given. Stops at a pass whose zoom is 0.
template <typename Draw>
void ForEachPass(core::Layer& layer, int32_t frame, int32_t count, core::LayerBitmap* scratch,
                 ScratchContent* content, const AlphaBounds* sourceBounds, bool sourceIsStatic, Draw draw) {
  static const core::AnimCurve kDefaultCurves[core::kCurveCount] = {};
  const core::AnimCurve* curves = layer.document != nullptr ? layer.document->curves : kDefaultCurves;
  const bool perPass = layer.Primitive == core::kPrimImage || layer.Primitive == core::kPrimText;

  const PassPlan plan = PlanPasses(layer, frame, count);
  for (int32_t k = 0; k < plan.passes; ++k) {
    const int32_t index = plan.firstIndex + k;
    SourceView source;
    // A text that is the static one shows the static raster.
    const bool staticText = perPass && sourceIsStatic && layer.Primitive == core::kPrimText &&
                            FrameText(layer.PrimText, index, plan.passCount) == FrameText(layer.PrimText, 0, 0);
    if (staticText) {
      source =
          SourceView{layer.SourceBitmap.pixels.data(), layer.SourceBitmap.width, layer.SourceBitmap.height};
      if (sourceBounds != nullptr) source.bounds = *sourceBounds;
    } else if (perPass && scratch != nullptr) {
      // Drawn into the caller's raster; the layer is only read. An Image pass draws its
      // layer's picture frame alone, so one that is there already stays, with its bounds.
      const bool image = layer.Primitive == core::kPrimImage;
      const int32_t picture = image ? ImageFrameIndex(layer.PrimFrames, index, plan.passCount) : -1;
      const bool drawn = content != nullptr && image && content->layer == &layer &&
                         content->picture == picture && !scratch->Empty();
      if (!drawn) {
        if (content != nullptr) *content = {};
        if (layer.document == nullptr ||
            !RenderPrimitiveInto(layer, *layer.document, *scratch, index, plan.passCount)) {
          scratch->Release();
        } else if (content != nullptr && image) {
          *content = {&layer, picture,
                      FindAlphaBounds(scratch->pixels.data(), scratch->width, scratch->height)};
        }
      }
      source = SourceView{scratch->pixels.data(), scratch->width, scratch->height};
      if (content != nullptr && content->layer == &layer && image) source.bounds = content->bounds;
    } else {
      if (perPass) RenderPrimitive(layer, index, plan.passCount);
      source =
          SourceView{layer.SourceBitmap.pixels.data(), layer.SourceBitmap.width, layer.SourceBitmap.height};
      if (!perPass && sourceBounds != nullptr) source.bounds = *sourceBounds;
    }
    const LayerFrameParams p = EvaluateLayerParams(layer, curves, index, plan.passCount);
    if (p.zoomX == 0.0f || p.zoomY == 0.0f) return;
    if (source.pixels == nullptr || source.width <= 0 || source.height <= 0) continue;
    draw(source, p);
  }
}

}  // namespace

void RenderLayerFrame(core::Layer& layer, uint32_t* dest, int32_t w, int32_t h, int32_t stride, int32_t frame,
                      int32_t count, bool fillGrey, bool force, core::LayerBitmap* scratch,
                      KernelChoice kernels, EffectScratch* effects, ScratchContent* content,
                      const AlphaBounds* sourceBounds) {
  if (layer.SourceBitmap.Empty() || dest == nullptr || w <= 0 || h <= 0) return;
  if (!force && layer.Enable == 0) return;
  if (fillGrey) {
    for (int32_t y = 0; y < h; ++y) std::fill_n(dest + static_cast<int64_t>(y) * stride, w, 0xFF808080u);
  }
  if (!FrameMaskShows(layer, frame, count)) return;
  ForEachPass(layer, frame, count, scratch, content, sourceBounds, false,
              [&](const SourceView& source, const LayerFrameParams& p) {
                ApplyLayerEffects(layer, source, p, dest, w, h, stride, kernels, effects);
              });
}

LayerPixels RenderLayerFrameOverTransparency(core::Layer& layer, int32_t w, int32_t h, int32_t frame,
                                             int32_t count, const LayerFrameTools& tools,
                                             std::vector<uint32_t>& canvas) {
  if (layer.SourceBitmap.Empty() || w <= 0 || h <= 0 || layer.Enable == 0) return {};
  if (!FrameMaskShows(layer, frame, count)) return {};
  EffectScratch own;
  EffectScratch& effects = tools.effects != nullptr ? *tools.effects : own;
  if (PlanPasses(layer, frame, count).passes == 1 && tools.kernels == KernelChoice::kFast) {
    LayerPixels out;
    ForEachPass(layer, frame, count, tools.scratch, tools.content, tools.sourceBounds, tools.sourceIsStatic,
                [&](const SourceView& source, const LayerFrameParams& p) {
                  out = ApplyLayerEffectsOverTransparency(layer, source, p, w, h, effects);
                });
    return out;
  }
  // Several passes blend over each other, and the reference loops know no crop: a whole
  // frame of the caller's.
  if (BufferBytes(w, h) > kMaxBufferBytes) throw std::bad_alloc();
  canvas.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  ForEachPass(layer, frame, count, tools.scratch, tools.content, tools.sourceBounds, tools.sourceIsStatic,
              [&](const SourceView& source, const LayerFrameParams& p) {
                ApplyLayerEffects(layer, source, p, canvas.data(), w, h, w, tools.kernels, &effects);
              });
  LayerPixels out;
  out.rect = FrameRectOf(w, h);
  out.pixels = canvas.data();
  out.stride = w;
  return out;
}

}  // namespace render
