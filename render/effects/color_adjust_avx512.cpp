// The colour adjustment sixteen pixels at a time with AVX-512, for processors that have it
// (kernel_table.cpp chooses): the AVX2 form's integer steps of ColorAdjust::Apply in sixteen
// lanes. Divisions by a variable, and those whose dividend may be negative, are done in
// single precision and truncated, exact as in the AVX2 form (every dividend and divisor an
// integer below 2^24). The divisions of a dividend that cannot be negative by a constant d
// multiply by the single-precision 1 / d instead and correct the quotient: below 2^24 the
// product is within one of the true quotient, and a quotient q with q * d <= n < (q + 1) * d
// (exact products of float integers below 2^24) is the truncated one. The ranges of the
// adjustment values this holds for are those of ColorAdjustVectorRange.
#include "render/effects/color_adjust.h"

#include "render/effects/simd_target.h"

#if defined(PIVAREL_HAS_AVX512_TARGET)

#include <immintrin.h>

#include "render/effects/hls.h"

namespace render {

namespace {

PIVAREL_AVX512 inline __m512i Set(int32_t v) {
  return _mm512_set1_epi32(v);
}

// trunc(num / den) for integers whose float forms are exact (see above).
PIVAREL_AVX512 inline __m512i Div(__m512i num, __m512 den) {
  return _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(num), den));
}
PIVAREL_AVX512 inline __m512i Div(__m512i num, __m512i den) {
  return Div(num, _mm512_cvtepi32_ps(den));
}
PIVAREL_AVX512 inline __m512i Div(__m512i num, float den) {
  return Div(num, _mm512_set1_ps(den));
}

// num div d for 0 <= num < 2^24 and a constant d >= 2 (see above); lanes with a negative
// num give some value that the caller does not use.
PIVAREL_AVX512 inline __m512i DivConst(__m512i num, float d) {
  const __m512 n = _mm512_cvtepi32_ps(num), den = _mm512_set1_ps(d);
  __m512 q = _mm512_roundscale_ps(_mm512_mul_ps(n, _mm512_set1_ps(1.0f / d)), _MM_FROUND_TO_ZERO);
  const __m512 t = _mm512_mul_ps(q, den);
  const __m512 one = _mm512_set1_ps(1.0f);
  q = _mm512_mask_sub_ps(q, _mm512_cmp_ps_mask(t, n, _CMP_GT_OQ), q, one);
  q = _mm512_mask_add_ps(q, _mm512_cmp_ps_mask(_mm512_add_ps(t, den), n, _CMP_LE_OQ), q, one);
  return _mm512_cvttps_epi32(q);
}

PIVAREL_AVX512 inline __m512i Select(__mmask16 mask, __m512i ifSet, __m512i ifClear) {
  return _mm512_mask_blend_epi32(mask, ifClear, ifSet);
}
PIVAREL_AVX512 inline __mmask16 Less(__m512i a, __m512i b) {
  return _mm512_cmplt_epi32_mask(a, b);
}

// HueToChannel of every lane.
PIVAREL_AVX512 inline __m512i HueToChannel(__m512i m1, __m512i m2, __m512i hue) {
  const __m512i max = Set(kHlsMax);
  hue = _mm512_mask_add_epi32(hue, Less(hue, _mm512_setzero_si512()), hue, max);
  hue = _mm512_mask_sub_epi32(hue, _mm512_cmpgt_epi32_mask(hue, max), hue, max);
  const __m512i span = _mm512_sub_epi32(m2, m1);
  const __m512i rising =
      _mm512_add_epi32(m1, DivConst(_mm512_add_epi32(_mm512_mullo_epi32(span, hue), Set(21)), 42.0f));
  const __m512i falling = _mm512_add_epi32(
      m1,
      DivConst(_mm512_add_epi32(_mm512_mullo_epi32(span, _mm512_sub_epi32(Set(168), hue)), Set(21)), 42.0f));
  __m512i v = Select(Less(hue, Set(168)), falling, m1);
  v = Select(Less(hue, Set(126)), m2, v);
  v = Select(Less(hue, Set(42)), rising, v);
  return _mm512_max_epi32(_mm512_min_epi32(v, max), _mm512_setzero_si512());
}

// ((mx - c) * 42 + d / 2) div d: how far channel c lies from the largest one, in hue steps.
PIVAREL_AVX512 inline __m512i Distance(__m512i mx, __m512i c, __m512i halfD, __m512 d) {
  return Div(_mm512_add_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(mx, c), Set(42)), halfD), d);
}

// The distance of channel c: 0 when it is the largest, 42 when the smallest, else midD.
PIVAREL_AVX512 inline __m512i Distance(__m512i c, __m512i mx, __m512i mn, __m512i midD) {
  return Select(_mm512_cmpeq_epi32_mask(c, mx), _mm512_setzero_si512(),
                Select(_mm512_cmpeq_epi32_mask(c, mn), Set(42), midD));
}

// The level 0..252 of a channel as 0..255.
PIVAREL_AVX512 inline __m512i Level(__m512i v) {
  return DivConst(_mm512_add_epi32(_mm512_mullo_epi32(v, Set(kRgbMax)), Set(126)), 252.0f);
}

}  // namespace

PIVAREL_AVX512 void AdjustRowAvx512(const ColorAdjust& adjust, uint32_t* px, size_t n) {
  if (!ColorAdjustVectorRange(adjust)) {
    AdjustRowScalar(adjust, px, n);
    return;
  }
  const __m512i zero = _mm512_setzero_si512(), one = Set(1), byte = Set(0xFF);
  const __m512i contrast = Set(adjust.contrast + 100), saturation = Set(adjust.saturation + 100);
  const __m512i brightness =
      Set(static_cast<int32_t>(static_cast<int64_t>(adjust.brightness) * kHlsMax / 100));
  const __m512i hue = Set(adjust.hue);
  const __m512i colourMask = Set(0x00FFFFFF), alphaMask = Set(static_cast<int32_t>(0xFF000000u));
  // The last colour adjusted and what it gave: a run of it (a flat area) is not adjusted
  // again.
  __m512i lastIn = Set(-1), lastOut = zero;
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i p = _mm512_loadu_si512(px + i);
    const __mmask16 visible = _mm512_cmpgt_epi32_mask(_mm512_srli_epi32(p, 24), zero);
    if (visible == 0) continue;
    const __mmask16 same = _mm512_cmpeq_epi32_mask(_mm512_and_si512(p, colourMask), lastIn);
    if ((same & visible) == visible) {
      const __m512i out = _mm512_or_si512(lastOut, _mm512_and_si512(p, alphaMask));
      _mm512_storeu_si512(px + i, Select(visible, out, p));
      continue;
    }
    const __m512i r = _mm512_and_si512(_mm512_srli_epi32(p, 16), byte);
    const __m512i g = _mm512_and_si512(_mm512_srli_epi32(p, 8), byte);
    const __m512i b = _mm512_and_si512(p, byte);

    // RgbToHls.
    const __m512i mx = _mm512_max_epi32(_mm512_max_epi32(r, g), b);
    const __m512i mn = _mm512_min_epi32(_mm512_min_epi32(r, g), b);
    const __m512i sum = _mm512_add_epi32(mx, mn);
    const __m512i L = DivConst(_mm512_add_epi32(_mm512_mullo_epi32(sum, Set(kHlsMax)), Set(kRgbMax)), 510.0f);
    const __mmask16 grey = _mm512_cmpeq_epi32_mask(mx, mn);
    // Grey lanes divide by 1 instead of 0; their H and S are set to 0 below.
    const __m512i d = Select(grey, one, _mm512_sub_epi32(mx, mn));
    __m512i den = Select(Less(L, Set(127)), sum, _mm512_sub_epi32(Set(2 * kRgbMax), sum));
    den = Select(grey, one, den);
    __m512i S = Div(_mm512_add_epi32(_mm512_mullo_epi32(d, Set(kHlsMax)), _mm512_srli_epi32(den, 1)), den);
    // How far each channel lies from the largest one: 0 for the largest, 42 for the
    // smallest ((d * 42 + d / 2) div d), so one division serves the channel between them.
    const __m512i mid = _mm512_sub_epi32(_mm512_add_epi32(_mm512_add_epi32(r, g), b), sum);
    const __m512i midD = Distance(mx, mid, _mm512_srli_epi32(d, 1), _mm512_cvtepi32_ps(d));
    const __m512i rd = Distance(r, mx, mn, midD), gd = Distance(g, mx, mn, midD),
                  bd = Distance(b, mx, mn, midD);
    __m512i H = _mm512_add_epi32(Set(168), _mm512_sub_epi32(gd, rd));
    H = Select(_mm512_cmpeq_epi32_mask(g, mx), _mm512_add_epi32(Set(84), _mm512_sub_epi32(rd, bd)), H);
    H = Select(_mm512_cmpeq_epi32_mask(r, mx), _mm512_sub_epi32(bd, gd), H);
    H = _mm512_mask_add_epi32(H, Less(H, zero), H, Set(kHlsMax));
    H = _mm512_mask_sub_epi32(H, _mm512_cmpgt_epi32_mask(H, Set(kHlsMax)), H, Set(kHlsMax));
    H = _mm512_maskz_mov_epi32(static_cast<__mmask16>(~grey), H);
    S = _mm512_maskz_mov_epi32(static_cast<__mmask16>(~grey), S);

    // The adjustment.
    // x * 100 div 100 is x: without contrast or saturation their divisions are left out.
    __m512i l = L;
    if (adjust.contrast != 0)
      l = _mm512_add_epi32(Div(_mm512_mullo_epi32(_mm512_sub_epi32(L, Set(126)), contrast), 100.0f),
                           Set(126));
    l = _mm512_add_epi32(brightness, l);
    l = _mm512_max_epi32(_mm512_min_epi32(l, Set(kHlsMax - 1)), zero);
    __m512i s = adjust.saturation != 0 ? Div(_mm512_mullo_epi32(saturation, S), 100.0f) : S;
    s = _mm512_max_epi32(_mm512_min_epi32(s, Set(kHlsMax)), zero);
    const __m512i h = _mm512_add_epi32(H, hue);

    // HlsToRgb.
    const __m512i greyLevel = DivConst(_mm512_mullo_epi32(l, Set(kRgbMax)), 252.0f);
    const __m512i upper = _mm512_sub_epi32(
        _mm512_add_epi32(l, s), DivConst(_mm512_add_epi32(_mm512_mullo_epi32(l, s), Set(126)), 252.0f));
    const __m512i lower = DivConst(
        _mm512_add_epi32(_mm512_mullo_epi32(l, _mm512_add_epi32(s, Set(kHlsMax))), Set(126)), 252.0f);
    const __m512i m2 = Select(Less(l, Set(127)), lower, upper);
    const __m512i m1 = _mm512_sub_epi32(_mm512_add_epi32(l, l), m2);
    const __m512i R = Level(HueToChannel(m1, m2, _mm512_add_epi32(h, Set(84))));
    const __m512i G = Level(HueToChannel(m1, m2, h));
    const __m512i B = Level(HueToChannel(m1, m2, _mm512_sub_epi32(h, Set(84))));
    __m512i rgb = _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi32(R, 16), _mm512_slli_epi32(G, 8)), B);
    const __m512i greyRgb = _mm512_or_si512(
        _mm512_or_si512(_mm512_slli_epi32(greyLevel, 16), _mm512_slli_epi32(greyLevel, 8)), greyLevel);
    rgb = Select(_mm512_cmpeq_epi32_mask(s, zero), greyRgb, rgb);
    const __m512i out = _mm512_or_si512(rgb, _mm512_and_si512(p, alphaMask));
    _mm512_storeu_si512(px + i, Select(visible, out, p));
    // The colour of the last lane, in every lane.
    const __m512i last = Set(15);
    lastIn = _mm512_permutexvar_epi32(last, _mm512_and_si512(p, colourMask));
    lastOut = _mm512_permutexvar_epi32(last, rgb);
  }
  AdjustRowAvx2(adjust, px + i, n - i);
}

}  // namespace render

#endif
