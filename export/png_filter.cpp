#include "export/png_filter.h"

#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace exports {

namespace {

inline uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Byte i of the row filtered with `type`; a and c are 0 left of the first pixel.
inline uint8_t Filtered(int type, const uint8_t* cur, const uint8_t* prev, size_t i) {
  const int a = i >= 4 ? cur[i - 4] : 0, b = prev[i], c = i >= 4 ? prev[i - 4] : 0;
  const uint8_t x = cur[i];
  switch (type) {
    case 1:
      return static_cast<uint8_t>(x - a);
    case 2:
      return static_cast<uint8_t>(x - b);
    case 3:
      return static_cast<uint8_t>(x - ((a + b) >> 1));
    case 4:
      return static_cast<uint8_t>(x - Paeth(a, b, c));
    default:
      return x;
  }
}

inline uint32_t Cost(uint8_t v) {
  return v < 128 ? v : 256u - v;
}

void Write(int type, const uint8_t* cur, const uint8_t* prev, size_t from, size_t n, uint8_t* out) {
  for (size_t i = from; i < n; ++i) out[i] = Filtered(type, cur, prev, i);
}

#if defined(__SSE2__)

// Sixteen bytes from i >= 4 on, filtered with each type.
struct Inputs {
  __m128i x, a, b, c;
  Inputs(const uint8_t* cur, const uint8_t* prev, size_t i)
      : x(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i))),
        a(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i - 4))),
        b(_mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i))),
        c(_mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i - 4))) {}
};

inline __m128i Abs16(__m128i v) {
  return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// The Paeth predictor of eight lanes of 16 bits.
inline __m128i Paeth16(__m128i a, __m128i b, __m128i c) {
  const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
  const __m128i pa = Abs16(bc), pb = Abs16(ac), pc = Abs16(_mm_add_epi16(bc, ac));
  // pa <= pb && pa <= pc: a; else pb <= pc: b; else c.
  const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  const __m128i notB = _mm_cmpgt_epi16(pb, pc);
  const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(notB, b), _mm_and_si128(notB, c));
  return _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
}

inline __m128i Predict(int type, const Inputs& in) {
  switch (type) {
    case 1:
      return in.a;
    case 2:
      return in.b;
    case 3: {
      // (a + b) >> 1: the rounded-up average less the bit it rounded in.
      const __m128i odd = _mm_and_si128(_mm_xor_si128(in.a, in.b), _mm_set1_epi8(1));
      return _mm_sub_epi8(_mm_avg_epu8(in.a, in.b), odd);
    }
    case 4: {
      const __m128i zero = _mm_setzero_si128();
      const __m128i lo = Paeth16(_mm_unpacklo_epi8(in.a, zero), _mm_unpacklo_epi8(in.b, zero),
                                 _mm_unpacklo_epi8(in.c, zero));
      const __m128i hi = Paeth16(_mm_unpackhi_epi8(in.a, zero), _mm_unpackhi_epi8(in.b, zero),
                                 _mm_unpackhi_epi8(in.c, zero));
      return _mm_packus_epi16(lo, hi);
    }
    default:
      return _mm_setzero_si128();
  }
}

// Sum of the sixteen bytes' costs (each min(v, 256 - v)) added to the two lanes of sum.
inline __m128i AddCost(__m128i sum, __m128i v) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_add_epi64(sum, _mm_sad_epu8(_mm_min_epu8(v, _mm_sub_epi8(zero, v)), zero));
}

#endif

}  // namespace

void FilterRowReference(const uint8_t* cur, const uint8_t* prev, size_t n, uint8_t* out) {
  uint64_t best = UINT64_MAX;
  int bestType = 0;
  for (int type = 0; type <= 4; ++type) {
    uint64_t cost = 0;
    for (size_t i = 0; i < n; ++i) cost += Cost(Filtered(type, cur, prev, i));
    if (cost < best) {
      best = cost;
      bestType = type;
    }
  }
  out[0] = static_cast<uint8_t>(bestType);
  Write(bestType, cur, prev, 0, n, out + 1);
}

void FilterRow(const uint8_t* cur, const uint8_t* prev, size_t n, uint8_t* out) {
#if defined(__SSE2__)
  // The first pixel and the tail byte by byte, the rest sixteen bytes at a time.
  const size_t head = n < 4 ? n : 4;
  const size_t end = n < 4 ? 4 : 4 + (n - 4) / 16 * 16;
  uint64_t costs[5] = {};
  for (int type = 0; type <= 4; ++type) {
    uint64_t cost = 0;
    for (size_t i = 0; i < head; ++i) cost += Cost(Filtered(type, cur, prev, i));
    for (size_t i = end; i < n; ++i) cost += Cost(Filtered(type, cur, prev, i));
    costs[type] = cost;
  }
  __m128i sums[5] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                     _mm_setzero_si128()};
  for (size_t i = 4; i < end; i += 16) {
    const Inputs in(cur, prev, i);
    sums[0] = AddCost(sums[0], in.x);
    for (int type = 1; type <= 4; ++type)
      sums[type] = AddCost(sums[type], _mm_sub_epi8(in.x, Predict(type, in)));
  }
  int bestType = 0;
  for (int type = 0; type <= 4; ++type) {
    alignas(16) uint64_t lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums[type]);
    costs[type] += lanes[0] + lanes[1];
    if (costs[type] < costs[bestType]) bestType = type;
  }
  out[0] = static_cast<uint8_t>(bestType);
  uint8_t* row = out + 1;
  Write(bestType, cur, prev, 0, head, row);
  for (size_t i = 4; i < end; i += 16) {
    const Inputs in(cur, prev, i);
    const __m128i v = bestType == 0 ? in.x : _mm_sub_epi8(in.x, Predict(bestType, in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
  }
  Write(bestType, cur, prev, end, n, row);
#else
  FilterRowReference(cur, prev, n, out);
#endif
}

}  // namespace exports
