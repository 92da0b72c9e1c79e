// The resample pass's row sampling with AVX2, for processors that have it (kernel_table.cpp
// chooses). The bilinear form takes four pixels at a time with the very operations of
// SampleBilinear in double lanes (subtract, multiply, add, round to float), so every lane
// rounds as the plain form does; positions near the source's edges go to the plain form.
// The box form sums eight taps of a row at a time in integer lanes (sums are exact in any
// order).
#include "render/effects/sample_rows.h"

#include "render/effects/simd_target.h"

#if defined(PIVAREL_HAS_AVX2_TARGET)

#include <immintrin.h>

#include "render/effects/color_accumulator.h"

namespace render {

namespace {

// The bytes at `shift` of four pixels as doubles.
PIVAREL_AVX2 inline __m256d Channel(__m128i p, int shift) {
  return _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(p, shift), _mm_set1_epi32(0xFF)));
}
PIVAREL_AVX2 inline __m256d Wide(__m128i mask32) {
  return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(mask32));
}
// a + (b - a) * f in double, rounded to float.
PIVAREL_AVX2 inline __m128 Lerp(__m256d a, __m256d b, __m256d f) {
  return _mm256_cvtpd_ps(_mm256_add_pd(a, _mm256_mul_pd(_mm256_sub_pd(b, a), f)));
}
PIVAREL_AVX2 inline __m128i Byte(__m128 v) {
  return _mm_and_si128(_mm_cvttps_epi32(v), _mm_set1_epi32(0xFF));
}

// Four bilinear samples of pixels whose four neighbours lie inside the source.
PIVAREL_AVX2 inline __m128i Bilinear4(__m128i p00, __m128i p10, __m128i p01, __m128i p11, __m256d fx,
                                      __m256d fy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a00z = _mm_cmpeq_epi32(_mm_srli_epi32(p00, 24), zero);
  const __m128i a10z = _mm_cmpeq_epi32(_mm_srli_epi32(p10, 24), zero);
  const __m128i a01z = _mm_cmpeq_epi32(_mm_srli_epi32(p01, 24), zero);
  const __m128i a11z = _mm_cmpeq_epi32(_mm_srli_epi32(p11, 24), zero);
  // A transparent neighbour lends no colour: its partner's colour stands in for it.
  const __m256d topLeft = Wide(a00z), topRight = Wide(_mm_andnot_si128(a00z, a10z));
  const __m256d bottomLeft = Wide(a01z), bottomRight = Wide(_mm_andnot_si128(a01z, a11z));
  const __m128 topA = Lerp(Channel(p00, 24), Channel(p10, 24), fx);
  const __m128 bottomA = Lerp(Channel(p01, 24), Channel(p11, 24), fx);
  // A row of alpha 0 lends no colour either: the other row's colours stand in.
  const __m128 topAz = _mm_cmpeq_ps(topA, _mm_setzero_ps());
  const __m128 bottomOnly = _mm_andnot_ps(topAz, _mm_cmpeq_ps(bottomA, _mm_setzero_ps()));
  __m128i out = _mm_slli_epi32(Byte(Lerp(_mm256_cvtps_pd(topA), _mm256_cvtps_pd(bottomA), fy)), 24);
  for (int shift = 0; shift <= 16; shift += 8) {
    const __m256d c00 = Channel(p00, shift), c10 = Channel(p10, shift);
    const __m256d c01 = Channel(p01, shift), c11 = Channel(p11, shift);
    const __m128 top = Lerp(_mm256_blendv_pd(c00, c10, topLeft), _mm256_blendv_pd(c10, c00, topRight), fx);
    const __m128 bottom =
        Lerp(_mm256_blendv_pd(c01, c11, bottomLeft), _mm256_blendv_pd(c11, c01, bottomRight), fx);
    const __m128 t = _mm_blendv_ps(top, bottom, topAz);
    const __m128 b = _mm_blendv_ps(bottom, top, bottomOnly);
    out = _mm_or_si128(out, _mm_slli_epi32(Byte(Lerp(_mm256_cvtps_pd(t), _mm256_cvtps_pd(b), fy)), shift));
  }
  return out;
}

}  // namespace

PIVAREL_AVX2 void SampleBilinearRowAvx2(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0,
                                        int32_t x1, uint32_t edge, uint32_t* out) {
  // Indices of the gathers are 32-bit.
  if ((edge >> 24) != 0 || static_cast<int64_t>(src.width) * src.height >= (int64_t{1} << 31) - 1) {
    SampleBilinearRowScalar(src, m, y, x0, x1, edge, out);
    return;
  }
  const double yd = static_cast<double>(y) + 0.5;
  // m0 * x + m1 * y + m2, in that order, as Matrix3::Apply computes it.
  const __m256d m0 = _mm256_set1_pd(m.m[0]), m1y = _mm256_set1_pd(m.m[1] * yd), m2 = _mm256_set1_pd(m.m[2]);
  const __m256d m3 = _mm256_set1_pd(m.m[3]), m4y = _mm256_set1_pd(m.m[4] * yd), m5 = _mm256_set1_pd(m.m[5]);
  const __m256d half = _mm256_set1_pd(0.5), zero = _mm256_setzero_pd(), minusOne = _mm256_set1_pd(-1.0);
  const __m256d w = _mm256_set1_pd(src.width), h = _mm256_set1_pd(src.height);
  const __m256d w1 = _mm256_set1_pd(src.width - 1), h1 = _mm256_set1_pd(src.height - 1);
  const __m128i stride = _mm_set1_epi32(src.width), one = _mm_set1_epi32(1);
  const int* base = reinterpret_cast<const int*>(src.pixels);
  int32_t x = x0;
  for (; x + 4 <= x1; x += 4) {
    const __m256d xd =
        _mm256_add_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3))), half);
    const __m256d u = _mm256_sub_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(m0, xd), m1y), m2), half);
    const __m256d v = _mm256_sub_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(m3, xd), m4y), m5), half);
    const __m256d inside =
        _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(u, zero, _CMP_GE_OQ), _mm256_cmp_pd(v, zero, _CMP_GE_OQ)),
                      _mm256_and_pd(_mm256_cmp_pd(u, w1, _CMP_LT_OQ), _mm256_cmp_pd(v, h1, _CMP_LT_OQ)));
    const __m256d far = _mm256_or_pd(
        _mm256_or_pd(_mm256_cmp_pd(u, minusOne, _CMP_LT_OQ), _mm256_cmp_pd(v, minusOne, _CMP_LT_OQ)),
        _mm256_or_pd(_mm256_cmp_pd(u, w, _CMP_GE_OQ), _mm256_cmp_pd(v, h, _CMP_GE_OQ)));
    const int insideBits = _mm256_movemask_pd(inside), farBits = _mm256_movemask_pd(far);
    if (farBits == 0xF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0)), _mm_setzero_si128());
      continue;
    }
    __m128i result = _mm_setzero_si128();
    if (insideBits != 0) {
      // Lanes not inside read pixel 0 (their result is replaced below).
      const __m128i keep = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
          _mm256_castpd_si256(inside), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
      const __m128i ix = _mm_and_si128(_mm256_cvttpd_epi32(_mm256_blendv_pd(zero, u, inside)), keep);
      const __m128i iy = _mm_and_si128(_mm256_cvttpd_epi32(_mm256_blendv_pd(zero, v, inside)), keep);
      const __m256d fx = _mm256_sub_pd(u, _mm256_cvtepi32_pd(ix));
      const __m256d fy = _mm256_sub_pd(v, _mm256_cvtepi32_pd(iy));
      const __m128i i00 = _mm_add_epi32(_mm_mullo_epi32(iy, stride), ix);
      const __m128i p00 = _mm_i32gather_epi32(base, i00, 4);
      const __m128i p10 = _mm_i32gather_epi32(base, _mm_add_epi32(i00, one), 4);
      const __m128i p01 = _mm_i32gather_epi32(base, _mm_add_epi32(i00, stride), 4);
      const __m128i p11 = _mm_i32gather_epi32(base, _mm_add_epi32(_mm_add_epi32(i00, stride), one), 4);
      const __m128i any = _mm_srli_epi32(_mm_or_si128(_mm_or_si128(p00, p10), _mm_or_si128(p01, p11)), 24);
      // Four equal neighbours give themselves (every lerp of a value with itself gives
      // the value): flat areas need no arithmetic.
      const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(p00, p10), _mm_cmpeq_epi32(p00, p01)),
                                         _mm_cmpeq_epi32(p00, p11));
      if (_mm_testc_si128(same, keep))
        result = p00;
      else if (!_mm_testz_si128(any, keep))
        result = Bilinear4(p00, p10, p01, p11, fx, fy);
      // Four transparent neighbours: alpha 0.
      result = _mm_and_si128(result, _mm_andnot_si128(_mm_cmpeq_epi32(any, _mm_setzero_si128()), keep));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0)), result);
    // Positions near the edges, the plain way (a far lane stays 0).
    const int rest = ~(insideBits | farBits) & 0xF;
    for (int lane = 0; lane < 4; ++lane)
      if ((rest >> lane & 1) != 0)
        SampleBilinearRowScalar(src, m, y, x + lane, x + lane + 1, edge, out + (x + lane - x0));
  }
  SampleBilinearRowScalar(src, m, y, x, x1, edge, out + (x - x0));
}

namespace {

// The horizontal sum of eight 32-bit lanes.
PIVAREL_AVX2 inline uint64_t Sum8(__m256i v) {
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2)));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(s));
}

}  // namespace

PIVAREL_AVX2 void SampleBoxRowAvx2(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1,
                                   int32_t r, uint32_t* out) {
  const int64_t s = BoxFilterStep(r);
  const int64_t taps = 2 * static_cast<int64_t>(r) / s + 1;  // per row and per column
  // Lanes of 32 bits hold the sums of up to 2^24 taps each; larger windows the plain way.
  if (taps * taps > (int64_t{1} << 24)) {
    SampleBoxRowScalar(src, m, y, x0, x1, r, out);
    return;
  }
  const __m256i zero = _mm256_setzero_si256(), byte = _mm256_set1_epi32(0xFF);
  const __m256i lanes = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                           _mm256_set1_epi32(static_cast<int32_t>(s)));
  for (int32_t x = x0; x < x1; ++x) {
    double qx, qy;
    m.Apply(x + 0.5, y + 0.5, qx, qy);
    BoxTaps t;
    if (!FindBoxTaps(src, qx, qy, r, &t)) {
      out[x - x0] = 0;
      continue;
    }
    const int64_t row0 = t.row0, row1 = t.row1, col0 = t.col0, col1 = t.col1, cx = t.cx, cy = t.cy;
    ColorAccumulator acc;
    acc.sampleCount = static_cast<uint64_t>(taps * taps);
    if (row1 >= row0 && col1 >= col0) {
      __m256i sa = zero, sr = zero, sg = zero, sb = zero, sn = zero;
      const int64_t cols = col1 - col0 + 1;
      for (int64_t j = row0; j <= row1; ++j) {
        const int* row =
            reinterpret_cast<const int*>(src.pixels + (cy - r + j * s) * src.width + (cx - r + col0 * s));
        for (int64_t i = 0; i < cols; i += 8) {
          const __m256i valid = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(cols - i)),
                                                   _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
          const __m256i p = _mm256_mask_i32gather_epi32(zero, row + i * s, lanes, valid, 4);
          const __m256i a = _mm256_srli_epi32(p, 24);
          const __m256i opaque = _mm256_cmpgt_epi32(a, zero);
          sa = _mm256_add_epi32(sa, a);
          sr = _mm256_add_epi32(sr,
                                _mm256_and_si256(_mm256_and_si256(_mm256_srli_epi32(p, 16), byte), opaque));
          sg =
              _mm256_add_epi32(sg, _mm256_and_si256(_mm256_and_si256(_mm256_srli_epi32(p, 8), byte), opaque));
          sb = _mm256_add_epi32(sb, _mm256_and_si256(_mm256_and_si256(p, byte), opaque));
          sn = _mm256_sub_epi32(sn, opaque);
        }
      }
      acc.alphaSum = Sum8(sa);
      acc.redSum = Sum8(sr);
      acc.greenSum = Sum8(sg);
      acc.blueSum = Sum8(sb);
      acc.opaqueCount = Sum8(sn);
    }
    out[x - x0] = acc.Average();
  }
}

}  // namespace render

#endif
