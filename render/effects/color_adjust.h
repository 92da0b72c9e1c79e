#pragma once
// Brightness, contrast, saturation and hue of a layer, applied per pixel in the integer
// HLS model (hls.h).
#include <cstddef>
#include <cstdint>

namespace render {

struct ColorAdjust {
  int32_t brightness = 0;  // percent, added to lightness
  int32_t contrast = 0;    // percent, scales lightness about its middle
  int32_t saturation = 0;  // percent, scales saturation
  int32_t hue = 0;         // HLS hue steps (0..251 for a non-negative turn)

  ColorAdjust() = default;
  // hue1536 is in 1536ths of a turn (0..1535); it becomes hue1536 * 252 div 1536 steps.
  ColorAdjust(int32_t brightness, int32_t contrast, int32_t saturation, int32_t hue1536);

  // The adjusted colour as 0x00RRGGBB (alpha 0; the caller sets the alpha). With all
  // four values 0 the colour still makes the round trip through HLS.
  uint32_t Apply(uint32_t pixel) const;
  uint32_t operator()(uint32_t pixel) const { return Apply(pixel); }
};

// Apply to the colour of each of the n pixels whose alpha is not 0, the alpha kept;
// pixels of alpha 0 are left as they are. The plain loop.
void AdjustRowScalar(const ColorAdjust& adjust, uint32_t* px, size_t n);

// Whether the eight-lane form computes exactly what Apply does: brightness, contrast and
// saturation within +-10000 percent and a hue of 0 .. 10000 steps (every value a design
// can animate to; beyond, the plain loop runs).
bool ColorAdjustVectorRange(const ColorAdjust& adjust);

// AdjustRowScalar eight pixels at a time with AVX2, where it was compiled in (see
// kernel_table.h); for values outside ColorAdjustVectorRange the plain loop.
void AdjustRowAvx2(const ColorAdjust& adjust, uint32_t* px, size_t n);
// The same sixteen pixels at a time with AVX-512, where it was compiled in.
void AdjustRowAvx512(const ColorAdjust& adjust, uint32_t* px, size_t n);

}  // namespace render
