// The resample pass's bilinear row sampling with AVX-512, for processors that have it
// (kernel_table.cpp chooses): the AVX2 form's steps eight pixels at a time in eight double
// lanes, with the very operations of SampleBilinear (subtract, multiply, add, round to
// float; this file is compiled without contracting them into fused operations), so every
// lane rounds as the plain form does. Positions near the source's edges go to the plain
// form, the last few pixels of a row to the AVX2 form.
#include "render/effects/sample_rows.h"

#include "render/effects/simd_target.h"

#if defined(PIVAREL_HAS_AVX512_TARGET)

#include <immintrin.h>

namespace render {

namespace {

// The bytes at `shift` of eight pixels as doubles.
PIVAREL_AVX512 inline __m512d Channel(__m256i p, int shift) {
  return _mm512_cvtepi32_pd(_mm256_and_si256(_mm256_srli_epi32(p, shift), _mm256_set1_epi32(0xFF)));
}
// a + (b - a) * f in double, rounded to float.
PIVAREL_AVX512 inline __m256 Lerp(__m512d a, __m512d b, __m512d f) {
  return _mm512_cvtpd_ps(_mm512_add_pd(a, _mm512_mul_pd(_mm512_sub_pd(b, a), f)));
}
PIVAREL_AVX512 inline __m256i Byte(__m256 v) {
  return _mm256_and_si256(_mm256_cvttps_epi32(v), _mm256_set1_epi32(0xFF));
}

// Eight bilinear samples of pixels whose four neighbours lie inside the source.
PIVAREL_AVX512 inline __m256i Bilinear8(__m256i p00, __m256i p10, __m256i p01, __m256i p11, __m512d fx,
                                        __m512d fy) {
  const __m256i zero = _mm256_setzero_si256();
  const __mmask8 a00z = _mm256_cmpeq_epi32_mask(_mm256_srli_epi32(p00, 24), zero);
  const __mmask8 a10z = _mm256_cmpeq_epi32_mask(_mm256_srli_epi32(p10, 24), zero);
  const __mmask8 a01z = _mm256_cmpeq_epi32_mask(_mm256_srli_epi32(p01, 24), zero);
  const __mmask8 a11z = _mm256_cmpeq_epi32_mask(_mm256_srli_epi32(p11, 24), zero);
  // A transparent neighbour lends no colour: its partner's colour stands in for it.
  const __mmask8 topLeft = a00z, topRight = static_cast<__mmask8>(~a00z & a10z);
  const __mmask8 bottomLeft = a01z, bottomRight = static_cast<__mmask8>(~a01z & a11z);
  const __m256 topA = Lerp(Channel(p00, 24), Channel(p10, 24), fx);
  const __m256 bottomA = Lerp(Channel(p01, 24), Channel(p11, 24), fx);
  // A row of alpha 0 lends no colour either: the other row's colours stand in.
  const __mmask8 topAz = _mm256_cmp_ps_mask(topA, _mm256_setzero_ps(), _CMP_EQ_OQ);
  const __mmask8 bottomOnly =
      static_cast<__mmask8>(~topAz & _mm256_cmp_ps_mask(bottomA, _mm256_setzero_ps(), _CMP_EQ_OQ));
  __m256i out = _mm256_slli_epi32(Byte(Lerp(_mm512_cvtps_pd(topA), _mm512_cvtps_pd(bottomA), fy)), 24);
  for (int shift = 0; shift <= 16; shift += 8) {
    const __m512d c00 = Channel(p00, shift), c10 = Channel(p10, shift);
    const __m512d c01 = Channel(p01, shift), c11 = Channel(p11, shift);
    const __m256 top =
        Lerp(_mm512_mask_blend_pd(topLeft, c00, c10), _mm512_mask_blend_pd(topRight, c10, c00), fx);
    const __m256 bottom =
        Lerp(_mm512_mask_blend_pd(bottomLeft, c01, c11), _mm512_mask_blend_pd(bottomRight, c11, c01), fx);
    const __m256 t = _mm256_mask_blend_ps(topAz, top, bottom);
    const __m256 b = _mm256_mask_blend_ps(bottomOnly, bottom, top);
    out = _mm256_or_si256(out,
                          _mm256_slli_epi32(Byte(Lerp(_mm512_cvtps_pd(t), _mm512_cvtps_pd(b), fy)), shift));
  }
  return out;
}

}  // namespace

PIVAREL_AVX512 void SampleBilinearRowAvx512(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0,
                                            int32_t x1, uint32_t edge, uint32_t* out) {
  // Indices of the gathers are 32-bit.
  if ((edge >> 24) != 0 || static_cast<int64_t>(src.width) * src.height >= (int64_t{1} << 31) - 1) {
    SampleBilinearRowScalar(src, m, y, x0, x1, edge, out);
    return;
  }
  const double yd = static_cast<double>(y) + 0.5;
  // m0 * x + m1 * y + m2, in that order, as Matrix3::Apply computes it.
  const __m512d m0 = _mm512_set1_pd(m.m[0]), m1y = _mm512_set1_pd(m.m[1] * yd), m2 = _mm512_set1_pd(m.m[2]);
  const __m512d m3 = _mm512_set1_pd(m.m[3]), m4y = _mm512_set1_pd(m.m[4] * yd), m5 = _mm512_set1_pd(m.m[5]);
  const __m512d half = _mm512_set1_pd(0.5), zero = _mm512_setzero_pd(), minusOne = _mm512_set1_pd(-1.0);
  const __m512d w = _mm512_set1_pd(src.width), h = _mm512_set1_pd(src.height);
  const __m512d w1 = _mm512_set1_pd(src.width - 1), h1 = _mm512_set1_pd(src.height - 1);
  const __m256i stride = _mm256_set1_epi32(src.width);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const int* base = reinterpret_cast<const int*>(src.pixels);
  int32_t x = x0;
  for (; x + 8 <= x1; x += 8) {
    const __m512d xd = _mm512_add_pd(_mm512_cvtepi32_pd(_mm256_add_epi32(_mm256_set1_epi32(x), lanes)), half);
    const __m512d u = _mm512_sub_pd(_mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(m0, xd), m1y), m2), half);
    const __m512d v = _mm512_sub_pd(_mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(m3, xd), m4y), m5), half);
    const __mmask8 inside = _mm512_cmp_pd_mask(u, zero, _CMP_GE_OQ) &
                            _mm512_cmp_pd_mask(v, zero, _CMP_GE_OQ) & _mm512_cmp_pd_mask(u, w1, _CMP_LT_OQ) &
                            _mm512_cmp_pd_mask(v, h1, _CMP_LT_OQ);
    const __mmask8 far = _mm512_cmp_pd_mask(u, minusOne, _CMP_LT_OQ) |
                         _mm512_cmp_pd_mask(v, minusOne, _CMP_LT_OQ) | _mm512_cmp_pd_mask(u, w, _CMP_GE_OQ) |
                         _mm512_cmp_pd_mask(v, h, _CMP_GE_OQ);
    if (far == 0xFF) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (x - x0)), _mm256_setzero_si256());
      continue;
    }
    __m256i result = _mm256_setzero_si256();
    if (inside != 0) {
      // Lanes not inside read nothing (their result is replaced below).
      const __m256i ix = _mm512_maskz_cvttpd_epi32(inside, u);
      const __m256i iy = _mm512_maskz_cvttpd_epi32(inside, v);
      const __m512d fx = _mm512_sub_pd(u, _mm512_cvtepi32_pd(ix));
      const __m512d fy = _mm512_sub_pd(v, _mm512_cvtepi32_pd(iy));
      const __m256i i00 = _mm256_add_epi32(_mm256_mullo_epi32(iy, stride), ix);
      // Each row's pair of neighbours in one 64-bit read.
      const __m256i none = _mm256_setzero_si256();
      const __m512i top = _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), inside, i00, base, 4);
      const __m512i bottom =
          _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), inside, _mm256_add_epi32(i00, stride), base, 4);
      const __m256i p00 = _mm512_cvtepi64_epi32(top), p10 = _mm512_cvtepi64_epi32(_mm512_srli_epi64(top, 32));
      const __m256i p01 = _mm512_cvtepi64_epi32(bottom),
                    p11 = _mm512_cvtepi64_epi32(_mm512_srli_epi64(bottom, 32));
      const __m256i any =
          _mm256_srli_epi32(_mm256_or_si256(_mm256_or_si256(p00, p10), _mm256_or_si256(p01, p11)), 24);
      // Four equal neighbours give themselves (every lerp of a value with itself gives
      // the value): flat areas need no arithmetic.
      const __mmask8 same = _mm256_cmpeq_epi32_mask(p00, p10) & _mm256_cmpeq_epi32_mask(p00, p01) &
                            _mm256_cmpeq_epi32_mask(p00, p11);
      const __mmask8 opaque = _mm256_cmpneq_epi32_mask(any, none) & inside;
      if ((same & inside) == inside)
        result = p00;
      else if (opaque != 0)
        result = Bilinear8(p00, p10, p01, p11, fx, fy);
      // Four transparent neighbours: alpha 0.
      result = _mm256_maskz_mov_epi32(opaque, result);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (x - x0)), result);
    // Positions near the edges, the plain way (a far lane stays 0).
    const unsigned rest = ~static_cast<unsigned>(inside | far) & 0xFFu;
    for (int lane = 0; lane < 8; ++lane)
      if ((rest >> lane & 1) != 0)
        SampleBilinearRowScalar(src, m, y, x + lane, x + lane + 1, edge, out + (x + lane - x0));
  }
  SampleBilinearRowAvx2(src, m, y, x, x1, edge, out + (x - x0));
}

}  // namespace render

#endif
