// Writes the template designs that the editor's "New from Template..." and
// pivarel-render --template start from, and their index, into the folder given on the
// command line. Each design is built layer by layer with the document model and saved
// with its preview pictures, as the editor would save it.
//
// Common look: light from the upper left (flat gradients, bevels and drop shadows agree
// with it), dark neutral bodies with one accent colour, soft shadows. Text uses only
// DejaVu Sans, which the program depends on; textures are embedded by the save.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/primitive_table.h"
#include "examples/design_kit.h"

namespace {

using core::Layer;
using designkit::Add;

// ---- Layer helpers ---------------------------------------------------------------

void Begin(core::Document& doc, int w, int h, int frames, bool horizontal) {
  designkit::Begin(doc, w, h, frames, frames < 5 ? frames : 5, 2, horizontal);
  doc.prefs.AnimDuration = frames > 2 ? 30 : 500;
  doc.prefs.AnimBiDir = frames > 2 ? 1 : 0;
  doc.prefs.BkColorR = doc.prefs.BkColorG = doc.prefs.BkColorB = 58;
}

void Animate(core::AnimFloat& p, float from, float to) {
  p = {from, to, 1, 0};
}
void Animate(core::AnimInt& p, int from, int to) {
  p = {from, to, 1, 0};
}
void Set(core::AnimFloat& p, float v) {
  p = {v, v, 0, 0};
}
void Set(core::AnimInt& p, int v) {
  p = {v, v, 0, 0};
}

void Zoom(Layer& l, float z) {
  Set(l.Zoom, z);
}
void ZoomXY(Layer& l, float x, float y) {
  l.ZoomXYSepa = 1;
  Set(l.Zoom, x);
  Set(l.ZoomY, y);
}
void Offset(Layer& l, float x, float y) {
  Set(l.LayerOffsetX, x);
  Set(l.LayerOffsetY, y);
}

// A soft drop shadow down and to the right, away from the light.
void DropShadow(Layer& l, float offset, int density, int diffuse) {
  l.LightDirD = {-45, -45, 1, 0, 0};
  Set(l.ShadowOffset, offset);
  Set(l.ShadowDensity, density);
  Set(l.ShadowDiffuse, diffuse);
}
// A glow: a white or coloured "shadow" straight under the layer, blurred.
void Glow(Layer& l, int density, int diffuse) {
  Set(l.ShadowOffset, 0.0f);
  Set(l.ShadowDensity, -density);
  Set(l.ShadowDiffuse, diffuse);
}
// Shadow inside the upper-left edge: the layer looks recessed.
void InnerShadow(Layer& l, float offset, int density, int diffuse) {
  l.LightDirI = {-45, -45, 1, 0, 0};
  Set(l.IShadowOffset, offset);
  Set(l.IShadowDensity, density);
  Set(l.IShadowDiffuse, diffuse);
}
// Brightens the edges that face the light and darkens the others.
void EdgeLight(Layer& l, int offset, int density) {
  l.LightDirE = {-45, -45, 1, 0, 0};
  Set(l.HilightOffset, offset);
  Set(l.HilightDensity, density);
}
void RotateMask(Layer& l, float start, float stop) {
  l.UseMask = 1;
  l.MaskType = 0;
  Set(l.MaskStart, start);
  Set(l.MaskStop, stop);
}
// Shown only in the frames from..to (percent of the strip, both included).
void Frames(Layer& l, float from, float to) {
  l.UseFMask = 1;
  l.FMaskStart = from;
  l.FMaskStop = to;
}
// Every layer but the `hidden` ones (1-based positions) is visible in style s.
void StyleShows(core::Document& doc, int s, const std::vector<int>& hidden) {
  for (int i = 0; i < doc.LayerCount(); ++i) doc.prefs.styles.visibility[s][i] = 1;
  for (int i : hidden) doc.prefs.styles.visibility[s][i - 1] = 0;
}
void Styles(core::Document& doc, std::initializer_list<const char*> names) {
  core::StyleSet& styles = doc.prefs.styles;
  const int w = styles.OutputSizeX[0], h = styles.OutputSizeY[0];
  styles.Styles = static_cast<int>(names.size());
  int s = 0;
  for (const char* name : names) {
    styles.names[s] = QString::fromUtf8(name);
    styles.OutputSizeX[s] = w;
    styles.OutputSizeY[s] = h;
    ++s;
  }
  styles.CurrentStyle = 0;
}

// A built-in texture at a depth in percent; the save embeds it in the design.
void Texture(const core::Document& doc, Layer& l, const char* name, int depth) {
  const int index = designkit::TextureIndexOf(doc, name);
  if (index < 0) {
    std::fprintf(stderr, "make_templates: no built-in texture %s\n", name);
    std::exit(1);
  }
  l.TextureIndex = index;
  l.PrimTexture = depth;
}

// A stroke from radius `inner` to radius `outer` (fractions of the half frame), pointing
// up; Angle turns it about the centre. `width` is its thickness in percent of the frame.
Layer& Radial(core::Document& doc, const char* name, int r, int g, int b, float inner, float outer,
              float width) {
  Layer& l = Add(doc, name, core::kPrimLine, r, g, b);
  const float zoom = outer * 100.0f;
  l.PrimLength = static_cast<int>(std::lround((1.0f - inner / outer) * 50.0f));
  l.PrimWidth = std::max(1, static_cast<int>(std::lround(width * 4.0f * 100.0f / zoom)));
  Zoom(l, zoom);
  return l;
}

// `count` copies of a layer turned evenly from `from` to `to` degrees, all in every frame.
void Repeat(Layer& l, int count, float from, float to) {
  l.Unfold = 1;
  l.AnimStep = count;
  Animate(l.Angle, from, to);
}

// A dark dial body: a cast shadow, a bevelled skirt and a slightly domed face.
void DialBody(core::Document& doc, float size, int grey, int specular) {
  Layer& skirt = Add(doc, "Skirt", core::kPrimCircleFill, grey, grey, grey + 4);
  skirt.PrimEmboss = 22;
  skirt.PrimEmbossDiffuse = 40;
  skirt.PrimSpecular = specular;
  Zoom(skirt, size);
  DropShadow(skirt, 5.0f, 70, 30);
  Layer& face = Add(doc, "Face", core::kPrimCircleFill, grey + 10, grey + 10, grey + 14);
  face.PrimSpecular = specular + 10;
  face.PrimEmboss = -6;
  Zoom(face, size * 0.74f);
}

// A ring of ticks from -135 to 135 degrees.
void Ticks(core::Document& doc, int count, float inner, float outer, float width, int grey) {
  Layer& ticks = Radial(doc, "Ticks", grey, grey, grey + 6, inner, outer, width);
  Repeat(ticks, count, -135.0f, 135.0f);
}

// ---- Dials -----------------------------------------------------------------------

void BrushedDial(core::Document& doc) {
  Begin(doc, 64, 64, 61, false);
  Ticks(doc, 11, 0.84f, 0.98f, 2.0f, 150);
  Layer& rim = Add(doc, "Knurled rim", core::kPrimWaveCircle, 48, 50, 55);
  rim.PrimAngleStep = 7.5f;
  rim.PrimWidth = 3;
  rim.PrimSpecular = 30;
  Zoom(rim, 80.0f);
  DropShadow(rim, 5.0f, 75, 30);
  Layer& cap = Add(doc, "Brushed cap", core::kPrimMetalCircle, 200, 203, 208);
  cap.PrimAmbient = 40;
  cap.PrimSpecWidth = 45;
  cap.PrimSpecular = 60;
  cap.PrimEmboss = 10;
  cap.PrimEmbossDiffuse = 30;
  Texture(doc, cap, "Hairline", 18);
  Zoom(cap, 68.0f);
  Layer& index = Radial(doc, "Index", 220, 40, 30, 0.30f, 0.62f, 5.0f);
  index.PrimSpecular = 30;
  Animate(index.Angle, -135.0f, 135.0f);
  InnerShadow(index, 1.0f, 40, 10);
}

void RubberArcDial(core::Document& doc) {
  Begin(doc, 64, 64, 61, false);
  Layer& track = Add(doc, "Arc track", core::kPrimCircle, 30, 32, 36);
  track.PrimWidth = 12;
  Zoom(track, 96.0f);
  RotateMask(track, -135.0f, 135.0f);
  InnerShadow(track, 1.5f, 60, 10);
  Layer& arc = Add(doc, "Value arc", core::kPrimCircle, 40, 190, 255);
  arc.PrimWidth = 12;
  arc.PrimSpecular = 40;
  Zoom(arc, 96.0f);
  RotateMask(arc, -135.0f, -135.0f);
  Animate(arc.MaskStop, -135.0f, 135.0f);
  Glow(arc, 0, 0);
  Set(arc.ShadowDensity, 0);
  Layer& body = Add(doc, "Rubber", core::kPrimSphere, 62, 64, 70);
  body.PrimAmbient = 55;
  body.PrimSpecWidth = 20;
  body.PrimSpecular = 12;
  body.PrimLightDir = -45;
  body.PrimEmboss = 8;
  body.PrimEmbossDiffuse = 100;
  Zoom(body, 74.0f);
  DropShadow(body, 6.0f, 75, 35);
  Layer& grip = Add(doc, "Grip", core::kPrimWaveCircle, 52, 54, 60);
  grip.PrimAngleStep = 12.0f;
  grip.PrimWidth = 2;
  grip.PrimSpecular = 20;
  grip.PrimDiffuse = 30;
  Zoom(grip, 60.0f);
  Layer& dot = Radial(doc, "Index", 235, 238, 240, 0.44f, 0.56f, 5.0f);
  dot.PrimSpecular = 40;
  Animate(dot.Angle, -135.0f, 135.0f);
}

void NumberedDial(core::Document& doc) {
  Begin(doc, 96, 96, 61, false);
  // Labels 0 .. 10 on the 270-degree scale, each a text layer moved to its place.
  for (int i = 0; i <= 10; ++i) {
    Layer& label = Add(doc, "Label", core::kPrimText, 205, 208, 214);
    label.Name = QStringLiteral("Label %1").arg(i);
    label.PrimText = QString::number(i);
    label.PrimFont = QStringLiteral("DejaVu Sans");
    label.PrimSize = 11;
    label.PrimBold = 1;
    const double a = (-135.0 + 27.0 * i) * 3.14159265358979 / 180.0;
    Offset(label, static_cast<float>(42.0 * std::sin(a)), static_cast<float>(42.0 * std::cos(a)));
  }
  Ticks(doc, 51, 0.66f, 0.72f, 0.8f, 120);
  Ticks(doc, 11, 0.63f, 0.74f, 1.8f, 205);
  DialBody(doc, 56.0f, 38, 25);
  Layer& pointer = Radial(doc, "Pointer", 245, 245, 245, 0.10f, 0.36f, 3.0f);
  pointer.PrimSpecular = 20;
  Animate(pointer.Angle, -135.0f, 135.0f);
}

void CapIndexDial(core::Document& doc) {
  Begin(doc, 64, 64, 61, false);
  Ticks(doc, 31, 0.86f, 0.94f, 1.2f, 110);
  Layer& skirt = Add(doc, "Skirt", core::kPrimCircleFill, 34, 35, 39);
  skirt.PrimEmboss = 30;
  skirt.PrimEmbossDiffuse = 50;
  skirt.PrimSpecular = 20;
  Zoom(skirt, 82.0f);
  DropShadow(skirt, 5.0f, 75, 30);
  Layer& index = Radial(doc, "Lit index", 255, 170, 60, 0.50f, 0.78f, 4.5f);
  index.PrimSpecular = 60;
  Animate(index.Angle, -135.0f, 135.0f);
  Glow(index, 45, 6);
  Layer& cap = Add(doc, "Cap", core::kPrimSphere, 190, 194, 200);
  cap.PrimAmbient = 30;
  cap.PrimSpecWidth = 60;
  cap.PrimSpecular = 90;
  cap.PrimLightDir = -40;
  Zoom(cap, 44.0f);
  DropShadow(cap, 3.0f, 60, 15);
}

// Fifteen dots from -135 to 135 degrees: a star of radial strokes every 270/14 degrees,
// cut to the scale's arc by a rotate mask.
Layer& LedDots(core::Document& doc, const char* name, int r, int g, int b) {
  Layer& dots = Add(doc, name, core::kPrimRadiateLine, r, g, b);
  dots.PrimAngleStep = 270.0f / 14.0f;
  dots.PrimWidth = 9;
  dots.PrimLength = 9;
  Zoom(dots, 96.0f);
  RotateMask(dots, -140.0f, 140.0f);
  return dots;
}

void LedRingDial(core::Document& doc) {
  Begin(doc, 64, 64, 61, false);
  Layer& off = LedDots(doc, "LEDs off", 70, 34, 30);
  off.PrimSpecular = 30;
  InnerShadow(off, 1.0f, 60, 10);
  Layer& lit = LedDots(doc, "LEDs lit", 255, 70, 45);
  lit.PrimSpecular = 80;
  // The stop of the mask moves in 16 steps: none lit, then one LED after the other.
  Set(lit.MaskStart, -145.0f);
  lit.MaskStop = {-145.0f, 145.0f, 1, 0};
  lit.AnimStep = 16;
  Glow(lit, 30, 5);
  DialBody(doc, 66.0f, 44, 30);
  Layer& index = Radial(doc, "Index", 240, 240, 240, 0.28f, 0.46f, 4.0f);
  index.PrimSpecular = 30;
  Animate(index.Angle, -135.0f, 135.0f);
}

// ---- Sliders (they turn into vertical or horizontal ones with Axiswap) -----------
//
// Round-ended parts are zoomed alike in X and Y and squeezed by the aspect, with the
// corner radius that makes a half circle of the short side: both survive the exchange of
// width and height. Straight parts (scales, lines) are zoomed separately in X and Y.

// A round-ended part `length` percent of the long side and `width` percent of the short
// side: the aspect squeezes the short extent, and the corner radius (in percent of the
// short side) is half the squeezed extent.
void RoundEnded(Layer& l, float length, float width, bool horizontal) {
  const float squeeze = width / length;
  const int aspect = static_cast<int>(std::lround(100.0f - 100.0f * squeeze));
  l.PrimAspect = horizontal ? -aspect : aspect;
  l.PrimRound = static_cast<int>(std::lround(100.0f * squeeze));
  Zoom(l, length);
}

void Slot(core::Document& doc, float length, float width, bool horizontal) {
  Layer& slot = Add(doc, "Slot", core::kPrimRectFill, 22, 23, 26);
  RoundEnded(slot, length, width, horizontal);
  InnerShadow(slot, 3.0f, 80, 8);
  EdgeLight(slot, 2, -60);
}

// Tick lines on both sides of the slot, from `inner` to `outer` of the half short side:
// two line sets zoomed and moved to their side (no masks, so that they survive the
// exchange of the axes).
void Scale(core::Document& doc, float length, float inner, float outer, bool horizontal, int step) {
  for (const float side : {1.0f, -1.0f}) {
    Layer& scale = Add(doc, side > 0 ? (horizontal ? "Scale above" : "Scale right")
                                     : (horizontal ? "Scale below" : "Scale left"),
                       horizontal ? core::kPrimVLines : core::kPrimHLines, 130, 134, 140);
    scale.PrimStep = step;
    scale.PrimWidth = 2;
    scale.PrimLength = 100;
    const float reach = (outer - inner) * 50.0f, at = side * (inner + outer) * 25.0f;
    horizontal ? ZoomXY(scale, length, reach) : ZoomXY(scale, reach, length);
    horizontal ? Offset(scale, 0.0f, at) : Offset(scale, at, 0.0f);
  }
}

void HorizontalSlider(core::Document& doc) {
  Begin(doc, 160, 40, 41, false);
  Scale(doc, 80.0f, 0.34f, 0.9f, true, 10);
  Slot(doc, 88.0f, 16.0f, true);
  Layer& thumb = Add(doc, "Thumb", core::kPrimRectFill, 196, 199, 205);
  thumb.PrimAspect = 82;
  thumb.PrimRound = 14;
  thumb.PrimEmboss = 18;
  thumb.PrimEmbossDiffuse = 40;
  thumb.PrimSpecular = 35;
  Texture(doc, thumb, "Hairline", 12);
  Zoom(thumb, 80.0f);
  Animate(thumb.LayerOffsetX, -40.0f, 40.0f);
  DropShadow(thumb, 4.0f, 70, 12);
  Layer& line = Add(doc, "Thumb line", core::kPrimRectFill, 40, 42, 48);
  ZoomXY(line, 1.6f, 56.0f);
  Animate(line.LayerOffsetX, -40.0f, 40.0f);
  InnerShadow(line, 0.5f, 60, 0);
}

void VerticalSlider(core::Document& doc) {
  Begin(doc, 40, 160, 41, true);
  Scale(doc, 80.0f, 0.34f, 0.9f, false, 10);
  Slot(doc, 88.0f, 16.0f, false);
  Layer& fill = Add(doc, "Level", core::kPrimRectFill, 60, 200, 120);
  RoundEnded(fill, 86.0f, 8.0f, false);
  fill.PrimSpecular = 30;
  fill.UseMask = 1;
  fill.MaskType = 3;  // Vertical: from the bottom up to the thumb
  Set(fill.MaskStart, -100.0f);
  fill.MaskStop = {-80.0f, 80.0f, 1, 0};
  Glow(fill, 30, 4);
  Layer& thumb = Add(doc, "Thumb", core::kPrimSphere, 225, 227, 232);
  thumb.PrimAmbient = 45;
  thumb.PrimSpecWidth = 55;
  thumb.PrimSpecular = 60;
  thumb.PrimLightDir = -45;
  ZoomXY(thumb, 56.0f, 14.0f);
  Animate(thumb.LayerOffsetY, -40.0f, 40.0f);
  DropShadow(thumb, 4.0f, 70, 12);
}

void Fader(core::Document& doc) {
  Begin(doc, 48, 192, 41, true);
  Scale(doc, 78.0f, 0.2f, 0.84f, false, 10);
  Slot(doc, 86.0f, 8.0f, false);
  Layer& body = Add(doc, "Cap", core::kPrimRectFill, 46, 48, 54);
  body.PrimRound = 18;
  body.PrimEmboss = 16;
  body.PrimEmbossDiffuse = 30;
  body.PrimSpecular = 30;
  ZoomXY(body, 62.0f, 16.0f);
  Animate(body.LayerOffsetY, -35.0f, 35.0f);
  DropShadow(body, 5.0f, 80, 14);
  Layer& ribs = Add(doc, "Cap ribs", core::kPrimHLines, 120, 124, 132);
  ribs.PrimStep = 25;
  ribs.PrimWidth = 6;
  ribs.PrimLength = 100;
  ZoomXY(ribs, 50.0f, 11.0f);
  Animate(ribs.LayerOffsetY, -35.0f, 35.0f);
  InnerShadow(ribs, 0.4f, 60, 0);
  Layer& line = Add(doc, "Cap line", core::kPrimRectFill, 245, 245, 245);
  ZoomXY(line, 62.0f, 1.2f);
  Animate(line.LayerOffsetY, -35.0f, 35.0f);
}

// ---- Switches --------------------------------------------------------------------

void ToggleSwitch(core::Document& doc) {
  Begin(doc, 48, 64, 2, true);
  Layer& plate = Add(doc, "Plate", core::kPrimRectFill, 52, 54, 60);
  plate.PrimRound = 20;
  plate.PrimEmboss = 10;
  plate.PrimSpecular = 20;
  ZoomXY(plate, 92.0f, 94.0f);
  DropShadow(plate, 3.0f, 60, 12);
  // Round parts are squeezed vertically by the aspect to stay round on the 3:4 frame.
  Layer& nut = Add(doc, "Hex nut", core::kPrimWaveCircle, 150, 154, 160);
  nut.PrimAngleStep = 60.0f;
  nut.PrimWidth = 7;
  nut.PrimSpecular = 45;
  nut.PrimAspect = -25;
  Zoom(nut, 62.0f);
  DropShadow(nut, 3.0f, 60, 12);
  EdgeLight(nut, 2, 60);
  Layer& bushing = Add(doc, "Bushing", core::kPrimMetalCircle, 170, 174, 180);
  bushing.PrimAmbient = 40;
  bushing.PrimSpecular = 60;
  bushing.PrimEmboss = 20;
  bushing.PrimAspect = -25;
  Zoom(bushing, 34.0f);
  Layer& hole = Add(doc, "Bushing hole", core::kPrimCircleFill, 20, 21, 24);
  hole.PrimAspect = -25;
  Zoom(hole, 18.0f);
  InnerShadow(hole, 2.0f, 80, 4);
  Layer& lever = Add(doc, "Lever", core::kPrimLine, 205, 208, 214);
  lever.PrimWidth = 24;
  lever.PrimLength = 50;
  lever.PrimSpecular = 80;
  Zoom(lever, 70.0f);
  Animate(lever.Angle, 0.0f, 180.0f);
  DropShadow(lever, 6.0f, 60, 10);
  Layer& tip = Add(doc, "Lever tip", core::kPrimSphere, 225, 228, 234);
  tip.PrimAmbient = 40;
  tip.PrimSpecular = 80;
  tip.PrimAspect = -25;
  Zoom(tip, 26.0f);
  Animate(tip.LayerOffsetY, 30.0f, -30.0f);
  DropShadow(tip, 7.0f, 60, 12);
}

void RockerSwitch(core::Document& doc) {
  Begin(doc, 40, 64, 2, true);
  Layer& bezel = Add(doc, "Bezel", core::kPrimRectFill, 40, 42, 46);
  bezel.PrimRound = 24;
  bezel.PrimEmboss = 18;
  bezel.PrimSpecular = 20;
  ZoomXY(bezel, 94.0f, 96.0f);
  DropShadow(bezel, 3.0f, 60, 12);
  Layer& well = Add(doc, "Well", core::kPrimRectFill, 16, 16, 18);
  well.PrimRound = 16;
  ZoomXY(well, 78.0f, 86.0f);
  InnerShadow(well, 3.0f, 80, 8);
  // The rocker: the pressed half is dark and sunken, the raised half catches the light.
  for (int state = 0; state < 2; ++state) {
    const bool on = state == 1;
    Layer& upper = Add(doc, on ? "Upper half, on" : "Upper half, off", core::kPrimRectFill, 0, 0, 0);
    const int ug = on ? 48 : 78;
    upper.ColR = ug;
    upper.ColG = ug;
    upper.ColB = ug + 4;
    upper.PrimRound = 14;
    upper.PrimEmboss = on ? -12 : 14;
    upper.PrimSpecular = on ? 10 : 40;
    ZoomXY(upper, 70.0f, 40.0f);
    Offset(upper, 0.0f, 20.0f);
    Frames(upper, on ? 50.0f : 0.0f, on ? 100.0f : 49.0f);
    Layer& lower = Add(doc, on ? "Lower half, on" : "Lower half, off", core::kPrimRectFill, 0, 0, 0);
    const int lg = on ? 78 : 48;
    lower.ColR = lg;
    lower.ColG = lg;
    lower.ColB = lg + 4;
    lower.PrimRound = 14;
    lower.PrimEmboss = on ? 14 : -12;
    lower.PrimSpecular = on ? 40 : 10;
    ZoomXY(lower, 70.0f, 40.0f);
    Offset(lower, 0.0f, -20.0f);
    Frames(lower, on ? 50.0f : 0.0f, on ? 100.0f : 49.0f);
    DropShadow(on ? lower : upper, 2.5f, 70, 8);
  }
  Layer& bar = Add(doc, "I mark", core::kPrimRectFill, 230, 232, 236);
  ZoomXY(bar, 5.0f, 14.0f);
  Offset(bar, 0.0f, 20.0f);
  Layer& ring = Add(doc, "O mark", core::kPrimCircle, 230, 232, 236);
  ring.PrimWidth = 34;
  ring.PrimAspect = -37;  // round on the 5:8 frame
  Zoom(ring, 22.0f);
  Offset(ring, 0.0f, -20.0f);
  Layer& lamp = Add(doc, "On lamp", core::kPrimRectFill, 255, 50, 40);
  lamp.PrimRound = 100;
  ZoomXY(lamp, 40.0f, 3.5f);
  Offset(lamp, 0.0f, 34.0f);
  Animate(lamp.Brightness, -70, 0);
  Animate(lamp.Saturation, -60, 0);
  Glow(lamp, 0, 0);
  lamp.ShadowDensity = {0, -60, 1, 0};
  Set(lamp.ShadowDiffuse, 8);
}

// ---- Buttons ---------------------------------------------------------------------

void PushButton(core::Document& doc) {
  Begin(doc, 56, 56, 2, true);
  Layer& bezel = Add(doc, "Bezel", core::kPrimMetalCircle, 150, 153, 160);
  bezel.PrimAmbient = 40;
  bezel.PrimSpecular = 40;
  bezel.PrimEmboss = 40;
  Zoom(bezel, 90.0f);
  DropShadow(bezel, 4.0f, 70, 20);
  Layer& ringOff = Add(doc, "Ring", core::kPrimCircle, 20, 22, 24);
  ringOff.PrimWidth = 24;
  Zoom(ringOff, 72.0f);
  Layer& ringLit = Add(doc, "Lit ring", core::kPrimCircle, 60, 230, 120);
  ringLit.PrimWidth = 24;
  ringLit.PrimSpecular = 60;
  Zoom(ringLit, 72.0f);
  Frames(ringLit, 50.0f, 100.0f);
  Glow(ringLit, 60, 8);
  Layer& cap = Add(doc, "Cap", core::kPrimCircleFill, 60, 62, 68);
  cap.PrimSpecular = 30;
  cap.PrimEmboss = 25;
  cap.PrimEmbossDiffuse = 60;
  Animate(cap.Zoom, 58.0f, 55.0f);
  Animate(cap.Brightness, 0, -12);
  cap.ShadowOffset = {3.0f, 1.0f, 1, 0};
  cap.LightDirD = {-45, -45, 1, 0, 0};
  Set(cap.ShadowDensity, 70);
  Set(cap.ShadowDiffuse, 10);
  Styles(doc, {"Unlit", "Lit"});
  StyleShows(doc, 0, {3});
  StyleShows(doc, 1, {});
}

void SquarePad(core::Document& doc) {
  Begin(doc, 56, 56, 2, true);
  Layer& well = Add(doc, "Well", core::kPrimRectFill, 20, 21, 24);
  well.PrimRound = 26;
  Zoom(well, 94.0f);
  InnerShadow(well, 3.0f, 70, 8);
  EdgeLight(well, 2, -50);
  Layer& pad = Add(doc, "Pad", core::kPrimRectFill, 70, 72, 78);
  pad.PrimRound = 22;
  pad.PrimEmboss = 18;
  pad.PrimEmbossDiffuse = 70;
  pad.PrimSpecular = 25;
  Texture(doc, pad, "Linen", 10);  // a soft rubber grain
  Animate(pad.Zoom, 80.0f, 77.0f);
  Animate(pad.Brightness, 0, -10);
  pad.LightDirD = {-45, -45, 1, 0, 0};
  pad.ShadowOffset = {4.0f, 1.0f, 1, 0};
  Set(pad.ShadowDensity, 70);
  Set(pad.ShadowDiffuse, 12);
  Layer& barOff = Add(doc, "Lamp", core::kPrimRectFill, 30, 30, 32);
  barOff.PrimRound = 100;
  ZoomXY(barOff, 34.0f, 7.0f);
  Offset(barOff, 0.0f, 20.0f);
  InnerShadow(barOff, 1.0f, 60, 4);
  Layer& barLit = Add(doc, "Lit lamp", core::kPrimRectFill, 255, 170, 40);
  barLit.PrimRound = 100;
  barLit.PrimSpecular = 40;
  ZoomXY(barLit, 34.0f, 7.0f);
  Offset(barLit, 0.0f, 20.0f);
  Frames(barLit, 50.0f, 100.0f);
  Glow(barLit, 60, 8);
  Styles(doc, {"Unlit", "Lit"});
  StyleShows(doc, 0, {4});
  StyleShows(doc, 1, {});
}

// ---- LEDs (one style per colour) -------------------------------------------------

struct LedColour {
  const char* name;
  int r, g, b;
};
constexpr LedColour kLedColours[] = {
    {"Red", 255, 45, 35}, {"Green", 50, 235, 80}, {"Amber", 255, 165, 20}, {"Blue", 50, 140, 255}};

// One lamp layer per colour; style s shows the bezel and colour s.
void LampStyles(core::Document& doc, int firstLamp) {
  Styles(doc, {"Red", "Green", "Amber", "Blue"});
  for (int s = 0; s < 4; ++s) {
    std::vector<int> hidden;
    for (int c = 0; c < 4; ++c)
      if (c != s) hidden.push_back(firstLamp + c);
    StyleShows(doc, s, hidden);
  }
}

void RoundLed(core::Document& doc) {
  Begin(doc, 32, 32, 2, true);
  Layer& bezel = Add(doc, "Bezel", core::kPrimCircleFill, 70, 72, 78);
  bezel.PrimSpecular = 50;
  bezel.PrimEmboss = 30;
  Zoom(bezel, 86.0f);
  DropShadow(bezel, 4.0f, 60, 15);
  Layer& hole = Add(doc, "Seat", core::kPrimCircleFill, 15, 15, 17);
  Zoom(hole, 66.0f);
  InnerShadow(hole, 3.0f, 70, 6);
  for (const LedColour& c : kLedColours) {
    Layer& lamp = Add(doc, c.name, core::kPrimSphere, c.r, c.g, c.b);
    lamp.Name = QStringLiteral("Lamp %1").arg(QString::fromLatin1(c.name));
    lamp.PrimAmbient = 35;
    lamp.PrimSpecWidth = 50;
    lamp.PrimSpecular = 85;
    lamp.PrimLightDir = -40;
    Zoom(lamp, 60.0f);
    Animate(lamp.Brightness, -36, 0);
    Animate(lamp.Saturation, -25, 0);
    lamp.ShadowDensity = {0, -50, 1, 0};
    Set(lamp.ShadowOffset, 0.0f);
    Set(lamp.ShadowDiffuse, 25);
  }
  LampStyles(doc, 3);
}

void SquareLed(core::Document& doc) {
  Begin(doc, 32, 32, 2, true);
  Layer& bezel = Add(doc, "Bezel", core::kPrimRectFill, 58, 60, 66);
  bezel.PrimRound = 20;
  bezel.PrimEmboss = 24;
  bezel.PrimSpecular = 40;
  Zoom(bezel, 88.0f);
  DropShadow(bezel, 4.0f, 60, 15);
  for (const LedColour& c : kLedColours) {
    Layer& lamp = Add(doc, c.name, core::kPrimRectFill, c.r, c.g, c.b);
    lamp.Name = QStringLiteral("Lamp %1").arg(QString::fromLatin1(c.name));
    lamp.PrimRound = 14;
    lamp.PrimEmboss = 10;
    lamp.PrimEmbossDiffuse = 100;
    lamp.PrimSpecular = 60;
    Zoom(lamp, 64.0f);
    Animate(lamp.Brightness, -45, 0);
    Animate(lamp.Saturation, -25, 0);
    InnerShadow(lamp, 2.0f, 55, 6);
    lamp.ShadowDensity = {0, -50, 1, 0};
    Set(lamp.ShadowOffset, 0.0f);
    Set(lamp.ShadowDiffuse, 25);
  }
  Layer& glass = Add(doc, "Glass", core::kPrimRectFill, 255, 255, 255);
  glass.PrimRound = 30;
  ZoomXY(glass, 52.0f, 22.0f);
  Offset(glass, 0.0f, 16.0f);
  Set(glass.Alpha, 40);
  glass.PrimDiffuse = 60;
  LampStyles(doc, 2);
}

// ---- Meters ----------------------------------------------------------------------

void NeedleMeter(core::Document& doc) {
  Begin(doc, 128, 80, 41, false);
  Layer& bezel = Add(doc, "Bezel", core::kPrimRectFill, 40, 42, 46);
  bezel.PrimRound = 10;
  bezel.PrimEmboss = 6;
  bezel.PrimSpecular = 25;
  DropShadow(bezel, 3.0f, 50, 10);
  Zoom(bezel, 98.0f);
  Layer& face = Add(doc, "Face", core::kPrimRectFill, 236, 226, 196);
  face.PrimRound = 6;
  face.PrimSpecular = 12;
  ZoomXY(face, 90.0f, 86.0f);
  InnerShadow(face, 4.0f, 60, 10);
  // The scale arcs about a pivot below the face: ticks from -45 to 45 degrees.
  const float pivotY = -45.0f;
  Layer& ticks = Add(doc, "Scale", core::kPrimLine, 40, 36, 32);
  ticks.PrimWidth = 3;
  ticks.PrimLength = 6;
  ZoomXY(ticks, 100.0f, 100.0f);
  ticks.RotCenterY1 = pivotY;
  Repeat(ticks, 21, -45.0f, 45.0f);
  Offset(ticks, 0.0f, -14.0f);
  Layer& red = Add(doc, "Red zone", core::kPrimLine, 200, 30, 25);
  red.PrimWidth = 4;
  red.PrimLength = 8;
  red.RotCenterY1 = pivotY;
  Repeat(red, 5, 27.0f, 45.0f);
  Offset(red, 0.0f, -14.0f);
  Layer& needle = Add(doc, "Needle", core::kPrimLine, 30, 28, 26);
  needle.PrimWidth = 2;
  needle.PrimLength = 96;
  ZoomXY(needle, 100.0f, 90.0f);
  needle.RotCenterY1 = pivotY;
  Offset(needle, 0.0f, -2.0f);
  needle.Angle = {-50.0f, 50.0f, 1, 0};
  DropShadow(needle, 3.0f, 35, 15);
  Layer& mask = Add(doc, "Needle cover", core::kPrimRectFill, 40, 42, 46);
  mask.PrimRound = 40;
  mask.PrimEmboss = 20;
  mask.PrimSpecular = 30;
  ZoomXY(mask, 90.0f, 16.0f);
  Offset(mask, 0.0f, -37.0f);
  Layer& glass = Add(doc, "Glass", core::kPrimRectFill, 255, 255, 255);
  glass.PrimRound = 10;
  ZoomXY(glass, 86.0f, 34.0f);
  Offset(glass, 0.0f, 22.0f);
  Set(glass.Alpha, 16);
  glass.PrimDiffuse = 70;
}

void BarMeter(core::Document& doc) {
  Begin(doc, 32, 160, 41, true);
  Layer& housing = Add(doc, "Housing", core::kPrimRectFill, 26, 27, 30);
  housing.PrimRound = 22;
  ZoomXY(housing, 90.0f, 97.0f);
  InnerShadow(housing, 1.5f, 80, 6);
  EdgeLight(housing, 1, -40);
  DropShadow(housing, 2.0f, 40, 8);
  // Twenty segments; the lit ones rise with the level, coloured by zone.
  struct Zone {
    const char* name;
    int r, g, b;
    float from, to;  // of the meter's height, -100 bottom .. 100 top
  };
  // The 21 segments lie 8.55 percent apart from -85.5 to 85.5; zone limits and level
  // steps fall into the gaps between them.
  const float gap0 = -89.8f, pitch = 8.55f;
  const Zone zones[] = {{"Green", 40, 220, 90, -100.0f, gap0 + 15 * pitch},
                        {"Amber", 255, 180, 30, gap0 + 15 * pitch, gap0 + 18 * pitch},
                        {"Red", 255, 50, 40, gap0 + 18 * pitch, 100.0f}};
  Layer& off = Add(doc, "Segments off", core::kPrimHLines, 44, 48, 46);
  off.PrimStep = 10;
  off.PrimWidth = 5;
  off.PrimLength = 100;
  ZoomXY(off, 56.0f, 88.0f);
  for (const Zone& z : zones) {
    Layer& lit = Add(doc, z.name, core::kPrimHLines, z.r, z.g, z.b);
    lit.Name = QStringLiteral("Segments %1").arg(QString::fromLatin1(z.name).toLower());
    lit.PrimStep = 10;
    lit.PrimWidth = 5;
    lit.PrimLength = 100;
    lit.PrimSpecular = 40;
    ZoomXY(lit, 56.0f, 88.0f);
    lit.UseMask = 1;
    lit.MaskType = 3;
    Set(lit.MaskStart, z.from);
    Set(lit.MaskStop, z.to);
    lit.UseMask2 = 1;
    lit.Mask2Type = 3;
    Set(lit.Mask2Start, -100.0f);
    lit.Mask2Stop = {gap0, -gap0, 1, 0};
    lit.AnimStep = 22;  // whole segments only: none lit, then one after the other
    Glow(lit, 40, 4);
  }
}

// ---- The list ----------------------------------------------------------------------

struct Template {
  const char* name;
  const char* category;
  const char* description;
  void (*build)(core::Document&);
};

const Template kTemplates[] = {
    {"brushed_dial", "Dials", "Brushed aluminium dial in a knurled rim with a red index", BrushedDial},
    {"rubber_arc_dial", "Dials", "Soft rubber dial inside a glowing value arc", RubberArcDial},
    {"scale_dial", "Dials", "Black dial on a numbered 0-10 scale with fine ticks", NumberedDial},
    {"cap_index_dial", "Dials", "Chrome pointer cap on a dark skirt with a lit orange index", CapIndexDial},
    {"led_ring_dial", "Dials", "Dial in a ring of 15 LEDs that light up with the value", LedRingDial},
    {"horizontal_slider", "Sliders", "Brushed thumb on a grooved horizontal track with a scale",
     HorizontalSlider},
    {"vertical_slider", "Sliders", "Pearl thumb on a vertical track that fills with green", VerticalSlider},
    {"fader", "Sliders", "Mixing-desk fader: a ribbed cap on a narrow slot with a scale", Fader},
    {"bat_toggle", "Switches", "Chrome bat-handle toggle on a hex nut, up and down", ToggleSwitch},
    {"rocker_switch", "Switches", "Rocker switch, off and on, with a red lamp that lights", RockerSwitch},
    {"push_button", "Buttons", "Round push button, up and pressed; styles Unlit and Lit (green ring)",
     PushButton},
    {"square_pad", "Buttons", "Rubber pad button, up and pressed; styles Unlit and Lit (amber lamp)",
     SquarePad},
    {"round_led", "LEDs", "Round domed LED, off and on; one style per colour", RoundLed},
    {"square_led", "LEDs", "Square LED behind glass, off and on; one style per colour", SquareLed},
    {"panel_meter", "Meters", "Cream needle meter with a red zone under glass", NeedleMeter},
    {"bar_meter", "Meters", "Segmented LED bar meter, green to amber to red", BarMeter},
};

bool WriteIndex(const QString& folder) {
  QByteArray text =
      "# The templates: name, category and description, separated by tabs, in the order the\n"
      "# editor and pivarel-render list them. Written by make_templates.cpp with the designs.\n";
  for (const Template& t : kTemplates)
    text += QByteArray(t.name) + '\t' + t.category + '\t' + t.description + '\n';
  QFile file(QDir(folder).filePath(QStringLiteral("index.txt")));
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<designkit::Recipe> recipes;
  std::vector<std::string> files;
  files.reserve(std::size(kTemplates));
  for (const Template& t : kTemplates) {
    files.push_back(std::string(t.name) + ".pvrl");
    recipes.push_back({files.back().c_str(), t.build});
  }
  const int code = designkit::WriteDesigns("make_templates", argc, argv, recipes, true);
  if (code != 0 || argc != 2) return code;
  if (!WriteIndex(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "make_templates: cannot write the index\n");
    return 1;
  }
  return 0;
}
