#pragma once
// Drawing one bitmap onto another, scaled into a rectangle, with source-over blending.
#include <QRect>

#include "core/layer_bitmap.h"

namespace storage {

// Draws all of `src` scaled into `target` on `dst` (smooth filtering, source-over; both
// bitmaps straight ARGB). Parts of `target` outside `dst` are clipped. Empty bitmaps or an
// empty target draw nothing. `dst` and `src` must be different bitmaps.
void DrawBitmapScaled(core::LayerBitmap& dst, const QRect& target, const core::LayerBitmap& src);

}  // namespace storage
