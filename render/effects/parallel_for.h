#pragma once
// A small fork-join loop over independent work items on a fixed number of threads.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace render {

// Calls body(item, worker) once for every item in 0 .. count - 1, spread over `threads`
// workers (the calling thread is worker 0; at most `count` workers run). Items are
// handed out in order, one at a time, so long and short items balance. When a body
// throws, no further items are started and the first exception is rethrown once every
// worker has stopped.
void ParallelFor(size_t count, int32_t threads, const std::function<void(size_t item, int32_t worker)>& body);

}  // namespace render
