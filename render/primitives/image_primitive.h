#pragma once
#include <cstdint>

#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// Draws frame `frame` of `frameCount` of the layer's picture (canvas.imageSurface, all
// frames) into the canvas: the picture frame chosen by ImageFrameIndex is copied unchanged
// and then given the layer's transparency (Transparent: 0 file alpha, 1 opaque, 2 keyed on
// the top-left pixel's colour, with IntelliAlpha unblending).
void DrawImagePrimitive(PrimCanvas& canvas, const core::Layer& layer, int frame, int frameCount);

// The picture frame shown on output frame `frame` of `frameCount`:
// min(pictureFrames * frame / (frameCount - 1), pictureFrames - 1) in integer arithmetic,
// and 0 for a single output frame. Never negative.
int ImageFrameIndex(int pictureFrames, int frame, int frameCount);

// Alpha step of intelligent alpha: 255 - level * 254 / 100 (integer division), at most 16.
// Levels above 100 (outside the editor's range) give 1 rather than a step that never ends.
int IntelliAlphaStep(int level);

// The pixel P (0xAARRGGBB, alpha ignored) taken apart as the key colour K (0x00RRGGBB)
// blended with an unknown colour C at alpha a: the least a on the grid s, 2s, ... (255
// last) for which C = (P - K * (1 - a / 256)) / (a / 256) lies in 0..255 for all channels.
// Returns a << 24 | C; a pixel equal to K gives K with alpha 0.
// UnblendKey computes the least alpha directly from the three channels' bounds (integer
// arithmetic, one pass); UnblendKeyLiteral is the literal loop over a = s, 2s, ... in
// single precision, kept as the reference the direct form is tested against.
uint32_t UnblendKey(uint32_t key, uint32_t pixel, int step);
uint32_t UnblendKeyLiteral(uint32_t key, uint32_t pixel, int step);

}  // namespace render
