// Writes the design of the icon that stands for design files (application-x-pivarel), a
// picture of its own beside the application's dial: a page holding a strip of three
// dials, each turned further, as a design holds the frames of a control.
// `cmake --build <build> --target type_icon_design` writes data/desktop/type_icon.pvrl again.
#include "core/primitive_table.h"
#include "examples/design_kit.h"

namespace {

using core::Layer;
using designkit::Add;

void TypeIcon(core::Document& doc) {
  designkit::Begin(doc, 64, 64, 1, 1, 2, true);
  Layer& page = Add(doc, "Page", core::kPrimRectFill, 246, 246, 242);
  page.PrimRound = 8;
  page.PrimSpecular = 10;
  page.ZoomXYSepa = 1;
  page.Zoom = {80.0f, 80.0f, 0, 0};
  page.ZoomY = {98.0f, 98.0f, 0, 0};
  page.LightDirD = {-45, -45, 1, 0, 0};
  page.ShadowOffset = {2.0f, 2.0f, 0, 0};
  page.ShadowDensity = {50, 50, 0, 0};
  page.ShadowDiffuse = {10, 10, 0, 0};
  Layer& strip = Add(doc, "Strip", core::kPrimRectFill, 48, 52, 62);
  strip.PrimRound = 3;
  strip.ZoomXYSepa = 1;
  strip.Zoom = {72.0f, 72.0f, 0, 0};
  strip.ZoomY = {30.0f, 30.0f, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const float x = -21.0f + 21.0f * i;
    Layer& cap = Add(doc, "Cap", core::kPrimMetalCircle, 195, 198, 205);
    cap.PrimSpecular = 70;
    cap.PrimAmbient = 45;
    cap.Zoom = {26.0f, 26.0f, 0, 0};
    cap.LayerOffsetX = {x, x, 0, 0};
    Layer& pointer = Add(doc, "Pointer", core::kPrimLine, 235, 60, 40);
    pointer.PrimWidth = 16;
    pointer.PrimLength = 42;
    pointer.Zoom = {26.0f, 26.0f, 0, 0};
    pointer.LayerOffsetX = {x, x, 0, 0};
    pointer.RotCenterX1 = x;  // turns about its own cap
    const float angle = -100.0f + 100.0f * i;
    pointer.Angle = {angle, angle, 0, 0};
  }
}

}  // namespace

int main(int argc, char** argv) {
  return designkit::WriteDesigns("make_type_icon", argc, argv, {{"type_icon.pvrl", TypeIcon}});
}
