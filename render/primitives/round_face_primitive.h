#pragma once
#include "core/layer.h"
#include "render/primitives/prim_canvas.h"
#include "render/primitives/texture.h"

namespace render {

// Shading modes of the round face.
enum RoundFaceMode : int { kRoundFaceFlat = 0, kRoundFaceMetal = 1, kRoundFaceSphere = 2 };

// "CircleFill" (flat), "MetalCircle" (four radial lobes) and "Sphere" (lit ball): an
// elliptic face filling the raster, squeezed by PrimAspect, with an optional emboss bevel
// of PrimEmboss percent of the radius and the texture perturbing the face brightness.
// The rows are independent and are drawn on up to `threads` threads; the pixels are the
// same for every count.
void DrawRoundFace(PrimCanvas& canvas, const core::LayerParams& params, const LayerTexture& texture, int mode,
                   int threads = 1);

}  // namespace render
