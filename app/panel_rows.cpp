#include "app/panel_rows.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "app/language_table.h"
#include "core/primitive_table.h"

namespace app {

namespace {

using K = ControlKind;
using P = PanelKind;

// A table that names a field the core does not have is a programming error: stop at
// once rather than build a panel that edits nothing.
[[noreturn]] void MissingField(const char* name) {
  std::fprintf(stderr, "panel rows: no field \"%s\"\n", name);
  std::abort();
}

PanelRow Plain(P panel, K kind, int textId, const char* text = nullptr) {
  PanelRow r;
  r.panel = panel;
  r.kind = kind;
  r.textId = textId;
  r.text = text;
  return r;
}

PanelRow LayerValue(P panel, K kind, const char* field, int textId, const char* text = nullptr) {
  PanelRow r = Plain(panel, kind, textId, text);
  r.field = field;
  r.layerField = core::FindLayerField(QString::fromLatin1(field));
  if (r.layerField == nullptr) MissingField(field);
  r.lo = r.layerField->lo;
  r.hi = r.layerField->hi;
  return r;
}

PanelRow Number(P panel, const char* field, int textId, const char* text = nullptr) {
  const core::LayerField* f = core::FindLayerField(QString::fromLatin1(field));
  if (f == nullptr) MissingField(field);
  return LayerValue(panel, f->type == core::FieldType::kFloat ? K::kFloat : K::kInt, field, textId, text);
}

PanelRow Radio(PanelRow r, int choice) {
  r.choice = choice;
  return r;
}

PanelRow Choice(PanelRow r, std::vector<const char*> choices) {
  r.choices = std::move(choices);
  return r;
}

PanelRow SameLine(PanelRow r) {
  r.sameLine = true;
  return r;
}

// The four rows of an animated group: value 1 with the line's label, the animate
// switch, value 2 and the curve selector.
void Animated(std::vector<PanelRow>& rows, P panel, const char* stem, int labelId,
              const char* text = nullptr) {
  const core::LayerField* parts[4] = {};
  for (const core::LayerField& f : core::LayerFields()) {
    if (f.group == nullptr || QLatin1String(f.group) != QLatin1String(stem)) continue;
    switch (f.role) {
      case core::AnimRole::kValue1:
        parts[0] = &f;
        break;
      case core::AnimRole::kAnimate:
        parts[1] = &f;
        break;
      case core::AnimRole::kValue2:
        parts[2] = &f;
        break;
      case core::AnimRole::kCurve:
        parts[3] = &f;
        break;
      default:
        break;
    }
  }
  for (const core::LayerField* f : parts)
    if (f == nullptr) MissingField(stem);
  rows.push_back(Number(panel, parts[0]->name, labelId, text));
  rows.push_back(LayerValue(panel, K::kCheck, parts[1]->name, 0));
  rows.push_back(Number(panel, parts[2]->name, 0));
  rows.push_back(LayerValue(panel, K::kCurve, parts[3]->name, 0));
}

PanelRow PrefsValue(K kind, const char* name, int textId) {
  PanelRow r = Plain(P::kPrefs, kind, textId);
  r.field = name;
  for (const core::PrefsField& f : core::PrefsFields())
    if (QLatin1String(f.name) == QLatin1String(name)) r.prefsField = &f;
  if (r.prefsField == nullptr) MissingField(name);
  r.lo = r.prefsField->lo;
  r.hi = r.prefsField->hi;
  return r;
}

std::vector<PanelRow> BuildPrefsRows() {
  std::vector<PanelRow> rows;
  rows.push_back(Plain(P::kPrefs, K::kGroup, 6400));  // "Output Image"
  rows.push_back(PrefsValue(K::kInt, "PreviewFrames", 6401));
  rows.push_back(PrefsValue(K::kInt, "RenderFrames", 6404));
  rows.push_back(PrefsValue(K::kInt, "OutputSizeX", 6407));
  rows.push_back(SameLine(PrefsValue(K::kInt, "OutputSizeY", 0)));
  rows.push_back(Choice(PrefsValue(K::kChoice, "OverSampling", 6413), {"x1", "x2", "x4"}));
  rows.push_back(Plain(P::kPrefs, K::kApply, 6463));  // "Set": the limits of the values above
  rows.push_back(Plain(P::kPrefs, K::kGroup, 6420));  // "Alignment"
  rows.push_back(Radio(PrefsValue(K::kRadio, "AlignHorizontal", 6425), 0));
  rows.push_back(SameLine(Radio(PrefsValue(K::kRadio, "AlignHorizontal", 6426), 1)));
  rows.push_back(Plain(P::kPrefs, K::kGroup, 6427));  // "Export Option"
  rows.push_back(Radio(PrefsValue(K::kRadio, "ImageType", 6428), 0));
  rows.push_back(SameLine(Radio(PrefsValue(K::kRadio, "ImageType", 6429), 1)));
  rows.push_back(SameLine(Radio(PrefsValue(K::kRadio, "ImageType", 6430), 2)));
  rows.push_back(PrefsValue(K::kInt, "AnimDuration", 6435));
  rows.push_back(PrefsValue(K::kInt, "AnimLoop", 6437));
  rows.push_back(PrefsValue(K::kCheck, "AnimBiDir", 6439));
  rows.push_back(Plain(P::kPrefs, K::kGroup, 6440));  // "Background"
  rows.push_back(PrefsValue(K::kColour, "BkColor", 6441));
  rows.push_back(PrefsValue(K::kCheck, "UseBgBitmap", 6443));
  rows.push_back(PrefsValue(K::kFile, "BgFile", 6444));
  rows.push_back(PrefsValue(K::kInt, "BgOffsetX", 6447));
  rows.push_back(PrefsValue(K::kInt, "BgOffsetY", 6460));
  return rows;
}

// The primitive parameters, each as the panels show it; the per-type lists below pick
// from these by field name.
void AddPrimitiveParameter(std::vector<PanelRow>& rows, const char* name) {
  const P p = P::kPrimitive;
  const QLatin1String n(name);
  if (n == QLatin1String("colour")) {
    rows.push_back(LayerValue(p, K::kColour, "Color", 5062));
  } else if (n == QLatin1String("texture")) {
    rows.push_back(LayerValue(p, K::kTexture, "PrimTextureFile", 5053));
    rows.push_back(Number(p, "PrimTexture", 5054));
    rows.push_back(Number(p, "PrimTexZoom", 5055));
  } else if (n == QLatin1String("depth")) {
    rows.push_back(Number(p, "PrimWidth", 5049));  // WaveCircle's width is its depth
  } else if (n == QLatin1String("PrimFile")) {
    rows.push_back(LayerValue(p, K::kFile, "PrimFile", 5076));
  } else if (n == QLatin1String("Transparent")) {
    rows.push_back(Plain(p, K::kGroup, 5077));  // "Transparency"
    rows.push_back(Radio(LayerValue(p, K::kRadio, "Transparent", 1550), 0));
    rows.push_back(Radio(LayerValue(p, K::kRadio, "Transparent", 1551), 1));
    rows.push_back(Radio(LayerValue(p, K::kRadio, "Transparent", 1552), 2));
  } else if (n == QLatin1String("IntelliAlpha")) {
    rows.push_back(Number(p, "IntelliAlpha", 5081));
  } else if (n == QLatin1String("AutoFit")) {
    rows.push_back(LayerValue(p, K::kCheck, "AutoFit", 1531));
  } else if (n == QLatin1String("PrimFrames")) {
    rows.push_back(Plain(p, K::kGroup, 5083));  // "Multi Frames"
    rows.push_back(Number(p, "PrimFrames", 5084));
  } else if (n == QLatin1String("PrimAlign")) {
    rows.push_back(Radio(LayerValue(p, K::kRadio, "PrimAlign", 1811), 0));
    rows.push_back(SameLine(Radio(LayerValue(p, K::kRadio, "PrimAlign", 1812), 1)));
    rows.push_back(SameLine(Radio(LayerValue(p, K::kRadio, "PrimAlign", 1813), 2)));
  } else if (n == QLatin1String("PrimText")) {
    rows.push_back(LayerValue(p, K::kLine, "PrimText", 5067));
  } else if (n == QLatin1String("PrimFont")) {
    rows.push_back(LayerValue(p, K::kFont, "PrimFont", 5068));
  } else if (n == QLatin1String("PrimSize")) {
    rows.push_back(Number(p, "PrimSize", 5069));
  } else if (n == QLatin1String("PrimTextAlign")) {
    rows.push_back(Choice(LayerValue(p, K::kChoice, "PrimTextAlign", 5072), {"Center", "Left", "Right"}));
  } else if (n == QLatin1String("PrimBold")) {
    rows.push_back(LayerValue(p, K::kCheck, "PrimBold", 1530));
  } else if (n == QLatin1String("PrimItalic")) {
    rows.push_back(LayerValue(p, K::kCheck, "PrimItalic", 1532));
  } else if (n == QLatin1String("PrimShape")) {
    rows.push_back(LayerValue(p, K::kShape, "PrimShape", 5073));
  } else if (n == QLatin1String("PrimFill")) {
    rows.push_back(LayerValue(p, K::kCheck, "PrimFill", 0, "Fill"));
  } else {
    struct Labelled {
      const char* field;
      int textId;
    };
    static const Labelled kNumbers[] = {
        {"PrimAspect", 5050},        {"PrimWidth", 5051},     {"PrimLength", 5052},   {"PrimRound", 5065},
        {"PrimStep", 5066},          {"PrimAngleStep", 5064}, {"PrimSpecular", 5059}, {"PrimSpecWidth", 5060},
        {"PrimLightDir", 5061},      {"PrimAmbient", 5063},   {"PrimDiffuse", 5056},  {"PrimEmboss", 5057},
        {"PrimEmbossDiffuse", 5058},
    };
    for (const Labelled& l : kNumbers)
      if (n == QLatin1String(l.field)) {
        rows.push_back(Number(p, l.field, l.textId));
        return;
      }
    MissingField(name);
  }
}

// What each type reads, in the order its panel shows it ("colour" is the primitive
// colour, "texture" the texture with its depth and zoom).
std::vector<PanelRow> BuildPrimitiveRows(int type) {
  static const std::array<std::vector<const char*>, core::kPrimitiveCount> kReads = {{
      /* None        */ {},
      /* Image       */ {"PrimFile", "Transparent", "IntelliAlpha", "AutoFit", "PrimFrames", "PrimAlign"},
      /* Circle      */ {"colour", "PrimAspect", "PrimWidth", "PrimSpecular", "PrimDiffuse"},
      /* CircleFill  */
      {"colour", "PrimAspect", "PrimEmboss", "PrimEmbossDiffuse", "texture", "PrimSpecular", "PrimDiffuse"},
      /* MetalCircle */
      {"colour", "PrimAspect", "PrimAmbient", "PrimSpecWidth", "PrimSpecular", "PrimEmboss",
       "PrimEmbossDiffuse", "texture", "PrimDiffuse"},
      /* WaveCircle  */
      {"colour", "PrimAspect", "PrimAngleStep", "depth", "texture", "PrimSpecular", "PrimDiffuse"},
      /* Sphere      */
      {"colour", "PrimAspect", "PrimAmbient", "PrimSpecWidth", "PrimSpecular", "PrimLightDir", "texture",
       "PrimDiffuse", "PrimEmboss", "PrimEmbossDiffuse"},
      /* Rect        */ {"colour", "PrimAspect", "PrimRound", "PrimWidth", "PrimSpecular", "PrimDiffuse"},
      /* RectFill    */
      {"colour", "PrimAspect", "PrimRound", "PrimEmboss", "PrimEmbossDiffuse", "texture", "PrimSpecular",
       "PrimDiffuse"},
      /* Triangle    */ {"colour", "PrimWidth", "PrimLength", "PrimSpecular", "texture", "PrimDiffuse"},
      /* Line        */ {"colour", "PrimWidth", "PrimLength", "PrimSpecular", "PrimDiffuse"},
      /* RadiateLine */
      {"colour", "PrimAspect", "PrimWidth", "PrimLength", "PrimSpecular", "PrimAngleStep", "PrimDiffuse"},
      /* H-Lines     */
      {"colour", "PrimAspect", "PrimWidth", "PrimLength", "PrimSpecular", "PrimStep", "PrimDiffuse"},
      /* V-Lines     */
      {"colour", "PrimAspect", "PrimWidth", "PrimLength", "PrimSpecular", "PrimStep", "PrimDiffuse"},
      /* Text        */
      {"colour", "PrimText", "PrimFont", "PrimSize", "PrimTextAlign", "PrimBold", "PrimItalic"},
      /* Shape       */
      {"colour", "texture", "PrimSpecular", "PrimWidth", "PrimFill", "PrimShape", "PrimDiffuse"},
  }};
  std::vector<PanelRow> rows;
  rows.push_back(Plain(P::kPrimitive, K::kGroup, 3000));  // "Primitive"
  rows.push_back(LayerValue(P::kPrimitive, K::kPrimitive, "Primitive", 3001));
  if (type >= 0 && type < core::kPrimitiveCount)
    for (const char* name : kReads[static_cast<size_t>(type)]) AddPrimitiveParameter(rows, name);
  return rows;
}

std::vector<PanelRow> BuildLayoutRows() {
  const P p = P::kLayout;
  std::vector<PanelRow> rows;
  rows.push_back(LayerValue(p, K::kCheck, "Antialias", 6001));
  rows.push_back(SameLine(LayerValue(p, K::kCheck, "Unfold", 6002)));
  rows.push_back(SameLine(Number(p, "AnimStep", 6010)));
  rows.push_back(Plain(p, K::kColumns, 6020));
  rows.push_back(Plain(p, K::kHeading, 6030));  // "Zoom"
  rows.push_back(SameLine(LayerValue(p, K::kCheck, "ZoomXYSepa", 6031)));
  Animated(rows, p, "Zoom", 6110);
  Animated(rows, p, "ZoomY", 6120);
  rows.push_back(Plain(p, K::kHeading, 6122));  // "Offset"
  rows.push_back(SameLine(Plain(p, K::kDragHandle, 0)));
  Animated(rows, p, "LayerOffsetX", 6123);
  Animated(rows, p, "LayerOffsetY", 6124);
  rows.push_back(Plain(p, K::kHeading, 6125));  // "RotateAt"
  rows.push_back(SameLine(LayerValue(p, K::kCheck, "KeepDir", 1710)));
  rows.push_back(Number(p, "RotCenterX1", 6126));
  rows.push_back(SameLine(Number(p, "RotCenterY1", 6127)));
  Animated(rows, p, "Angle", 6128);
  return rows;
}

std::vector<PanelRow> BuildColorsRows() {
  const P p = P::kColors;
  std::vector<PanelRow> rows;
  rows.push_back(Plain(p, K::kColumns, 6150));
  Animated(rows, p, "Alpha", 6153);
  Animated(rows, p, "Brightness", 6154);
  Animated(rows, p, "Contrast", 6155);
  Animated(rows, p, "Saturation", 6156);
  Animated(rows, p, "Hue", 6157);
  return rows;
}

std::vector<PanelRow> BuildMaskRows() {
  const P p = P::kMask;
  const std::vector<const char*> types = {"Rotate", "Radius", "Horizontal", "Vertical"};
  const std::vector<const char*> directions = {"SingleDir", "BiDir"};
  std::vector<PanelRow> rows;
  rows.push_back(LayerValue(p, K::kCheck, "UseMask", 1300));
  rows.push_back(Choice(LayerValue(p, K::kChoice, "MaskType", 6173), types));
  rows.push_back(Number(p, "MaskGradation", 6174));
  rows.push_back(SameLine(Choice(LayerValue(p, K::kChoice, "MaskGradDir", 0), directions)));
  rows.push_back(Plain(p, K::kColumns, 6170));
  Animated(rows, p, "MaskStart", 6180);
  Animated(rows, p, "MaskStop", 6181);
  rows.push_back(LayerValue(p, K::kCheck, "UseMask2", 1320));
  rows.push_back(Choice(LayerValue(p, K::kChoice, "Mask2Operation", 1022), {"And", "Or"}));
  rows.push_back(Choice(LayerValue(p, K::kChoice, "Mask2Type", 6193), types));
  rows.push_back(Number(p, "Mask2Gradation", 6194));
  rows.push_back(SameLine(Choice(LayerValue(p, K::kChoice, "Mask2GradDir", 0), directions)));
  rows.push_back(Plain(p, K::kColumns, 6190));
  Animated(rows, p, "Mask2Start", 6195);
  Animated(rows, p, "Mask2Stop", 6196);
  rows.push_back(LayerValue(p, K::kCheck, "UseFMask", 1366));
  rows.push_back(Number(p, "FMaskStart", 6182));
  rows.push_back(Number(p, "FMaskStop", 6183));
  return rows;
}

std::vector<PanelRow> BuildLightingRows() {
  const P p = P::kLighting;
  std::vector<PanelRow> rows;
  rows.push_back(Plain(p, K::kHeading, 6200));  // " Specular"
  rows.push_back(Plain(p, K::kColumns, 6201));
  Animated(rows, p, "LightDir", 6204);
  Animated(rows, p, "Lighting", 6205);
  rows.push_back(LayerValue(p, K::kCheck, "LightDirDEn", 6210));  // " Drop Shadow"
  rows.push_back(Plain(p, K::kColumns, 6211));
  Animated(rows, p, "LightDirD", 6214);
  Animated(rows, p, "ShadowOffset", 6215);
  Animated(rows, p, "ShadowDensity", 6216);
  Animated(rows, p, "ShadowDiffuse", 6217);
  rows.push_back(Choice(LayerValue(p, K::kChoice, "ShadowType", 6218), {"Spot", "Line"}));
  rows.push_back(SameLine(Number(p, "ShadowGradate", 0, "Gradate(%):")));
  rows.push_back(LayerValue(p, K::kCheck, "LightDirIEn", 6220));  // " Inside Shadow"
  rows.push_back(Plain(p, K::kColumns, 6221));
  Animated(rows, p, "LightDirI", 6224);
  Animated(rows, p, "IShadowOffset", 6225);
  Animated(rows, p, "IShadowDensity", 6226);
  Animated(rows, p, "IShadowDiffuse", 6227);
  rows.push_back(LayerValue(p, K::kCheck, "LightDirEEn", 6230));  // " Edge Highlight"
  rows.push_back(Plain(p, K::kColumns, 6231));
  Animated(rows, p, "LightDirE", 6234);
  Animated(rows, p, "HilightOffset", 6235);
  Animated(rows, p, "HilightDensity", 6236);
  // Stored with the layer but not drawn; labelled as the other shadows' diffusion.
  Animated(rows, p, "HilightDiffuse", 6227);
  return rows;
}

const char* KindName(ControlKind kind) {
  switch (kind) {
    case K::kGroup:
      return "Group";
    case K::kHeading:
      return "Heading";
    case K::kColumns:
      return "Columns";
    case K::kApply:
      return "Apply";
    case K::kDragHandle:
      return "DragHandle";
    default:
      return "Control";
  }
}

}  // namespace

QString PanelRow::ControlName() const {
  if (field == nullptr) return QStringLiteral("%1%2").arg(QLatin1String(KindName(kind))).arg(textId);
  if (kind == K::kRadio) return QStringLiteral("%1=%2").arg(QLatin1String(field)).arg(choice);
  return QLatin1String(field);
}

QString PanelRow::Label(const LanguageTable& language) const {
  if (textId != 0) return language.ById(QStringLiteral("Controls"), textId);
  return text != nullptr ? QString::fromUtf8(text) : QString();
}

const std::vector<PanelRow>& PrefsPanelRows() {
  static const std::vector<PanelRow> rows = BuildPrefsRows();
  return rows;
}

const std::vector<PanelRow>& PrimitivePanelRows(int primitiveType) {
  static const std::vector<std::vector<PanelRow>> all = [] {
    std::vector<std::vector<PanelRow>> v;
    for (int t = 0; t < core::kPrimitiveCount; ++t) v.push_back(BuildPrimitiveRows(t));
    return v;
  }();
  static const std::vector<PanelRow> none = BuildPrimitiveRows(-1);
  if (primitiveType < 0 || primitiveType >= core::kPrimitiveCount) return none;
  return all[static_cast<size_t>(primitiveType)];
}

const std::vector<PanelRow>& EffectPanelRows(PanelKind kind) {
  static const std::vector<PanelRow> layout = BuildLayoutRows();
  static const std::vector<PanelRow> colors = BuildColorsRows();
  static const std::vector<PanelRow> mask = BuildMaskRows();
  static const std::vector<PanelRow> lighting = BuildLightingRows();
  static const std::vector<PanelRow> none;
  switch (kind) {
    case P::kLayout:
      return layout;
    case P::kColors:
      return colors;
    case P::kMask:
      return mask;
    case P::kLighting:
      return lighting;
    default:
      return none;
  }
}

int EffectPanelTitleId(PanelKind kind) {
  switch (kind) {
    case P::kLayout:
      return 6000;
    case P::kColors:
      return 1703;
    case P::kMask:
      return 1707;
    case P::kLighting:
      return 1706;
    default:
      return 0;
  }
}

std::vector<const PanelRow*> AllPanelRows() {
  std::vector<const PanelRow*> out;
  for (const PanelRow& r : PrefsPanelRows()) out.push_back(&r);
  for (int t = 0; t < core::kPrimitiveCount; ++t)
    for (const PanelRow& r : PrimitivePanelRows(t)) out.push_back(&r);
  for (PanelKind k : {P::kLayout, P::kColors, P::kMask, P::kLighting})
    for (const PanelRow& r : EffectPanelRows(k)) out.push_back(&r);
  return out;
}

}  // namespace app
