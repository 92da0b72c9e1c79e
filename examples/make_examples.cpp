// Writes the example designs that ship with Pivarel into the folder given on the command
// line: a metal dial, a dial with a numeric ring, a horizontal slider, a toggle switch, an
// LED, the same LED in three sizes (one style each) and a needle meter. Each is built layer
// by layer with the document model and saved with its preview pictures, exactly as the
// editor would save it.
#include "core/primitive_table.h"
#include "examples/design_kit.h"

namespace {

using core::Layer;
using designkit::Add;

// A design with no layers and the given frame geometry, played forth and back.
void Begin(core::Document& doc, int w, int h, int frames, bool horizontal) {
  designkit::Begin(doc, w, h, frames, frames < 5 ? frames : 5, 1, horizontal);
  doc.prefs.AnimDuration = 40;
  doc.prefs.AnimBiDir = 1;
}

void Animate(core::AnimFloat& p, float from, float to) {
  p = {from, to, 1, 0};
}

void DropShadow(Layer& l, float offset, int density, int diffuse) {
  l.LightDirD = {-45, -45, 1, 0, 0};
  l.ShadowOffset = {offset, offset, 0, 0};
  l.ShadowDensity = {density, density, 0, 0};
  l.ShadowDiffuse = {diffuse, diffuse, 0, 0};
}

void Pointer(core::Document& doc, float zoom, float from, float to) {
  Layer& pointer = Add(doc, "Pointer", core::kPrimLine, 235, 60, 40);
  pointer.PrimWidth = 9;
  pointer.PrimLength = 42;
  pointer.PrimSpecular = 40;
  pointer.Zoom = {zoom, zoom, 0, 0};
  Animate(pointer.Angle, from, to);
}

void MetalDial(core::Document& doc) {
  Begin(doc, 64, 64, 31, false);
  Layer& ticks = Add(doc, "Ticks", core::kPrimRadiateLine, 70, 70, 80);
  ticks.PrimAngleStep = 30.0f;
  ticks.PrimWidth = 5;
  ticks.PrimLength = 16;
  Layer& cap = Add(doc, "Cap", core::kPrimMetalCircle, 185, 188, 195);
  cap.PrimSpecular = 70;
  cap.PrimAmbient = 45;
  cap.PrimEmboss = 18;
  cap.Zoom = {72.0f, 72.0f, 0, 0};
  DropShadow(cap, 5.0f, 60, 25);
  Pointer(doc, 66.0f, -140.0f, 140.0f);
}

void NumberedDial(core::Document& doc) {
  Begin(doc, 96, 96, 51, false);
  // Eleven labels 0 .. 10 on a 270-degree arc, each a text layer moved to its place.
  for (int i = 0; i <= 10; i += 2) {
    Layer& label = Add(doc, "Label", core::kPrimText, 60, 60, 70);
    label.Name = QStringLiteral("Label %1").arg(i);
    label.PrimText = QString::number(i);
    label.PrimFont = QStringLiteral("DejaVu Sans");
    label.PrimSize = 16;
    label.PrimBold = 1;
    const double a = (-135.0 + 27.0 * i) * 3.14159265358979 / 180.0;
    label.LayerOffsetX = {static_cast<float>(40.0 * std::sin(a)), 0.0f, 0, 0};
    label.LayerOffsetY = {static_cast<float>(40.0 * std::cos(a)), 0.0f, 0, 0};
  }
  Layer& ring = Add(doc, "Ring", core::kPrimCircle, 120, 125, 135);
  ring.PrimWidth = 8;
  ring.PrimSpecular = 50;
  ring.Zoom = {64.0f, 64.0f, 0, 0};
  Layer& face = Add(doc, "Face", core::kPrimCircleFill, 40, 44, 52);
  face.PrimSpecular = 35;
  face.Zoom = {56.0f, 56.0f, 0, 0};
  DropShadow(face, 4.0f, 50, 20);
  Layer& value = Add(doc, "Value", core::kPrimText, 240, 240, 240);
  value.PrimText = QStringLiteral("(0:100:2)");
  value.PrimFont = QStringLiteral("DejaVu Sans");
  value.PrimSize = 18;
  value.LayerOffsetY = {-14.0f, -14.0f, 0, 0};
  Pointer(doc, 52.0f, -135.0f, 135.0f);
}

void HorizontalSlider(core::Document& doc) {
  Begin(doc, 128, 32, 31, false);
  Layer& track = Add(doc, "Track", core::kPrimRectFill, 60, 62, 70);
  track.PrimRound = 100;
  track.PrimEmboss = -30;
  track.ZoomXYSepa = 1;
  track.Zoom = {92.0f, 92.0f, 0, 0};
  track.ZoomY = {22.0f, 22.0f, 0, 0};
  Layer& thumb = Add(doc, "Thumb", core::kPrimRectFill, 210, 212, 220);
  thumb.PrimRound = 40;
  thumb.PrimEmboss = 40;
  thumb.PrimSpecular = 40;
  thumb.ZoomXYSepa = 1;
  thumb.Zoom = {16.0f, 16.0f, 0, 0};
  thumb.ZoomY = {80.0f, 80.0f, 0, 0};
  Animate(thumb.LayerOffsetX, -40.0f, 40.0f);
  DropShadow(thumb, 4.0f, 60, 20);
}

void ToggleSwitch(core::Document& doc) {
  Begin(doc, 64, 32, 2, true);
  Layer& off = Add(doc, "Body off", core::kPrimRectFill, 110, 112, 120);
  off.PrimRound = 100;
  off.PrimEmboss = -20;
  off.ZoomXYSepa = 1;
  off.ZoomY = {90.0f, 90.0f, 0, 0};
  Layer& on = Add(doc, "Body on", core::kPrimRectFill, 60, 190, 90);
  on.Params() = off.Params();
  on.Name = QStringLiteral("Body on");
  on.ColR = 60;
  on.ColG = 190;
  on.ColB = 90;
  on.UseFMask = 1;  // only in the second frame
  on.FMaskStart = 50.0f;
  on.FMaskStop = 100.0f;
  Layer& lever = Add(doc, "Lever", core::kPrimSphere, 245, 245, 245);
  lever.PrimSpecular = 50;
  lever.PrimAmbient = 60;
  lever.PrimAspect = 50;  // round on the 2:1 frame
  lever.Zoom = {80.0f, 80.0f, 0, 0};
  Animate(lever.LayerOffsetX, -25.0f, 25.0f);
  DropShadow(lever, 3.0f, 50, 15);
}

void Led(core::Document& doc) {
  Begin(doc, 32, 32, 2, true);
  Layer& bezel = Add(doc, "Bezel", core::kPrimCircleFill, 90, 90, 95);
  bezel.PrimSpecular = 60;
  bezel.PrimEmboss = -25;
  bezel.Zoom = {92.0f, 92.0f, 0, 0};
  Layer& lamp = Add(doc, "Lamp", core::kPrimSphere, 255, 40, 30);
  lamp.PrimSpecular = 80;
  lamp.PrimAmbient = 40;
  lamp.Zoom = {70.0f, 70.0f, 0, 0};
  lamp.Brightness = {-65, 0, 1, 0};  // dark when off, lit when on
  lamp.Saturation = {-40, 0, 1, 0};
}

// The LED in three sizes, one style each.
void LedSizes(core::Document& doc) {
  Led(doc);
  core::StyleSet& styles = doc.prefs.styles;
  const struct {
    const char* name;
    int size;
  } sizes[] = {{"Small", 24}, {"Medium", 32}, {"Large", 48}};
  styles.Styles = 3;
  for (int s = 0; s < 3; ++s) {
    styles.names[s] = QString::fromLatin1(sizes[s].name);
    styles.OutputSizeX[s] = sizes[s].size;
    styles.OutputSizeY[s] = sizes[s].size;
  }
  styles.CurrentStyle = 0;
}

void NeedleMeter(core::Document& doc) {
  Begin(doc, 96, 64, 31, false);
  Layer& face = Add(doc, "Face", core::kPrimRectFill, 240, 232, 205);
  face.PrimRound = 12;
  face.PrimEmboss = 8;
  face.PrimSpecular = 20;
  Layer& scale = Add(doc, "Scale", core::kPrimRadiateLine, 50, 45, 40);
  scale.PrimAngleStep = 10.0f;
  scale.PrimWidth = 2;
  scale.PrimLength = 10;
  scale.Zoom = {150.0f, 150.0f, 0, 0};
  scale.LayerOffsetY = {-40.0f, -40.0f, 0, 0};
  scale.UseMask = 1;  // only the upper arc of the tick star
  scale.MaskType = 0;
  Layer& needle = Add(doc, "Needle", core::kPrimLine, 200, 30, 30);
  needle.PrimWidth = 3;
  needle.PrimLength = 100;
  needle.ZoomXYSepa = 1;
  needle.Zoom = {100.0f, 100.0f, 0, 0};
  needle.ZoomY = {90.0f, 90.0f, 0, 0};
  needle.RotCenterY1 = -45.0f;
  needle.LayerOffsetY = {-10.0f, -10.0f, 0, 0};
  Animate(needle.Angle, -50.0f, 50.0f);
  DropShadow(needle, 3.0f, 40, 20);
}

}  // namespace

int main(int argc, char** argv) {
  return designkit::WriteDesigns("make_examples", argc, argv,
                                 {
                                     {"metal_dial.pvrl", MetalDial},
                                     {"numbered_dial.pvrl", NumberedDial},
                                     {"h_slider.pvrl", HorizontalSlider},
                                     {"toggle_switch.pvrl", ToggleSwitch},
                                     {"led.pvrl", Led},
                                     {"needle_meter.pvrl", NeedleMeter},
                                     {"led_sizes.pvrl", LedSizes},
                                 });
}
