#include "render/effects/frame_signature.h"

#include <bit>

#include "core/document.h"
#include "core/primitive_table.h"
#include "render/effects/layer_frame.h"
#include "render/primitives/frame_text.h"

namespace render {

namespace {

// A new field of LayerFrameParams must be added to AppendParams below.
static_assert(sizeof(LayerFrameParams) == 128, "LayerFrameParams changed: update AppendParams");

void Push(std::vector<uint32_t>& key, float v) {
  key.push_back(std::bit_cast<uint32_t>(v));
}
void Push(std::vector<uint32_t>& key, int32_t v) {
  key.push_back(static_cast<uint32_t>(v));
}
void Push(std::vector<uint32_t>& key, double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  key.push_back(static_cast<uint32_t>(bits));
  key.push_back(static_cast<uint32_t>(bits >> 32));
}

// Bit patterns, not values: -0.0 and 0.0 (or two NaNs) are kept apart.
void AppendParams(std::vector<uint32_t>& key, const LayerFrameParams& p) {
  Push(key, p.zoomX);
  Push(key, p.zoomY);
  Push(key, p.offsetX);
  Push(key, p.offsetY);
  Push(key, p.rotCenterX);
  Push(key, p.rotCenterY);
  Push(key, p.alpha);
  Push(key, p.brightness);
  Push(key, p.contrast);
  Push(key, p.saturation);
  Push(key, p.hue);
  Push(key, p.maskStart);
  Push(key, p.maskStop);
  Push(key, p.mask2Start);
  Push(key, p.mask2Stop);
  Push(key, p.lightDir);
  Push(key, p.lighting);
  Push(key, p.shadowDir);
  Push(key, p.shadowOffset);
  Push(key, p.shadowDensity);
  Push(key, p.shadowDiffuse);
  Push(key, p.ishadowDir);
  Push(key, p.ishadowOffset);
  Push(key, p.ishadowDensity);
  Push(key, p.ishadowDiffuse);
  Push(key, p.hilightDir);
  Push(key, p.hilightOffset);
  Push(key, p.hilightDensity);
  Push(key, p.angle);
  Push(key, p.fit);
}

void AppendText(std::vector<uint32_t>& key, const QString& text) {
  Push(key, static_cast<int32_t>(text.size()));
  for (QChar c : text) key.push_back(c.unicode());
}

}  // namespace

std::vector<uint32_t> FrameSignature(const core::Layer& layer, int32_t frame, int32_t count) {
  std::vector<uint32_t> key;
  if (!FrameMaskShows(layer, frame, count)) {
    key.push_back(0);
    return key;
  }
  key.push_back(1);
  static const core::AnimCurve kDefaultCurves[core::kCurveCount] = {};
  const core::AnimCurve* curves = layer.document != nullptr ? layer.document->curves : kDefaultCurves;
  const PassPlan plan = PlanPasses(layer, frame, count);
  for (int32_t k = 0; k < plan.passes; ++k) {
    const int32_t index = plan.firstIndex + k;
    if (layer.Primitive == core::kPrimImage) {
      // Each pass may show another picture of the series.
      Push(key, index);
      Push(key, plan.passCount);
    } else if (layer.Primitive == core::kPrimText) {
      // A pass's raster depends on the frame only through the text it shows.
      AppendText(key, FrameText(layer.PrimText, index, plan.passCount));
    }
    const LayerFrameParams p = EvaluateLayerParams(layer, curves, index, plan.passCount);
    AppendParams(key, p);
    if (p.zoomX == 0.0f || p.zoomY == 0.0f) break;  // the driver stops here
  }
  return key;
}

}  // namespace render
