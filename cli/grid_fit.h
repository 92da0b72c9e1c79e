#pragma once
// The columns of a strip laid out so that neither side exceeds a limit (--grid auto):
// some graphics back ends take textures of at most 16384 pixels a side.
#include <cstdint>

namespace cli {

// Columns for `frames` frames of width x height, in rows left to right, top to bottom:
// the design's own layout (one row when horizontal, one column otherwise) when it fits
// in maxSide; else, for a horizontal design, as many frames to a row as fit, and for a
// vertical one, as few columns as the height allows. 0 when no layout fits.
int32_t AutoGridColumns(int64_t width, int64_t height, int32_t frames, int64_t maxSide, bool horizontal);

}  // namespace cli
