#pragma once
// Brightness, contrast, saturation and hue of a layer, applied per pixel in the integer
// HLS model (hls.h).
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

}  // namespace render
