#include "bench/designs/bench_designs.h"

#include "core/primitive_table.h"
#include "examples/design_kit.h"

namespace bench {

namespace {

void Begin(core::Document& doc, int w, int h, int frames, int oversampling) {
  designkit::Begin(doc, w, h, frames, 5, oversampling, false);
}

using designkit::Add;

// The dial's embossed face with an inside shadow and an edge highlight, its ring and its
// tick marks.
void AddFaceRingAndTicks(core::Document& doc) {
  core::Layer& face = Add(doc, "Face", core::kPrimCircleFill, 52, 56, 66);
  face.PrimEmboss = 30;
  face.PrimSpecular = 30;
  face.Zoom = {84.0f, 84.0f, 0, 0};
  face.IShadowOffset = {4.0f, 4.0f, 0, 0};
  face.IShadowDensity = {70, 70, 0, 0};
  face.IShadowDiffuse = {20, 20, 0, 0};
  face.HilightOffset = {5, 5, 0, 0};
  face.HilightDensity = {80, 80, 0, 0};

  core::Layer& ring = Add(doc, "Ring", core::kPrimCircle, 150, 155, 165);
  ring.PrimWidth = 6;
  ring.PrimSpecular = 40;
  ring.Zoom = {92.0f, 92.0f, 0, 0};

  core::Layer& ticks = Add(doc, "Ticks", core::kPrimRadiateLine, 210, 210, 220);
  ticks.PrimAngleStep = 15.0f;
  ticks.PrimWidth = 3;
  ticks.PrimLength = 12;
  ticks.Zoom = {96.0f, 96.0f, 0, 0};
}

// The dial's text label.
void AddLabel(core::Document& doc) {
  core::Layer& label = Add(doc, "Label", core::kPrimText, 230, 230, 235);
  label.PrimText = QStringLiteral("GAIN");
  label.PrimFont = QStringLiteral("DejaVu Sans");
  label.PrimSize = 14;
  label.PrimBold = 1;
  label.LayerOffsetY = {-30.0f, -30.0f, 0, 0};
}

}  // namespace

void BuildDial(core::Document& doc) {
  Begin(doc, 128, 128, 128, 2);
  AddFaceRingAndTicks(doc);

  core::Layer& cap = Add(doc, "Cap", core::kPrimMetalCircle, 185, 188, 195);
  cap.PrimSpecular = 70;
  cap.PrimAmbient = 45;
  cap.PrimEmboss = 18;
  cap.Zoom = {40.0f, 40.0f, 0, 0};

  core::Layer& pointer = Add(doc, "Pointer", core::kPrimLine, 240, 90, 40);
  pointer.PrimWidth = 8;
  pointer.PrimLength = 40;
  pointer.Zoom = {70.0f, 70.0f, 0, 0};
  pointer.Angle = {-135.0f, 135.0f, 1, 0};
  pointer.ShadowOffset = {4.0f, 4.0f, 0, 0};
  pointer.ShadowDensity = {60, 60, 0, 0};
  pointer.ShadowDiffuse = {30, 30, 0, 0};

  AddLabel(doc);
  doc.currentLayer = kDialFace;
}

namespace {

// A rotating pointer with a soft drop shadow, specular light and an edge highlight, under a
// metal cap with its own shadow; `zoom` is the pointer's zoom in percent of the frame.
void AddCappedPointer(core::Document& doc, float zoom) {
  core::Layer& pointer = Add(doc, "Pointer", core::kPrimLine, 240, 90, 40);
  pointer.PrimWidth = 8;
  pointer.PrimLength = 40;
  pointer.Zoom = {zoom, zoom, 0, 0};
  pointer.Angle = {-135.0f, 135.0f, 1, 0};
  pointer.ShadowOffset = {4.0f * zoom / 70.0f, 4.0f * zoom / 70.0f, 0, 0};
  pointer.ShadowDensity = {60, 60, 0, 0};
  pointer.ShadowDiffuse = {30, 30, 0, 0};
  pointer.Lighting = {40, 40, 0, 0};
  pointer.HilightOffset = {2, 2, 0, 0};
  pointer.HilightDensity = {60, 60, 0, 0};

  core::Layer& cap = Add(doc, "Cap", core::kPrimMetalCircle, 185, 188, 195);
  cap.PrimSpecular = 70;
  cap.PrimAmbient = 45;
  cap.PrimEmboss = 18;
  cap.Zoom = {zoom * 0.4f, zoom * 0.4f, 0, 0};
  cap.ShadowOffset = {3.0f * zoom / 70.0f, 3.0f * zoom / 70.0f, 0, 0};
  cap.ShadowDensity = {50, 50, 0, 0};
  cap.ShadowDiffuse = {20, 20, 0, 0};
}

}  // namespace

void BuildHeavyDial(core::Document& doc) {
  Begin(doc, 128, 128, 128, 2);
  AddFaceRingAndTicks(doc);

  AddLabel(doc);

  AddCappedPointer(doc, 70.0f);
  doc.currentLayer = kDialFace;
}

void BuildSmallObject(core::Document& doc, int canvas) {
  Begin(doc, canvas, canvas, 64, 2);
  // 32 pixels of the output whatever the canvas.
  AddCappedPointer(doc, 70.0f * 32.0f / static_cast<float>(canvas));
  doc.currentLayer = 1;
}

void BuildSlider(core::Document& doc) {
  Begin(doc, 200, 40, 101, 1);
  core::Layer& track = Add(doc, "Track", core::kPrimRectFill, 60, 62, 70);
  track.PrimRound = 100;
  track.PrimEmboss = -30;
  track.ZoomXYSepa = 1;
  track.Zoom = {90.0f, 90.0f, 0, 0};
  track.ZoomY = {20.0f, 20.0f, 0, 0};

  core::Layer& marks = Add(doc, "Marks", core::kPrimHLines, 150, 150, 160);
  marks.PrimWidth = 2;
  marks.PrimStep = 10;
  marks.ZoomXYSepa = 1;
  marks.Zoom = {90.0f, 90.0f, 0, 0};
  marks.ZoomY = {80.0f, 80.0f, 0, 0};

  core::Layer& thumb = Add(doc, "Thumb", core::kPrimRectFill, 210, 212, 220);
  thumb.PrimRound = 40;
  thumb.PrimEmboss = 40;
  thumb.PrimSpecular = 40;
  thumb.ZoomXYSepa = 1;
  thumb.Zoom = {10.0f, 10.0f, 0, 0};
  thumb.ZoomY = {80.0f, 80.0f, 0, 0};
  thumb.LayerOffsetX = {-42.0f, 42.0f, 1, 0};
  thumb.ShadowOffset = {5.0f, 5.0f, 0, 0};
  thumb.ShadowDensity = {60, 60, 0, 0};
  thumb.ShadowDiffuse = {25, 25, 0, 0};
  doc.currentLayer = 2;
}

}  // namespace bench

namespace bench {

void BuildBigDesign(core::Document& doc, const BigDesign& big) {
  designkit::Begin(doc, big.size, big.size, big.renderFrames, big.previewFrames, big.overSampling, false);
  core::StyleSet& styles = doc.prefs.styles;
  styles.Styles = big.styles;
  for (int s = 0; s < big.styles; ++s) {
    styles.OutputSizeX[s] = big.size;
    styles.OutputSizeY[s] = big.size;
    styles.names[s] = QStringLiteral("Style %1").arg(s + 1);
  }
  for (int i = 0; i < big.layers; ++i) {
    // Circle (2) .. Shape (15): fourteen kinds in turn.
    const int primitive = core::kPrimCircle + i % 14;
    core::Layer& l = designkit::Add(doc, "Layer", primitive, 60 + (i * 37) % 180, 80 + (i * 53) % 160,
                                    100 + (i * 71) % 140);
    l.Name = QStringLiteral("Layer %1").arg(i + 1);
    const float zoom = 30.0f + static_cast<float>((i * 17) % 60);
    l.Zoom = {zoom, zoom, 0, 0};
    l.Angle = {static_cast<float>((i * 29) % 360) - 180.0f, static_cast<float>((i * 29) % 360), 1, 0};
    l.LayerOffsetX = {static_cast<float>((i * 13) % 40) - 20.0f, static_cast<float>((i * 13) % 40) - 20.0f, 0, 0};
    l.LayerOffsetY = {static_cast<float>((i * 7) % 40) - 20.0f, static_cast<float>((i * 7) % 40) - 20.0f, 0, 0};
    l.PrimEmboss = 20 + i % 30;
    l.PrimEmbossDiffuse = 30;
    l.PrimSpecular = 30;
    l.Lighting = {40, 40, 0, 0};
    l.ShadowOffset = {4.0f, 4.0f, 0, 0};
    l.ShadowDensity = {50, 50, 0, 0};
    l.ShadowDiffuse = {30, 30, 0, 0};
    l.ShadowType = i % 2;  // Spot and Line in turn
    l.ShadowGradate = 60.0f;
    l.IShadowOffset = {3.0f, 3.0f, 0, 0};
    l.IShadowDensity = {50, 50, 0, 0};
    l.IShadowDiffuse = {20, 20, 0, 0};
    l.HilightOffset = {6, 6, 0, 0};
    l.HilightDensity = {60, 60, 0, 0};
    if (primitive == core::kPrimText) {
      l.PrimText = QStringLiteral("(1:99)");
      l.PrimFont = QStringLiteral("DejaVu Sans");
      l.PrimSize = 40;
    } else if (primitive == core::kPrimShape) {
      l.PrimShape = QStringLiteral("/150,200,160,160,220,140:300,140,350,170,370,230:340,300,280,330,200,320");
    }
  }
  doc.currentLayer = 1;
}

}  // namespace bench
