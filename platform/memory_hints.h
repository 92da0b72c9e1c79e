#pragma once
// Hints to the system's memory manager; each does nothing where it has no such hint.
#include <cstddef>

namespace platform {

// Asks for large pages over the whole large pages inside a big buffer (fewer page faults
// and translation misses for raster buffers of many megabytes).
void PreferLargePages(void* data, size_t bytes);

// Gives the memory the allocator holds free back to the system (after big buffers have
// gone, which the allocator would otherwise keep for later allocations).
void ReturnFreeMemory();

}  // namespace platform
