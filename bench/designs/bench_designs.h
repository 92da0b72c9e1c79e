#pragma once
// The benchmark designs, built with the document model (used by the design generator
// and by the benchmarks that render them in process).
#include "core/document.h"

namespace bench {

// 128 x 128, oversampling 2, 128 render frames (5 preview frames), six layers.
void BuildDial(core::Document& doc);
// The dial's face, ring, ticks and label under a rotating pointer with drop shadow,
// specular light and edge highlight and a metal cap with its own drop shadow.
void BuildHeavyDial(core::Document& doc);
// The capped pointer of the heavy dial, 32 pixels of output, alone on a canvas x canvas
// frame: oversampling 2, 64 frames.
void BuildSmallObject(core::Document& doc, int canvas);
// 200 x 40, oversampling 1, 101 frames: track, marks, moving thumb with drop shadow.
void BuildSlider(core::Document& doc);

// Layer indices of the dial, for the edit benchmark.
inline constexpr int kDialFace = 0;

}  // namespace bench

namespace bench {

// A design at the limits of the format: `layers` layers cycling through every primitive
// but Image (Circle .. Shape), each embossed and lit, with a drop shadow, an inside shadow
// and an edge highlight, at zooms and angles of their own; `styles` styles that show
// every layer at the same output size; one render frame unless `frames` says more.
struct BigDesign {
  int layers = 99;
  int size = 256;  // output width and height
  int overSampling = 0;
  int styles = 1;
  int renderFrames = 1;
  int previewFrames = 5;
};
void BuildBigDesign(core::Document& doc, const BigDesign& big);

}  // namespace bench
