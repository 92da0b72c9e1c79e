#pragma once
// SampleBilinear with the same results at a fraction of the cost: the four channels of
// each lerp run side by side in SSE2 registers (two doubles each), with the very
// operations of the scalar form (double subtract, multiply and add, then rounding to
// float), so every lane rounds exactly as SampleBilinear does. Where the compiler has no
// SSE2 the scalar form is used.
#include <cstdint>

#include "render/effects/sampling.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace render {

#if defined(__SSE2__)

namespace bilinear_detail {

// The bytes B, G, R, A of a pixel as two pairs of doubles.
inline void Lanes(uint32_t p, __m128d& lo, __m128d& hi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero), zero);
  lo = _mm_cvtepi32_pd(v);
  hi = _mm_cvtepi32_pd(_mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
}

// a + (b - a) * f in each of four lanes, in double, rounded to float.
inline __m128 Lerp4(__m128d aLo, __m128d aHi, __m128d bLo, __m128d bHi, __m128d f) {
  const __m128 lo = _mm_cvtpd_ps(_mm_add_pd(aLo, _mm_mul_pd(_mm_sub_pd(bLo, aLo), f)));
  const __m128 hi = _mm_cvtpd_ps(_mm_add_pd(aHi, _mm_mul_pd(_mm_sub_pd(bHi, aHi), f)));
  return _mm_movelh_ps(lo, hi);
}

}  // namespace bilinear_detail

inline uint32_t SampleBilinearFast(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, double fx,
                                   double fy) {
  using namespace bilinear_detail;
  // A transparent neighbour lends no colour: its partner's colour stands in for it (a
  // lerp of a value with itself gives the value), while the alphas stay their own.
  constexpr uint32_t kAlpha = 0xFF000000u;
  uint32_t l0 = p00, r0 = p10, l1 = p01, r1 = p11;
  if ((p00 >> 24) == 0)
    l0 = (p10 & ~kAlpha) | (p00 & kAlpha);
  else if ((p10 >> 24) == 0)
    r0 = (p00 & ~kAlpha) | (p10 & kAlpha);
  if ((p01 >> 24) == 0)
    l1 = (p11 & ~kAlpha) | (p01 & kAlpha);
  else if ((p11 >> 24) == 0)
    r1 = (p01 & ~kAlpha) | (p11 & kAlpha);
  __m128d l0Lo, l0Hi, r0Lo, r0Hi, l1Lo, l1Hi, r1Lo, r1Hi;
  Lanes(l0, l0Lo, l0Hi);
  Lanes(r0, r0Lo, r0Hi);
  Lanes(l1, l1Lo, l1Hi);
  Lanes(r1, r1Lo, r1Hi);
  const __m128d vfx = _mm_set1_pd(fx);
  __m128 top = Lerp4(l0Lo, l0Hi, r0Lo, r0Hi, vfx);
  __m128 bottom = Lerp4(l1Lo, l1Hi, r1Lo, r1Hi, vfx);
  // A row of alpha 0 lends no colour either: the other row's colours stand in.
  const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
  const float topAlpha = _mm_cvtss_f32(_mm_shuffle_ps(top, top, _MM_SHUFFLE(3, 3, 3, 3)));
  const float bottomAlpha = _mm_cvtss_f32(_mm_shuffle_ps(bottom, bottom, _MM_SHUFFLE(3, 3, 3, 3)));
  if (topAlpha == 0.0f)
    top = _mm_or_ps(_mm_and_ps(alphaLane, top), _mm_andnot_ps(alphaLane, bottom));
  else if (bottomAlpha == 0.0f)
    bottom = _mm_or_ps(_mm_and_ps(alphaLane, bottom), _mm_andnot_ps(alphaLane, top));
  const __m128 c = Lerp4(_mm_cvtps_pd(top), _mm_cvtps_pd(_mm_movehl_ps(top, top)), _mm_cvtps_pd(bottom),
                         _mm_cvtps_pd(_mm_movehl_ps(bottom, bottom)), _mm_set1_pd(fy));
  // Truncated to integers, masked to eight bits, packed B, G, R, A.
  const __m128i bytes = _mm_and_si128(_mm_cvttps_epi32(c), _mm_set1_epi32(0xFF));
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
}

#else

inline uint32_t SampleBilinearFast(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, double fx,
                                   double fy) {
  return SampleBilinear(p00, p10, p01, p11, fx, fy);
}

#endif

}  // namespace render
