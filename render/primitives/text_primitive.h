#pragma once
#include <QFont>

#include "core/layer.h"
#include "render/primitives/prim_canvas.h"

namespace render {

// Draws the layer's frame text for frame `frame` of `frameCount` into the canvas: white
// text on opaque black (antialiased, or aliased when `antialias` is off), then every pixel
// becomes the layer colour with the drawn coverage (the blue byte) as alpha. Safe to call
// on several threads at once for different canvases.
void DrawTextPrimitive(PrimCanvas& canvas, const core::Layer& layer, int frame, int frameCount,
                       bool antialias);

// Em size of antialiased text in pixels: PrimSize * min(w, h) / 100 in float.
float TextEmSize(int primSize, int w, int h);
// Character height of aliased text: PrimSize * min(w, h) / 100 (integer division), at least 1.
int TextCharHeight(int primSize, int w, int h);

// The font the primitive draws with on a w x h canvas, sized in pixels. `outline` (when
// given) tells whether the family is an installed outline font, which the antialiased path
// needs for fractional sizes; other families are drawn at a whole pixel size.
QFont TextFont(const core::LayerParams& params, int w, int h, bool antialias, bool* outline = nullptr);

}  // namespace render
