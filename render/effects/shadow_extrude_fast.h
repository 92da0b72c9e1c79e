#pragma once
// The drop shadow's shape, computed only where the layer can reach.
#include <cstdint>

#include "render/effects/row_bands.h"

namespace render {

// Same contract and result as ShadowExtrude. Pixels whose every copy reads taps outside
// the bounding box of the layer's non-transparent pixels have best = 0 and get the
// plain colour; only the band the shifted box can reach is computed tap by tap.
void ShadowExtrudeFast(uint32_t* out, const uint32_t* in, int32_t w, int32_t h, int32_t type, float gradate,
                       float offset, float dx, float dy, int32_t density, uint32_t colour);

// The same over a w x h part of a frame whose pixel (0, 0) is the frame's (originX,
// originY) and outside which the frame's alphas are 0: the shadow of the whole frame
// there (positions are rounded in frame coordinates). The rows go to `rows` (workers and
// stop question).
void ShadowExtrudeFast(uint32_t* out, const uint32_t* in, int32_t w, int32_t h, int32_t type, float gradate,
                       float offset, float dx, float dy, int32_t density, uint32_t colour, int32_t originX,
                       int32_t originY, const RowWork& rows);

}  // namespace render
