#include "cli/grid_fit.h"

namespace cli {

int32_t AutoGridColumns(int64_t width, int64_t height, int32_t frames, int64_t maxSide, bool horizontal) {
  if (width <= 0 || height <= 0 || frames <= 0 || width > maxSide || height > maxSide) return 0;
  const int64_t n = frames;
  if (horizontal && n * width <= maxSide) return frames;
  if (!horizontal && n * height <= maxSide) return 1;
  int64_t columns = 0;
  if (horizontal) {
    columns = maxSide / width;
  } else {
    const int64_t rowsThatFit = maxSide / height;
    columns = (n + rowsThatFit - 1) / rowsThatFit;
  }
  const int64_t rows = (n + columns - 1) / columns;
  if (columns * width > maxSide || rows * height > maxSide) return 0;
  return static_cast<int32_t>(columns);
}

}  // namespace cli
