#include "storage/document_layer_keys.h"

#include "core/limits.h"

namespace storage {

namespace {

using K = LayerKeyKind;
using P = core::LayerParams;

#define PV_INT(name, field)                     \
  LayerKey {                                    \
    name, K::Int, [](P& p) { return &p.field; } \
  }
#define PV_INT_HAND(name, field)                                           \
  LayerKey {                                                               \
    name, K::Int, [](P& p) { return &p.field; }, nullptr, nullptr, 0, true \
  }
#define PV_FLOAT(name, field)                              \
  LayerKey {                                               \
    name, K::Float, nullptr, [](P& p) { return &p.field; } \
  }
#define PV_FLOAT_HAND(name, field)                                           \
  LayerKey {                                                                 \
    name, K::Float, nullptr, [](P& p) { return &p.field; }, nullptr, 0, true \
  }
#define PV_TEXT(name, field, cap)                                       \
  LayerKey {                                                            \
    name, K::Text, nullptr, nullptr, [](P& p) { return &p.field; }, cap \
  }
#define PV_SPECIAL(name, kind)                     \
  LayerKey {                                       \
    name, kind, nullptr, nullptr, nullptr, 0, true \
  }

// The four keys of an animated group: "<n>1", "<n>2", "Animate<n>", "<n>Curve".
#define PV_GROUP_F(n, field)                                                                   \
  PV_FLOAT(#n "1", field.v1), PV_FLOAT(#n "2", field.v2), PV_INT("Animate" #n, field.animate), \
      PV_INT(#n "Curve", field.curve)
#define PV_GROUP_I(n, field)                                                               \
  PV_INT(#n "1", field.v1), PV_INT(#n "2", field.v2), PV_INT("Animate" #n, field.animate), \
      PV_INT(#n "Curve", field.curve)
// The light-direction groups with a switch: "<n>En", "<n>", "<n>2", "Animate<n>", "<n>Curve".
#define PV_GROUP_SW(n, field)                                                    \
  PV_INT(#n "En", field.enable), PV_INT(#n, field.v1), PV_INT(#n "2", field.v2), \
      PV_INT("Animate" #n, field.animate), PV_INT(#n "Curve", field.curve)

std::vector<LayerKey> BuildTable() {
  return {
      PV_TEXT("Name", Name, core::kLayerNameCapacity),
      PV_SPECIAL("Visible", K::Visible),
      PV_INT("VisibleSolo", VisibleSolo),
      PV_INT("ColR", ColR),
      PV_INT("ColG", ColG),
      PV_INT("ColB", ColB),
      PV_SPECIAL("Primitive", K::Primitive),

      PV_INT("PrimFill", PrimFill),
      PV_INT("PrimGridSize", PrimGridSize),
      PV_INT("PrimGridEnable", PrimGridEnable),
      PV_INT("PrimGridVisible", PrimGridVisible),
      PV_INT("PrimAspect", PrimAspect),
      PV_INT("PrimWidth", PrimWidth),
      PV_INT("PrimRound", PrimRound),
      PV_INT("PrimLength", PrimLength),
      PV_INT("PrimStep", PrimStep),
      PV_FLOAT("PrimAngleStep", PrimAngleStep),
      PV_INT("PrimEmboss", PrimEmboss),
      PV_INT("PrimEmbossDiffuse", PrimEmbossDiffuse),
      PV_SPECIAL("PrimTextureFile", K::TextureFile),
      PV_INT_HAND("PrimTexture", PrimTexture),
      PV_INT("PrimTexZoom", PrimTexZoom),
      PV_INT("PrimDiffuse", PrimDiffuse),
      PV_INT("PrimAmbient", PrimAmbient),
      PV_INT("PrimSpecWidth", PrimSpecWidth),
      PV_INT("PrimSpecular", PrimSpecular),
      PV_INT("PrimLightDir", PrimLightDir),
      PV_INT("PrimSize", PrimSize),
      PV_INT("PrimBold", PrimBold),
      PV_INT("PrimItalic", PrimItalic),
      PV_INT("PrimTextAlign", PrimTextAlign),
      PV_INT("Transparent", Transparent),
      PV_INT("AutoFit", AutoFit),
      PV_INT("IntelliAlpha", IntelliAlpha),
      PV_INT("PrimFrames", PrimFrames),
      PV_INT("PrimAlign", PrimAlign),
      PV_SPECIAL("PrimFile", K::File),
      PV_TEXT("PrimShape", PrimShape, core::kPrimShapeCapacity),
      PV_TEXT("PrimText", PrimText, core::kPrimTextCapacity),
      PV_TEXT("PrimFont", PrimFont, core::kFontNameCapacity),

      PV_SPECIAL("Enable", K::Enable),
      PV_INT("Antialias", Antialias),
      PV_INT("Unfold", Unfold),
      PV_INT("KeepDir", KeepDir),
      PV_INT("AnimStep", AnimStep),

      PV_GROUP_F(Angle, Angle),
      PV_INT("ZoomXYSepa", ZoomXYSepa),
      PV_GROUP_F(Zoom, Zoom),
      // Value 1 and 2 of ZoomY default to Zoom's; offsets and centre follow BeforeRot.
      PV_FLOAT_HAND("ZoomY1", ZoomY.v1),
      PV_FLOAT_HAND("ZoomY2", ZoomY.v2),
      PV_INT_HAND("AnimateZoomY", ZoomY.animate),
      PV_INT_HAND("ZoomYCurve", ZoomY.curve),
      PV_FLOAT_HAND("RotCenterX1", RotCenterX1),
      PV_FLOAT_HAND("RotCenterY1", RotCenterY1),
      PV_FLOAT_HAND("LayerOffsetX1", LayerOffsetX.v1),
      PV_FLOAT_HAND("LayerOffsetX2", LayerOffsetX.v2),
      PV_INT("AnimateLayerOffsetX", LayerOffsetX.animate),
      PV_INT("LayerOffsetXCurve", LayerOffsetX.curve),
      PV_FLOAT_HAND("LayerOffsetY1", LayerOffsetY.v1),
      PV_FLOAT_HAND("LayerOffsetY2", LayerOffsetY.v2),
      PV_INT("AnimateLayerOffsetY", LayerOffsetY.animate),
      PV_INT("LayerOffsetYCurve", LayerOffsetY.curve),

      PV_GROUP_I(Alpha, Alpha),
      PV_GROUP_I(Brightness, Brightness),
      PV_GROUP_I(Contrast, Contrast),
      PV_GROUP_I(Saturation, Saturation),
      PV_GROUP_I(Hue, Hue),

      PV_INT("UseMask", UseMask),
      PV_INT("MaskType", MaskType),
      PV_INT("MaskGradation", MaskGradation),
      PV_INT("MaskGradDir", MaskGradDir),
      // Start and stop swap places in some older files.
      PV_FLOAT_HAND("MaskStart1", MaskStart.v1),
      PV_FLOAT_HAND("MaskStart2", MaskStart.v2),
      PV_INT("AnimateMaskStart", MaskStart.animate),
      PV_INT("MaskStartCurve", MaskStart.curve),
      PV_FLOAT_HAND("MaskStop1", MaskStop.v1),
      PV_FLOAT_HAND("MaskStop2", MaskStop.v2),
      PV_INT("AnimateMaskStop", MaskStop.animate),
      PV_INT("MaskStopCurve", MaskStop.curve),

      PV_INT("UseMask2", UseMask2),
      PV_INT("Mask2Operation", Mask2Operation),
      PV_INT("Mask2Type", Mask2Type),
      PV_INT("Mask2Gradation", Mask2Gradation),
      PV_INT("Mask2GradDir", Mask2GradDir),
      PV_GROUP_F(Mask2Start, Mask2Start),
      PV_GROUP_F(Mask2Stop, Mask2Stop),

      PV_INT("UseFMask", UseFMask),
      PV_FLOAT("FMaskStart", FMaskStart),
      PV_FLOAT("FMaskStop", FMaskStop),

      PV_INT("LightDir", LightDir.v1),
      PV_INT("LightDir2", LightDir.v2),
      PV_INT("AnimateLightDir", LightDir.animate),
      PV_INT("LightDirCurve", LightDir.curve),
      PV_INT("Lighting", Lighting.v1),
      PV_INT("Lighting2", Lighting.v2),
      PV_INT("AnimateLighting", Lighting.animate),
      PV_INT("LightingCurve", Lighting.curve),

      PV_GROUP_F(ShadowOffset, ShadowOffset),
      PV_GROUP_I(ShadowDensity, ShadowDensity),
      PV_GROUP_I(ShadowDiffuse, ShadowDiffuse),
      PV_INT("ShadowType", ShadowType),
      PV_FLOAT("ShadowGradate", ShadowGradate),

      PV_GROUP_F(IShadowOffset, IShadowOffset),
      PV_GROUP_I(IShadowDensity, IShadowDensity),
      PV_GROUP_I(IShadowDiffuse, IShadowDiffuse),

      PV_GROUP_I(HilightOffset, HilightOffset),
      PV_GROUP_I(HilightDensity, HilightDensity),
      PV_GROUP_I(HilightDiffuse, HilightDiffuse),

      PV_GROUP_SW(LightDirD, LightDirD),
      PV_GROUP_SW(LightDirI, LightDirI),
      PV_GROUP_SW(LightDirE, LightDirE),
  };
}

}  // namespace

const std::vector<LayerKey>& LayerKeys() {
  static const std::vector<LayerKey> table = BuildTable();
  return table;
}

}  // namespace storage
