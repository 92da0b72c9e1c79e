#pragma once
// A fork-join loop over independent work items, run by the calling thread and helpers
// from one pool of threads that lives as long as the process.
//
// The helpers are kept rather than started per call: starting threads costs a stack
// mapping and its unmapping (which interrupts every core), and the per-thread caches of
// the font engine would be rebuilt by every new thread.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace core {

// Calls body(item, worker) once for every item in 0 .. count - 1, spread over `threads`
// workers (the calling thread is worker 0; at most `count` workers run, and fewer when
// the pool's helpers are busy, down to the calling thread alone). Worker numbers are
// distinct among the workers of one call and below `threads`. Items are handed out in
// order, one at a time, so long and short items balance. When a body throws, no further
// items are started and the first exception is rethrown once every worker has stopped.
// Calls may nest and may come from several threads at once.
void ParallelFor(size_t count, int32_t threads, const std::function<void(size_t item, int32_t worker)>& body);

}  // namespace core
