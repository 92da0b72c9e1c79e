// The colour adjustment eight pixels at a time with AVX2, for processors that have it
// (kernel_table.cpp chooses). Every step is the integer step of ColorAdjust::Apply: the
// divisions by a variable or a constant are done in single precision and truncated,
// which is exact here because every dividend and divisor is an integer below 2^24 and
// every quotient stays far enough below 2^24 that rounding cannot carry it across an
// integer (a quotient q of integers below 2^24 is either exact or at least 1 / divisor
// from the next integer, and the rounding error is below q * 2^-24). The ranges of the
// adjustment values this holds for are those of ColorAdjustVectorRange.
#include "render/effects/color_adjust.h"

#include "render/effects/simd_target.h"

#if defined(PIVAREL_HAS_AVX2_TARGET)

#include <immintrin.h>

#include "render/effects/hls.h"

namespace render {

namespace {

PIVAREL_AVX2 inline __m256i Set(int32_t v) {
  return _mm256_set1_epi32(v);
}

// trunc(num / den) for integers whose float forms are exact (see above).
PIVAREL_AVX2 inline __m256i Div(__m256i num, __m256 den) {
  return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(num), den));
}
PIVAREL_AVX2 inline __m256i Div(__m256i num, __m256i den) {
  return Div(num, _mm256_cvtepi32_ps(den));
}
PIVAREL_AVX2 inline __m256i Div(__m256i num, float den) {
  return Div(num, _mm256_set1_ps(den));
}

PIVAREL_AVX2 inline __m256i Select(__m256i mask, __m256i ifSet, __m256i ifClear) {
  return _mm256_blendv_epi8(ifClear, ifSet, mask);
}
PIVAREL_AVX2 inline __m256i Less(__m256i a, __m256i b) {
  return _mm256_cmpgt_epi32(b, a);
}

// HueToChannel of every lane.
PIVAREL_AVX2 inline __m256i HueToChannel(__m256i m1, __m256i m2, __m256i hue) {
  const __m256i max = Set(kHlsMax);
  hue = _mm256_add_epi32(hue, _mm256_and_si256(Less(hue, _mm256_setzero_si256()), max));
  hue = _mm256_sub_epi32(hue, _mm256_and_si256(_mm256_cmpgt_epi32(hue, max), max));
  const __m256i span = _mm256_sub_epi32(m2, m1);
  const __m256i rising =
      _mm256_add_epi32(m1, Div(_mm256_add_epi32(_mm256_mullo_epi32(span, hue), Set(21)), 42.0f));
  const __m256i falling = _mm256_add_epi32(
      m1, Div(_mm256_add_epi32(_mm256_mullo_epi32(span, _mm256_sub_epi32(Set(168), hue)), Set(21)), 42.0f));
  __m256i v = Select(Less(hue, Set(168)), falling, m1);
  v = Select(Less(hue, Set(126)), m2, v);
  v = Select(Less(hue, Set(42)), rising, v);
  return _mm256_max_epi32(_mm256_min_epi32(v, max), _mm256_setzero_si256());
}

// ((mx - c) * 42 + d / 2) div d: how far channel c lies from the largest one, in hue steps.
PIVAREL_AVX2 inline __m256i Distance(__m256i mx, __m256i c, __m256i halfD, __m256 d) {
  return Div(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(mx, c), Set(42)), halfD), d);
}

// The level 0..252 of a channel as 0..255.
PIVAREL_AVX2 inline __m256i Level(__m256i v) {
  return Div(_mm256_add_epi32(_mm256_mullo_epi32(v, Set(kRgbMax)), Set(126)), 252.0f);
}

}  // namespace

PIVAREL_AVX2 void AdjustRowAvx2(const ColorAdjust& adjust, uint32_t* px, size_t n) {
  if (!ColorAdjustVectorRange(adjust)) {
    AdjustRowScalar(adjust, px, n);
    return;
  }
  const __m256i zero = _mm256_setzero_si256(), one = Set(1), byte = Set(0xFF);
  const __m256i contrast = Set(adjust.contrast + 100), saturation = Set(adjust.saturation + 100);
  const __m256i brightness =
      Set(static_cast<int32_t>(static_cast<int64_t>(adjust.brightness) * kHlsMax / 100));
  const __m256i hue = Set(adjust.hue);
  const __m256i colourMask = Set(0x00FFFFFF), alphaMask = Set(static_cast<int32_t>(0xFF000000u));
  // The last colour adjusted and what it gave: a run of it (a flat area) is not adjusted
  // again.
  __m256i lastIn = Set(-1), lastOut = zero;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i));
    const __m256i visible = _mm256_cmpgt_epi32(_mm256_srli_epi32(p, 24), zero);
    if (_mm256_testz_si256(visible, visible)) continue;
    const __m256i same = _mm256_cmpeq_epi32(_mm256_and_si256(p, colourMask), lastIn);
    if (_mm256_testc_si256(same, visible)) {
      const __m256i out = _mm256_or_si256(lastOut, _mm256_and_si256(p, alphaMask));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i), Select(visible, out, p));
      continue;
    }
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, 16), byte);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, 8), byte);
    const __m256i b = _mm256_and_si256(p, byte);

    // RgbToHls.
    const __m256i mx = _mm256_max_epi32(_mm256_max_epi32(r, g), b);
    const __m256i mn = _mm256_min_epi32(_mm256_min_epi32(r, g), b);
    const __m256i sum = _mm256_add_epi32(mx, mn);
    const __m256i L = Div(_mm256_add_epi32(_mm256_mullo_epi32(sum, Set(kHlsMax)), Set(kRgbMax)), 510.0f);
    const __m256i grey = _mm256_cmpeq_epi32(mx, mn);
    // Grey lanes divide by 1 instead of 0; their H and S are set to 0 below.
    const __m256i d = Select(grey, one, _mm256_sub_epi32(mx, mn));
    __m256i den = Select(Less(L, Set(127)), sum, _mm256_sub_epi32(Set(2 * kRgbMax), sum));
    den = Select(grey, one, den);
    __m256i S = Div(_mm256_add_epi32(_mm256_mullo_epi32(d, Set(kHlsMax)), _mm256_srli_epi32(den, 1)), den);
    const __m256 dFloat = _mm256_cvtepi32_ps(d);
    const __m256i halfD = _mm256_srli_epi32(d, 1);
    const __m256i rd = Distance(mx, r, halfD, dFloat), gd = Distance(mx, g, halfD, dFloat),
                  bd = Distance(mx, b, halfD, dFloat);
    __m256i H = _mm256_add_epi32(Set(168), _mm256_sub_epi32(gd, rd));
    H = Select(_mm256_cmpeq_epi32(g, mx), _mm256_add_epi32(Set(84), _mm256_sub_epi32(rd, bd)), H);
    H = Select(_mm256_cmpeq_epi32(r, mx), _mm256_sub_epi32(bd, gd), H);
    H = _mm256_add_epi32(H, _mm256_and_si256(Less(H, zero), Set(kHlsMax)));
    H = _mm256_sub_epi32(H, _mm256_and_si256(_mm256_cmpgt_epi32(H, Set(kHlsMax)), Set(kHlsMax)));
    H = _mm256_andnot_si256(grey, H);
    S = _mm256_andnot_si256(grey, S);

    // The adjustment.
    __m256i l =
        _mm256_add_epi32(Div(_mm256_mullo_epi32(_mm256_sub_epi32(L, Set(126)), contrast), 100.0f), Set(126));
    l = _mm256_add_epi32(brightness, l);
    l = _mm256_max_epi32(_mm256_min_epi32(l, Set(kHlsMax - 1)), zero);
    __m256i s = Div(_mm256_mullo_epi32(saturation, S), 100.0f);
    s = _mm256_max_epi32(_mm256_min_epi32(s, Set(kHlsMax)), zero);
    const __m256i h = _mm256_add_epi32(H, hue);

    // HlsToRgb.
    const __m256i greyLevel = Div(_mm256_mullo_epi32(l, Set(kRgbMax)), 252.0f);
    const __m256i upper = _mm256_sub_epi32(_mm256_add_epi32(l, s),
                                           Div(_mm256_add_epi32(_mm256_mullo_epi32(l, s), Set(126)), 252.0f));
    const __m256i lower =
        Div(_mm256_add_epi32(_mm256_mullo_epi32(l, _mm256_add_epi32(s, Set(kHlsMax))), Set(126)), 252.0f);
    const __m256i m2 = Select(Less(l, Set(127)), lower, upper);
    const __m256i m1 = _mm256_sub_epi32(_mm256_add_epi32(l, l), m2);
    const __m256i R = Level(HueToChannel(m1, m2, _mm256_add_epi32(h, Set(84))));
    const __m256i G = Level(HueToChannel(m1, m2, h));
    const __m256i B = Level(HueToChannel(m1, m2, _mm256_sub_epi32(h, Set(84))));
    __m256i rgb = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(R, 16), _mm256_slli_epi32(G, 8)), B);
    const __m256i greyRgb = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(greyLevel, 16), _mm256_slli_epi32(greyLevel, 8)), greyLevel);
    rgb = Select(_mm256_cmpeq_epi32(s, zero), greyRgb, rgb);
    const __m256i out = _mm256_or_si256(rgb, _mm256_and_si256(p, alphaMask));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i), Select(visible, out, p));
    // The colour of the last lane, in every lane.
    const __m256i last = _mm256_set1_epi32(7);
    lastIn = _mm256_permutevar8x32_epi32(_mm256_and_si256(p, colourMask), last);
    lastOut = _mm256_permutevar8x32_epi32(rgb, last);
  }
  AdjustRowScalar(adjust, px + i, n - i);
}

}  // namespace render

#endif
