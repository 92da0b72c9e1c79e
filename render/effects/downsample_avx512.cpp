// The block reduction with AVX-512, for processors that have it (kernel_table.cpp
// chooses), for blocks of 2 x 2 and 4 x 4: sixteen output pixels at a time, their blocks'
// sums of alpha, red, green, blue and non-transparent pixels added up in integer lanes
// (exact in any order) and divided as the plain form divides. Other factors, and the
// pixels at the end of a row, go to the plain form.
#include "render/effects/downsample.h"

#include "render/effects/simd_target.h"

#if defined(PIVAREL_HAS_AVX512_TARGET)

#include <immintrin.h>

namespace render {

namespace {

// The five sums of a block, one lane per pixel of the first row of the blocks (the lanes
// of a block added up later).
struct Sums {
  __m512i a, r, g, b, n;
};

PIVAREL_AVX512 inline void Add(Sums& s, __m512i p) {
  const __m512i byte = _mm512_set1_epi32(0xFF);
  // A transparent pixel adds nothing but to the count of samples, which is not summed.
  p = _mm512_maskz_mov_epi32(_mm512_test_epi32_mask(p, _mm512_set1_epi32(static_cast<int32_t>(0xFF000000u))),
                             p);
  s.a = _mm512_add_epi32(s.a, _mm512_srli_epi32(p, 24));
  s.r = _mm512_add_epi32(s.r, _mm512_and_si512(_mm512_srli_epi32(p, 16), byte));
  s.g = _mm512_add_epi32(s.g, _mm512_and_si512(_mm512_srli_epi32(p, 8), byte));
  s.b = _mm512_add_epi32(s.b, _mm512_and_si512(p, byte));
  s.n = _mm512_add_epi32(s.n, _mm512_min_epu32(_mm512_srli_epi32(p, 24), _mm512_set1_epi32(1)));
}

// Every lane the sum of its group of f lanes (f = 2 or 4, groups within 128-bit lanes).
PIVAREL_AVX512 inline __m512i GroupSum(__m512i v, int32_t f) {
  v = _mm512_add_epi32(v, _mm512_shuffle_epi32(v, _MM_PERM_CDAB));
  if (f == 4) v = _mm512_add_epi32(v, _mm512_shuffle_epi32(v, _MM_PERM_BADC));
  return v;
}

// Sixteen output pixels from the group sums of `chunks` vectors of sixteen lanes each
// (f = 4: four vectors, a block in every four lanes; f = 2: two, in every two).
PIVAREL_AVX512 inline __m512i Gather16(const __m512i* v, int32_t f) {
  if (f == 2) {
    const __m512i idx = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    return _mm512_permutex2var_epi32(v[0], idx, v[1]);
  }
  const __m512i idx = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 0, 4, 8, 12, 16, 20, 24, 28);
  const __m512i lo = _mm512_permutex2var_epi32(v[0], idx, v[1]);
  const __m512i hi = _mm512_permutex2var_epi32(v[2], idx, v[3]);
  return _mm512_shuffle_i64x2(lo, hi, _MM_SHUFFLE(1, 0, 1, 0));
}

// The sixteen sums divided by their counts, through the reciprocals q (see DivideBlockSum).
PIVAREL_AVX512 inline __m512i Divide(const __m512i* sums, int32_t f, __m512i q) {
  return _mm512_srli_epi32(_mm512_mullo_epi32(Gather16(sums, f), q), kBlockReciprocalShift);
}

}  // namespace

PIVAREL_AVX512 void DownsampleBlocksAvx512(const uint32_t* src, int32_t srcStride, uint32_t* dst,
                                           int32_t dstStride, int32_t outW, int32_t outH, int32_t f) {
  if (f != 2 && f != 4) {
    DownsampleBlocksScalar(src, srcStride, dst, dstStride, outW, outH, f);
    return;
  }
  // The reciprocals of the counts 0 .. 16, as the plain form divides; the seventeenth sits
  // in the second table of the two-table lookup.
  alignas(64) uint32_t table[32] = {};
  for (uint32_t c = 0; c <= 16; ++c) table[c] = BlockReciprocal(c);
  const __m512i recipLo = _mm512_load_si512(table), recipHi = _mm512_load_si512(table + 16);
  const int32_t chunks = f;  // vectors of sixteen source pixels per row for sixteen outputs
  const int32_t vectorW = outW / 16 * 16;
  for (int32_t oy = 0; oy < outH; ++oy) {
    uint32_t* out = dst + static_cast<int64_t>(oy) * dstStride;
    const uint32_t* block = src + static_cast<int64_t>(oy) * f * srcStride;
    for (int32_t ox = 0; ox < vectorW; ox += 16) {
      __m512i a[4], r[4], g[4], b[4], n[4];
      for (int32_t c = 0; c < chunks; ++c) {
        Sums s{_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(),
               _mm512_setzero_si512()};
        for (int32_t by = 0; by < f; ++by)
          Add(s, _mm512_loadu_si512(block + static_cast<int64_t>(by) * srcStride +
                                    static_cast<int64_t>(ox) * f + c * 16));
        a[c] = GroupSum(s.a, f);
        r[c] = GroupSum(s.r, f);
        g[c] = GroupSum(s.g, f);
        b[c] = GroupSum(s.b, f);
        n[c] = GroupSum(s.n, f);
      }
      const __m512i count = Gather16(n, f);
      const __m512i q = _mm512_permutex2var_epi32(recipLo, count, recipHi);
      __m512i v = _mm512_slli_epi32(Divide(a, f, q), 24);
      v = _mm512_or_si512(v, _mm512_slli_epi32(Divide(r, f, q), 16));
      v = _mm512_or_si512(v, _mm512_slli_epi32(Divide(g, f, q), 8));
      v = _mm512_or_si512(v, Divide(b, f, q));
      // A block of transparent pixels alone gives transparent black.
      _mm512_storeu_si512(out + ox, _mm512_maskz_mov_epi32(_mm512_test_epi32_mask(count, count), v));
    }
    if (vectorW < outW)
      DownsampleBlocksScalar(block + static_cast<int64_t>(vectorW) * f, srcStride, out + vectorW, dstStride,
                             outW - vectorW, 1, f);
  }
}

}  // namespace render

#endif
