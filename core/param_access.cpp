#include "core/param_access.h"

#include <cfloat>
#include <cmath>

#include "core/document.h"
#include "core/parse_number.h"
#include "core/primitive_table.h"

namespace core {

namespace {

FieldRef IntRef(int32_t* p) {
  FieldRef r;
  r.i = p;
  return r;
}
FieldRef FloatRef(float* p) {
  FieldRef r;
  r.f = p;
  return r;
}
FieldRef TextRef(QString* p, int capacity) {
  FieldRef r;
  r.text = p;
  r.capacity = capacity;
  return r;
}
FieldRef ColourRef(int32_t* red, int32_t* green, int32_t* blue) {
  FieldRef r;
  r.i = red;
  r.g = green;
  r.b = blue;
  return r;
}

// Entries of the key table. L* bind a layer field, P* a Prefs field.
#define P_INT(key, expr)                                                           \
  {                                                                                \
    key, ValueKind::Int, [](Document& d, Layer*) { return IntRef(&d.prefs.expr); } \
  }
#define L_KIND(key, kind, expr)                                                \
  {                                                                            \
    key, ValueKind::kind, [](Document&, Layer* l) { return IntRef(&l->expr); } \
  }
#define L_INT(key, expr) L_KIND(key, Int, expr)
#define L_FLAG(key, expr) L_KIND(key, Flag, expr)
#define L_FLOAT(key, expr)                                                        \
  {                                                                               \
    key, ValueKind::Float, [](Document&, Layer* l) { return FloatRef(&l->expr); } \
  }
#define L_TEXT(key, expr, capacity)                                                       \
  {                                                                                       \
    key, ValueKind::Text, [](Document&, Layer* l) { return TextRef(&l->expr, capacity); } \
  }
// A group's four keys: stem "1", "2", animate, curve (names given in full because
// several stems differ from the field and one curve key is spelled differently).
#define L_ANIM_FLOAT(k1, k2, kAnim, kCurve, group) \
  L_FLOAT(k1, group.v1), L_FLOAT(k2, group.v2), L_INT(kAnim, group.animate), L_INT(kCurve, group.curve)
#define L_ANIM_INT(k1, k2, kAnim, kCurve, group) \
  L_INT(k1, group.v1), L_INT(k2, group.v2), L_INT(kAnim, group.animate), L_INT(kCurve, group.curve)

}  // namespace

const std::vector<ParamKey>& PrefsParamKeys() {
  static const std::vector<ParamKey> keys = {
      {"Layers", ValueKind::Int,
       [](Document& d, Layer*) {
         FieldRef r;
         r.readOnly = true;
         r.value = d.LayerCount();
         return r;
       }},
      P_INT("PreviewFrames", PreviewFrames),
      P_INT("RenderFrames", RenderFrames),
      {"OutputSizeX", ValueKind::Int, [](Document& d, Layer*) { return IntRef(&d.prefs.OutputSizeX()); }},
      {"OutputSizeY", ValueKind::Int, [](Document& d, Layer*) { return IntRef(&d.prefs.OutputSizeY()); }},
      P_INT("OverSampling", OverSampling),
      P_INT("Align", AlignHorizontal),
      {"BgColor", ValueKind::Colour,
       [](Document& d, Layer*) {
         return ColourRef(&d.prefs.BkColorR, &d.prefs.BkColorG, &d.prefs.BkColorB);
       }},
  };
  return keys;
}

const std::vector<ParamKey>& LayerParamKeys() {
  static const std::vector<ParamKey> keys = {
      {"Visible", ValueKind::Flag, [](Document& d, Layer* l) { return IntRef(&d.Visible(l->index)); }},
      L_FLAG("VisibleSolo", VisibleSolo),
      {"Color", ValueKind::Colour,
       [](Document&, Layer* l) { return ColourRef(&l->ColR, &l->ColG, &l->ColB); }},
      L_TEXT("Text", PrimText, kPrimTextCapacity),
      L_TEXT("Shape", PrimShape, kPrimShapeCapacity),
      L_TEXT("Font", PrimFont, kFontNameCapacity),
      L_TEXT("File", PrimFile, kPathCapacity),
      L_INT("FontSize", PrimSize),
      L_INT("Italic", PrimItalic),
      L_INT("Bold", PrimBold),
      L_INT("TextAlign", PrimTextAlign),
      L_KIND("Primitive", Primitive, Primitive),
      L_INT("PrimFill", PrimFill),
      L_INT("PrimGridSize", PrimGridSize),
      L_INT("PrimGridVisible", PrimGridVisible),
      L_INT("PrimGridEnable", PrimGridEnable),
      L_INT("Aspect", PrimAspect),
      L_INT("Width", PrimWidth),
      L_INT("Round", PrimRound),
      L_INT("Length", PrimLength),
      L_INT("Emboss", PrimEmboss),
      L_INT("EmbossDiffuse", PrimEmbossDiffuse),
      L_INT("TextureType", TextureIndex),
      L_INT("Texture", PrimTexture),
      L_INT("TexZoom", PrimTexZoom),
      L_INT("Specular", PrimSpecular),
      L_INT("SpecularWidth", PrimSpecWidth),
      L_INT("Diffuse", PrimDiffuse),
      L_INT("Ambient", PrimAmbient),
      L_FLOAT("AngleStep", PrimAngleStep),
      L_INT("Antialias", Antialias),
      L_INT("AnimUnfold", Unfold),
      L_INT("AnimKeepDir", KeepDir),
      L_INT("AnimStep", AnimStep),
      L_ANIM_FLOAT("OffsetX1", "OffsetX2", "OffsetXAnim", "OffsetXCurve", LayerOffsetX),
      L_ANIM_FLOAT("OffsetY1", "OffsetY2", "OffsetYAnim", "OffsetYCurve", LayerOffsetY),
      L_FLOAT("RotCenterX", RotCenterX1),
      L_FLOAT("RotCenterY", RotCenterY1),
      L_ANIM_FLOAT("Angle1", "Angle2", "AngleAnim", "AngleCurve", Angle),
      L_ANIM_FLOAT("Zoom1", "Zoom2", "ZoomAnim", "ZoomCurve", Zoom),
      L_ANIM_FLOAT("ZoomX1", "ZoomX2", "ZoomXAnim", "ZoomXCurve", Zoom),
      L_ANIM_FLOAT("ZoomY1", "ZoomY2", "ZoomYAnim", "ZoomYCurve", ZoomY),
      L_INT("ZoomXYSepa", ZoomXYSepa),
      L_ANIM_INT("Alpha1", "Alpha2", "AlphaAnim", "AlphaCurve", Alpha),
      L_ANIM_INT("Brightness1", "Brightness2", "BrightnessAnim", "BrightnessCurve", Brightness),
      L_ANIM_INT("Contrast1", "Contrast2", "ContrastAnim", "ContrastCurve", Contrast),
      L_ANIM_INT("Hue1", "Hue2", "HueAnim", "HueCurve", Hue),
      L_ANIM_INT("Saturation1", "Saturation2", "SaturationAnim", "SaturationCureve", Saturation),
      L_INT("UseMask", UseMask),
      L_INT("MaskGradation", MaskGradation),
      L_INT("MaskGradDir", MaskGradDir),
      L_KIND("MaskType", MaskType, MaskType),
      L_ANIM_FLOAT("MaskStart1", "MaskStart2", "MaskStartAnim", "MaskStartCurve", MaskStart),
      L_ANIM_FLOAT("MaskStop1", "MaskStop2", "MaskStopAnim", "MaskStopCurve", MaskStop),
      L_INT("UseMask2", UseMask2),
      L_ANIM_FLOAT("Mask2Start1", "Mask2Start2", "Mask2StartAnim", "Mask2StartCurve", Mask2Start),
      L_ANIM_FLOAT("Mask2Stop1", "Mask2Stop2", "Mask2StopAnim", "Mask2StopCurve", Mask2Stop),
      L_INT("UseFMask", UseFMask),
      L_FLOAT("FMaskStart", FMaskStart),
      L_FLOAT("FMaskStop", FMaskStop),
      L_ANIM_INT("LightDir1", "LightDir2", "LightDirAnim", "LightDirCurve", LightDir),
      L_ANIM_INT("SpecDensity1", "SpecDensity2", "SpecDensityAnim", "SpecDensityCurve", Lighting),
      L_INT("LightGradation", Lighting.v1),
      L_INT("LightGradation2", Lighting.v2),
      L_ANIM_FLOAT("ShadowOffset1", "ShadowOffset2", "ShadowOffsetAnim", "ShadowOffsetCurve", ShadowOffset),
      L_FLOAT("ShadowOffset", ShadowOffset.v1),
      L_ANIM_INT("ShadowDensity1", "ShadowDensity2", "ShadowDensityAnim", "ShadowDensityCurve",
                 ShadowDensity),
      L_INT("ShadowDensity", ShadowDensity.v1),
      L_ANIM_INT("ShadowDiffuse1", "ShadowDiffuse2", "ShadowDiffuseAnim", "ShadowDiffuseCurve",
                 ShadowDiffuse),
      L_INT("ShadowDiffuse", ShadowDiffuse.v1),
      L_ANIM_FLOAT("IShadowOffset1", "IShadowOffset2", "IShadowOffsetAnim", "IShadowOffsetCurve",
                   IShadowOffset),
      L_FLOAT("IShadowOffset", IShadowOffset.v1),
      L_ANIM_INT("IShadowDensity1", "IShadowDensity2", "IShadowDensityAnim", "IShadowDensityCurve",
                 IShadowDensity),
      L_INT("IShadowDensity", IShadowDensity.v1),
      L_ANIM_INT("IShadowDiffuse1", "IShadowDiffuse2", "IShadowDiffuseAnim", "IShadowDiffuseCurve",
                 IShadowDiffuse),
      L_INT("IShadowDiffuse", IShadowDiffuse.v1),
      L_ANIM_INT("EdgeOffset1", "EdgeOffset2", "EdgeOffsetAnim", "EdgeOffsetCurve", HilightOffset),
      L_INT("EdgeOffset", HilightOffset.v1),
      L_ANIM_INT("EdgeDensity1", "EdgeDensity2", "EdgeDensityAnim", "EdgeDensityCurve", HilightDensity),
      L_INT("EdgeDensity", HilightDensity.v1),
      L_ANIM_INT("LightDirD1", "LightDirD2", "LightDirDAnim", "LightDirDCurve", LightDirD),
      L_INT("LightDirDEnable", LightDirD.enable),
      L_ANIM_INT("LightDirI1", "LightDirI2", "LightDirIAnim", "LightDirICurve", LightDirI),
      L_INT("LightDirIEnable", LightDirI.enable),
      L_ANIM_INT("LightDirE1", "LightDirE2", "LightDirEAnim", "LightDirECurve", LightDirE),
      L_INT("LightDirEEnable", LightDirE.enable),
  };
  return keys;
}

#undef P_INT
#undef L_KIND
#undef L_INT
#undef L_FLAG
#undef L_FLOAT
#undef L_TEXT
#undef L_ANIM_FLOAT
#undef L_ANIM_INT

QString MaskTypeName(int index) {
  static const char* const names[] = {"Rotate", "Radius", "Horizontal", "Vertical"};
  if (index < 0 || index > 3) return QString();
  return QString::fromLatin1(names[index]);
}

namespace {

const ParamKey* FindKey(const std::vector<ParamKey>& table, QStringView name) {
  for (const ParamKey& k : table)
    if (name == QLatin1String(k.name)) return &k;
  return nullptr;
}

int32_t ToInt(double v) {
  v = std::trunc(v);
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

std::optional<ResolvedParam> ResolveParam(Document& doc, QStringView key) {
  static constexpr QStringView kPrefs = u"Prefs.";
  static constexpr QStringView kLayer = u"Layer";
  ResolvedParam r;
  if (key.startsWith(kPrefs)) {
    r.key = FindKey(PrefsParamKeys(), key.mid(kPrefs.size()));
    if (!r.key) return std::nullopt;
    r.layerNumber = 0;
    r.field = r.key->bind(doc, nullptr);
    return r;
  }
  if (!key.startsWith(kLayer)) return std::nullopt;
  const QStringView rest = key.mid(kLayer.size());
  qsizetype stop = 0;
  const double n = ParseNumber(rest, &stop);
  // The name follows the first "." after the number's digits. The reader also consumes
  // a "." that no digit follows ("3.Zoom1"), so the search starts at that dot; a
  // fractional number ("3.9.Zoom1") is skipped whole.
  const qsizetype from = stop > 0 && rest[stop - 1] == u'.' ? stop - 1 : stop;
  const qsizetype dot = rest.indexOf(u'.', from);
  if (dot < 0) return std::nullopt;
  const int64_t number = static_cast<int64_t>(ToInt(n - 1.0)) + 1;
  if (number < 1 || number > doc.LayerCount()) return std::nullopt;
  r.key = FindKey(LayerParamKeys(), rest.mid(dot + 1));
  if (!r.key) return std::nullopt;
  r.layerNumber = static_cast<int>(number);
  r.field = r.key->bind(doc, doc.LayerByNumber(r.layerNumber));
  return r;
}

std::optional<QString> GetValue(Document& doc, QStringView key) {
  const std::optional<ResolvedParam> r = ResolveParam(doc, key);
  if (!r) return std::nullopt;
  const FieldRef& f = r->field;
  switch (r->key->kind) {
    case ValueKind::Int:
    case ValueKind::Flag:
      return QString::number(f.readOnly ? f.value : *f.i);
    case ValueKind::Float:
      return QString::asprintf("%.2f", static_cast<double>(*f.f));
    case ValueKind::Primitive:
      return PrimitiveName(*f.i);
    case ValueKind::MaskType:
      return MaskTypeName(*f.i);
    case ValueKind::Text:
      return *f.text;
    case ValueKind::Colour:
      return QString::number((*f.i & 0xFF) * 65536 + (*f.g & 0xFF) * 256 + (*f.b & 0xFF));
  }
  return std::nullopt;
}

std::optional<ResolvedParam> SetValue(Document& doc, QStringView key, QStringView valueText) {
  std::optional<ResolvedParam> r = ResolveParam(doc, key);
  if (!r || r->field.readOnly) return r;
  const FieldRef& f = r->field;
  const double number = ParseNumber(valueText);
  switch (r->key->kind) {
    case ValueKind::Int:
    case ValueKind::Flag:
      *f.i = ToInt(number);
      break;
    case ValueKind::Float:
      // Digits beyond the float range accumulate to infinity; store the largest float.
      *f.f = std::isfinite(number) ? static_cast<float>(number)
                                   : std::copysign(FLT_MAX, static_cast<float>(number));
      break;
    case ValueKind::Primitive: {
      const int index = PrimitiveByName(valueText);
      if (index >= 0) *f.i = index;
      break;
    }
    case ValueKind::MaskType:
      for (int i = 0; i < 4; ++i) {
        if (valueText == MaskTypeName(i)) {
          *f.i = i;
          break;
        }
      }
      break;
    case ValueKind::Text:
      *f.text = CutToCapacity(valueText.toString(), f.capacity);
      break;
    case ValueKind::Colour: {
      const int32_t c = ToInt(number);
      *f.i = (c >> 16) & 0xFF;
      *f.g = (c >> 8) & 0xFF;
      *f.b = c & 0xFF;
      break;
    }
  }
  return r;
}

}  // namespace core
