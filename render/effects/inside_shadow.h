#pragma once
// The inside shadow: the layer's inverse coverage, sampled from the light's side and
// blurred, kept inside the layer by its alpha. A negative density gives a white shadow.
#include <cstdint>

#include "render/effects/layer_frame_params.h"
#include "render/effects/light_vector.h"
#include "render/effects/pixel_rect.h"
#include "render/effects/render_settings.h"
#include "render/effects/row_bands.h"

namespace render {

struct InsideShadowParams {
  LightVector dir;
  float offset = 0.0f;  // percent of min(w, h)
  int32_t density = 0;  // percent; negative = white shadow
  int32_t diffuse = 0;  // percent, see DiffuseRadius
};

// The inside-shadow values of one pass; the shadow uses its own direction only when
// ownDir (the layer's LightDirIEn) is set, else the light direction.
InsideShadowParams MakeInsideShadowParams(const LayerFrameParams& p, bool ownDir);

// The whole inside shadow of layerWork into innerShadow, using shadowShape as scratch.
// All three buffers are w x h. Does nothing when the density is 0.
// `kernels` picks the running-sum blur or the reference one (same pixels).
void RenderInsideShadow(uint32_t* innerShadow, uint32_t* shadowShape, const uint32_t* layerWork, int32_t w,
                        int32_t h, const InsideShadowParams& p, KernelChoice kernels = KernelChoice::kFast);

// The same with the fast kernels over a w x h part of a frame placed by `place` that holds
// every pixel of the layer whose alpha is not 0: the offset and the blur radius follow
// the frame. Outside the layer the shape is the plain fill, which the blur reads there
// and beyond the part alike, so the shadow inside the part is that of the whole frame.
// The rows go to `rows` (workers and stop question).
void RenderInsideShadow(uint32_t* innerShadow, uint32_t* shadowShape, const uint32_t* layerWork, int32_t w,
                        int32_t h, const InsideShadowParams& p, const FramePlacement& place,
                        const RowWork& rows);

}  // namespace render
