#pragma once
// Every field of LayerParams in declaration order, for code that must walk the whole
// record (the clipboard block's writer and reader, and tests that check a copy misses
// nothing). v is called with int32_t&, float& or QString& (const when p is const).
// Keep this list in step with LayerParams when a field is added.
#include "core/layer.h"

namespace core {

template <class P, class V>
void VisitLayerFields(P& p, V&& v) {
  auto anim = [&](auto& g) {
    v(g.v1);
    v(g.v2);
    v(g.animate);
    v(g.curve);
  };
  auto animSw = [&](auto& g) {
    v(g.v1);
    v(g.v2);
    v(g.enable);
    v(g.animate);
    v(g.curve);
  };
  v(p.Name);
  v(p.ColR), v(p.ColG), v(p.ColB), v(p.PrimFill), v(p.PrimGridSize), v(p.PrimGridVisible),
      v(p.PrimGridEnable);
  v(p.PrimAspect), v(p.PrimWidth), v(p.PrimSize), v(p.PrimBold), v(p.PrimItalic), v(p.PrimTextAlign);
  v(p.PrimRound), v(p.PrimLength), v(p.PrimStep), v(p.PrimAngleStep), v(p.PrimEmboss), v(p.PrimEmbossDiffuse);
  v(p.TextureIndex), v(p.PrimTexture), v(p.PrimTexZoom), v(p.PrimDiffuse), v(p.PrimAmbient);
  v(p.PrimSpecWidth), v(p.PrimSpecular), v(p.PrimLightDir), v(p.PrimFrames), v(p.PrimAlign);
  v(p.Transparent), v(p.AutoFit), v(p.IntelliAlpha);
  v(p.PrimText), v(p.PrimShape), v(p.PrimFont), v(p.PrimFile);
  v(p.VisibleSolo), v(p.Antialias), v(p.Unfold), v(p.KeepDir), v(p.AnimStep), v(p.Primitive);
  anim(p.Angle);
  v(p.ZoomXYSepa);
  anim(p.Zoom), anim(p.ZoomY);
  v(p.RotCenterX1), v(p.RotCenterY1);
  anim(p.LayerOffsetX), anim(p.LayerOffsetY);
  anim(p.Alpha), anim(p.Brightness), anim(p.Contrast), anim(p.Saturation), anim(p.Hue);
  v(p.UseMask), v(p.MaskType), v(p.MaskGradation), v(p.MaskGradDir);
  anim(p.MaskStart), anim(p.MaskStop);
  v(p.UseMask2), v(p.Mask2Operation), v(p.Mask2Type), v(p.Mask2Gradation), v(p.Mask2GradDir);
  anim(p.Mask2Start), anim(p.Mask2Stop);
  v(p.UseFMask), v(p.FMaskStart), v(p.FMaskStop);
  anim(p.LightDir), anim(p.Lighting);
  animSw(p.LightDirD);
  anim(p.ShadowOffset), anim(p.ShadowDensity), anim(p.ShadowDiffuse);
  v(p.ShadowType), v(p.ShadowGradate);
  animSw(p.LightDirI);
  anim(p.IShadowOffset), anim(p.IShadowDensity), anim(p.IShadowDiffuse);
  animSw(p.LightDirE);
  anim(p.HilightOffset), anim(p.HilightDensity), anim(p.HilightDiffuse);
}

}  // namespace core
