#pragma once
// The values of one layer for one pass of the effect chain, evaluated by the frame driver
// from the layer's animated groups (first values when the pass count is 1).
#include <cstdint>

namespace render {

struct LayerFrameParams {
  float zoomX = 100.0f;  // percent
  float zoomY = 100.0f;
  float offsetX = 0.0f;     // percent of the source size, right positive
  float offsetY = 0.0f;     // up positive
  float rotCenterX = 0.0f;  // percent of the source size from its centre
  float rotCenterY = 0.0f;
  int32_t alpha = 100;  // percent
  int32_t brightness = 0;
  int32_t contrast = 0;
  int32_t saturation = 0;
  int32_t hue = 0;  // 1536ths of a turn, 0..1535
  float maskStart = 0.0f;
  float maskStop = 0.0f;
  float mask2Start = 0.0f;
  float mask2Stop = 0.0f;
  int32_t lightDir = 0;  // degrees
  int32_t lighting = 0;  // specular density, percent
  int32_t shadowDir = 0;
  float shadowOffset = 0.0f;  // percent of min(w, h)
  int32_t shadowDensity = 0;
  int32_t shadowDiffuse = 0;
  int32_t ishadowDir = 0;
  float ishadowOffset = 0.0f;
  int32_t ishadowDensity = 0;
  int32_t ishadowDiffuse = 0;
  int32_t hilightDir = 0;
  int32_t hilightOffset = 0;  // percent of min(w, h) / 2
  int32_t hilightDensity = 0;
  double angle = 0.0;  // radians, clockwise positive
  int32_t fit = 1;     // stretch the source to the frame instead of centring it
};

}  // namespace render
