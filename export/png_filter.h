#pragma once
// The row filters of the PNG encoder (RGBA, 4 bytes a pixel). Each row takes the filter
// type (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth) whose filtered bytes, read as signed
// bytes, have the smallest sum of absolute values; the lowest type wins a tie.
#include <cstddef>
#include <cstdint>

namespace exports {

// Writes the chosen type and the n filtered bytes of `cur` to out (1 + n bytes). `prev`
// is the row above, unfiltered (zeros for the first row). The plain per-byte loops.
void FilterRowReference(const uint8_t* cur, const uint8_t* prev, size_t n, uint8_t* out);

// The same bytes, sixteen at a time where the compiler has SSE2.
void FilterRow(const uint8_t* cur, const uint8_t* prev, size_t n, uint8_t* out);

}  // namespace exports
