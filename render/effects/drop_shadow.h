#pragma once
// The drop shadow: the layer's alpha cast away from the light, as one offset copy
// ("Spot") or as the maximum over copies along the offset ("Line"), then blurred.
// A negative density gives a white shadow.
#include <cstdint>

#include "render/effects/layer_frame_params.h"
#include "render/effects/light_vector.h"
#include "render/effects/pixel_rect.h"
#include "render/effects/render_settings.h"
#include "render/effects/row_bands.h"

namespace render {

enum ShadowTypeCode : int32_t {
  kShadowSpot = 0,
  kShadowLine = 1,
};

struct DropShadowParams {
  LightVector dir;
  float offset = 0.0f;  // percent of min(w, h)
  int32_t density = 0;  // percent; negative = white shadow
  int32_t diffuse = 0;  // percent, see DiffuseRadius
  int32_t type = kShadowSpot;
  float gradate = 0.0f;  // percent by which a "Line" shadow fades along its length
};

// The drop-shadow values of one pass; the shadow uses its own direction only when ownDir
// (the layer's LightDirDEn) is set, else the light direction.
DropShadowParams MakeDropShadowParams(const LayerFrameParams& p, bool ownDir, int32_t type, float gradate);

// out(x, y) = (trunc(density * best / 100) << 24) + colour, where best is the largest
// weighted bilinear alpha of `in` sampled at k * (dx, dy) * offset / n pixels back from
// (x, y) for k = 1..n; n = trunc(offset) for a "Line" (at least 1), 1 for a "Spot". Alphas
// outside the buffer read as 0. Weight of copy k = (n - k + 1) * gradate / n + (100 -
// gradate) percent. offset is in pixels; density must be non-negative here.
void ShadowExtrude(uint32_t* out, const uint32_t* in, int32_t w, int32_t h, int32_t type, float gradate,
                   float offset, float dx, float dy, int32_t density, uint32_t colour);

// The whole drop shadow of layerWork into dropShadow, using shadowShape as scratch. All
// three buffers are w x h. Does nothing when the density is 0. `kernels` picks the
// running-sum blur or the reference one (same pixels).
void RenderDropShadow(uint32_t* dropShadow, uint32_t* shadowShape, const uint32_t* layerWork, int32_t w,
                      int32_t h, const DropShadowParams& p, KernelChoice kernels = KernelChoice::kFast);

// The same with the fast kernels over a w x h part of a frame placed by `place`: the
// offset and the blur radius follow the frame. The part must hold every pixel the shadow
// reaches (see DropShadowReach); outside it the shadow is transparent. The rows go to
// `rows` (workers and stop question).
void RenderDropShadow(uint32_t* dropShadow, uint32_t* shadowShape, const uint32_t* layerWork, int32_t w,
                      int32_t h, const DropShadowParams& p, const FramePlacement& place, const RowWork& rows);

// How far the drop shadow of a frameW x frameH frame reaches beyond the layer's pixels
// (the shift away from the light, the taps of its
// bilinear reads and the blur radius); all of INT32_MAX for shifts that are not finite.
Margins DropShadowReach(const DropShadowParams& p, int32_t frameW, int32_t frameH);

}  // namespace render
