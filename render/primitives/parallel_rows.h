#pragma once
// Splitting a raster's rows over threads for primitives whose rows are independent.
#include <cstdint>
#include <functional>

namespace render {

// Calls body(first, last) for consecutive bands of rows covering 0 .. height - 1 exactly
// once, on up to `threads` threads (the calling thread takes part). With one thread, or
// when no further thread can be started, the bands run on the calling thread. The body
// must not throw and must write only the rows of its band.
void ParallelRows(int32_t height, int32_t threads,
                  const std::function<void(int32_t first, int32_t last)>& body);

}  // namespace render
