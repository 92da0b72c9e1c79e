#include "app/panel_rows.h"

#include <algorithm>
#include <array>

#include "app/control_texts.h"
#include "app/language_table.h"
#include "core/primitive_table.h"

namespace app {

namespace {

using K = ControlKind;
using P = PanelKind;

std::vector<QString>& Problems() {
  static std::vector<QString> problems;
  return problems;
}

// A table that names a field the core does not have is a programming error that a test
// reports (PanelRowProblems); the row shows the name and edits nothing.
void MissingField(const char* name) {
  const QString n = QString::fromLatin1(name);
  if (std::find(Problems().begin(), Problems().end(), n) == Problems().end()) Problems().push_back(n);
}

PanelRow Unbound(PanelRow r, const char* name) {
  MissingField(name);
  r.kind = ControlKind::kHeading;
  r.textId = 0;
  r.text = name;
  return r;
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
  if (r.layerField == nullptr) return Unbound(r, field);
  r.lo = r.layerField->lo;
  r.hi = r.layerField->hi;
  return r;
}

PanelRow Number(P panel, const char* field, int textId, const char* text = nullptr) {
  const core::LayerField* f = core::FindLayerField(QString::fromLatin1(field));
  if (f == nullptr) return Unbound(Plain(panel, K::kHeading, 0), field);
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
  for (const core::LayerField* f : parts) {
    if (f == nullptr) {
      rows.push_back(Unbound(Plain(panel, K::kHeading, 0), stem));
      return;
    }
  }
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
  if (r.prefsField == nullptr) return Unbound(r, name);
  r.lo = r.prefsField->lo;
  r.hi = r.prefsField->hi;
  return r;
}

std::vector<PanelRow> BuildPrefsRows() {
  std::vector<PanelRow> rows;
  rows.push_back(Plain(P::kPrefs, K::kGroup, label::kPrefOutput));  // "Output Image"
  rows.push_back(PrefsValue(K::kInt, "PreviewFrames", label::kPrefOutputFramesP));
  rows.push_back(PrefsValue(K::kInt, "RenderFrames", label::kPrefOutputFramesR));
  rows.push_back(PrefsValue(K::kInt, "OutputSizeX", label::kPrefOutputImageSize));
  rows.push_back(SameLine(PrefsValue(K::kInt, "OutputSizeY", 0)));
  rows.push_back(
      Choice(PrefsValue(K::kChoice, "OverSampling", label::kPrefOutputOversampling), {"x1", "x2", "x4"}));
  rows.push_back(Plain(P::kPrefs, K::kApply, label::kPrefSet));    // "Set": the limits of the values above
  rows.push_back(Plain(P::kPrefs, K::kGroup, label::kPrefAlign));  // "Alignment"
  rows.push_back(Radio(PrefsValue(K::kRadio, "AlignHorizontal", label::kPrefAlignVert), 0));
  rows.push_back(SameLine(Radio(PrefsValue(K::kRadio, "AlignHorizontal", label::kPrefAlignHorz), 1)));
  rows.push_back(Plain(P::kPrefs, K::kGroup, label::kPrefExport));  // "Export Option"
  rows.push_back(Radio(PrefsValue(K::kRadio, "ImageType", label::kPrefExportStitch), 0));
  rows.push_back(SameLine(Radio(PrefsValue(K::kRadio, "ImageType", label::kPrefExportIndividual), 1)));
  rows.push_back(SameLine(Radio(PrefsValue(K::kRadio, "ImageType", label::kPrefExportAnim), 2)));
  rows.push_back(PrefsValue(K::kInt, "AnimDuration", label::kPrefExportDuration));
  rows.push_back(PrefsValue(K::kInt, "AnimLoop", label::kPrefExportLoop));
  rows.push_back(PrefsValue(K::kCheck, "AnimBiDir", label::kPrefExportBiDir));
  rows.push_back(Plain(P::kPrefs, K::kGroup, label::kPrefBg));  // "Background"
  rows.push_back(PrefsValue(K::kColour, "BkColor", label::kPrefBgColor));
  rows.push_back(PrefsValue(K::kCheck, "UseBgBitmap", label::kPrefBgUseBmp));
  rows.push_back(PrefsValue(K::kFile, "BgFile", label::kPrefBgFile));
  rows.push_back(PrefsValue(K::kInt, "BgOffsetX", label::kPrefBgOffsetX));
  rows.push_back(PrefsValue(K::kInt, "BgOffsetY", label::kPrefBgOffsetY));
  return rows;
}

// The primitive parameters, each as the panels show it; the per-type lists below pick
// from these by field name.
void AddPrimitiveParameter(std::vector<PanelRow>& rows, const char* name) {
  const P p = P::kPrimitive;
  const QLatin1String n(name);
  if (n == QLatin1String("colour")) {
    rows.push_back(LayerValue(p, K::kColour, "Color", label::kPrimColor));
  } else if (n == QLatin1String("texture")) {
    rows.push_back(LayerValue(p, K::kTexture, "PrimTextureFile", label::kPrimTexture));
    rows.push_back(Number(p, "PrimTexture", label::kPrimTexDepth));
    rows.push_back(Number(p, "PrimTexZoom", label::kPrimTexZoom));
  } else if (n == QLatin1String("depth")) {
    rows.push_back(Number(p, "PrimWidth", label::kPrimDepth));  // WaveCircle's width is its depth
  } else if (n == QLatin1String("PrimFile")) {
    rows.push_back(LayerValue(p, K::kFile, "PrimFile", label::kPrimImgFile));
  } else if (n == QLatin1String("Transparent")) {
    rows.push_back(Plain(p, K::kGroup, label::kPrimImgTrans));  // "Transparency"
    rows.push_back(Radio(LayerValue(p, K::kRadio, "Transparent", label::kPrimImgUseAlpha), 0));
    rows.push_back(Radio(LayerValue(p, K::kRadio, "Transparent", label::kPrimImgOpaque), 1));
    rows.push_back(Radio(LayerValue(p, K::kRadio, "Transparent", label::kPrimImg1st), 2));
  } else if (n == QLatin1String("IntelliAlpha")) {
    rows.push_back(Number(p, "IntelliAlpha", label::kPrimImgInteliAlpha));
  } else if (n == QLatin1String("AutoFit")) {
    rows.push_back(LayerValue(p, K::kCheck, "AutoFit", label::kPrimImgAutoFit));
  } else if (n == QLatin1String("PrimFrames")) {
    rows.push_back(Plain(p, K::kGroup, label::kPrimImgMultiFrame));  // "Multi Frames"
    rows.push_back(Number(p, "PrimFrames", label::kPrimImgFrames));
  } else if (n == QLatin1String("PrimAlign")) {
    rows.push_back(Radio(LayerValue(p, K::kRadio, "PrimAlign", label::kPrimImgVert), 0));
    rows.push_back(SameLine(Radio(LayerValue(p, K::kRadio, "PrimAlign", label::kPrimImgHorz), 1)));
    rows.push_back(SameLine(Radio(LayerValue(p, K::kRadio, "PrimAlign", label::kPrimImgInd), 2)));
  } else if (n == QLatin1String("PrimText")) {
    rows.push_back(LayerValue(p, K::kLine, "PrimText", label::kPrimText));
  } else if (n == QLatin1String("PrimFont")) {
    rows.push_back(LayerValue(p, K::kFont, "PrimFont", label::kPrimTextFont));
  } else if (n == QLatin1String("PrimSize")) {
    rows.push_back(Number(p, "PrimSize", label::kPrimTextFontSize));
  } else if (n == QLatin1String("PrimTextAlign")) {
    rows.push_back(Choice(LayerValue(p, K::kChoice, "PrimTextAlign", label::kPrimTextAlign),
                          {"Center", "Left", "Right"}));
  } else if (n == QLatin1String("PrimBold")) {
    rows.push_back(LayerValue(p, K::kCheck, "PrimBold", label::kPrimTextBold));
  } else if (n == QLatin1String("PrimItalic")) {
    rows.push_back(LayerValue(p, K::kCheck, "PrimItalic", label::kPrimTextItalic));
  } else if (n == QLatin1String("PrimShape")) {
    rows.push_back(LayerValue(p, K::kShape, "PrimShape", label::kPrimShape));
  } else if (n == QLatin1String("PrimFill")) {
    rows.push_back(LayerValue(p, K::kCheck, "PrimFill", 0, "Fill"));
  } else {
    struct Labelled {
      const char* field;
      int textId;
    };
    static const Labelled kNumbers[] = {
        {"PrimAspect", label::kPrimAspect},
        {"PrimWidth", label::kPrimWidth},
        {"PrimLength", label::kPrimLength},
        {"PrimRound", label::kPrimRound},
        {"PrimStep", label::kPrimStep},
        {"PrimAngleStep", label::kPrimAngleStep},
        {"PrimSpecular", label::kPrimSpec},
        {"PrimSpecWidth", label::kPrimSpecWidth},
        {"PrimLightDir", label::kPrimLightDir},
        {"PrimAmbient", label::kPrimAmbient},
        {"PrimDiffuse", label::kPrimDiffuse},
        {"PrimEmboss", label::kPrimEmboss},
        {"PrimEmbossDiffuse", label::kPrimEmbossDiffuse},
    };
    for (const Labelled& l : kNumbers)
      if (n == QLatin1String(l.field)) {
        rows.push_back(Number(p, l.field, l.textId));
        return;
      }
    rows.push_back(Unbound(Plain(p, K::kHeading, 0), name));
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
  rows.push_back(Plain(P::kPrimitive, K::kGroup, label::kLayerPrimitive));  // "Primitive"
  rows.push_back(LayerValue(P::kPrimitive, K::kPrimitive, "Primitive", label::kLayerType));
  if (type >= 0 && type < core::kPrimitiveCount)
    for (const char* name : kReads[static_cast<size_t>(type)]) AddPrimitiveParameter(rows, name);
  return rows;
}

std::vector<PanelRow> BuildLayoutRows() {
  const P p = P::kLayout;
  std::vector<PanelRow> rows;
  rows.push_back(LayerValue(p, K::kCheck, "Antialias", label::kLayoutAntialias));
  rows.push_back(SameLine(LayerValue(p, K::kCheck, "Unfold", label::kLayoutUnfold)));
  rows.push_back(SameLine(Number(p, "AnimStep", label::kLayoutStep)));
  rows.push_back(Plain(p, K::kColumns, label::kLayoutFrom));
  rows.push_back(Plain(p, K::kHeading, label::kLayoutZoom));  // "Zoom"
  rows.push_back(SameLine(LayerValue(p, K::kCheck, "ZoomXYSepa", label::kLayoutZoomXYSepa)));
  Animated(rows, p, "Zoom", label::kLayoutZoomX);
  Animated(rows, p, "ZoomY", label::kLayoutZoomY);
  rows.push_back(Plain(p, K::kHeading, label::kLayoutOffset));  // "Offset"
  rows.push_back(SameLine(Plain(p, K::kDragHandle, 0)));
  Animated(rows, p, "LayerOffsetX", label::kLayoutOffsetX);
  Animated(rows, p, "LayerOffsetY", label::kLayoutOffsetY);
  rows.push_back(Plain(p, K::kHeading, label::kLayoutRotate));  // "RotateAt"
  rows.push_back(SameLine(LayerValue(p, K::kCheck, "KeepDir", label::kLayoutRotKeepDir)));
  rows.push_back(Number(p, "RotCenterX1", label::kLayoutRotCenterX));
  rows.push_back(SameLine(Number(p, "RotCenterY1", label::kLayoutRotCenterY)));
  Animated(rows, p, "Angle", label::kLayoutRotAngle);
  return rows;
}

std::vector<PanelRow> BuildColorsRows() {
  const P p = P::kColors;
  std::vector<PanelRow> rows;
  rows.push_back(Plain(p, K::kColumns, label::kColorsFrom));
  Animated(rows, p, "Alpha", label::kColorsAlpha);
  Animated(rows, p, "Brightness", label::kColorBright);
  Animated(rows, p, "Contrast", label::kColorContrast);
  Animated(rows, p, "Saturation", label::kColorSaturation);
  Animated(rows, p, "Hue", label::kColorHue);
  return rows;
}

std::vector<PanelRow> BuildMaskRows() {
  const P p = P::kMask;
  const std::vector<const char*> types = {"Rotate", "Radius", "Horizontal", "Vertical"};
  const std::vector<const char*> directions = {"SingleDir", "BiDir"};
  std::vector<PanelRow> rows;
  rows.push_back(LayerValue(p, K::kCheck, "UseMask", label::kMaskEnable1));
  rows.push_back(Choice(LayerValue(p, K::kChoice, "MaskType", label::kMaskType), types));
  rows.push_back(Number(p, "MaskGradation", label::kMaskGradation));
  rows.push_back(SameLine(Choice(LayerValue(p, K::kChoice, "MaskGradDir", 0), directions)));
  rows.push_back(Plain(p, K::kColumns, label::kMaskFrom));
  Animated(rows, p, "MaskStart", label::kMaskStart);
  Animated(rows, p, "MaskStop", label::kMaskStop);
  rows.push_back(LayerValue(p, K::kCheck, "UseMask2", label::kMaskEnable2));
  rows.push_back(Choice(LayerValue(p, K::kChoice, "Mask2Operation", label::kMaskOp), {"And", "Or"}));
  rows.push_back(Choice(LayerValue(p, K::kChoice, "Mask2Type", label::kMask2Type), types));
  rows.push_back(Number(p, "Mask2Gradation", label::kMask2Gradation));
  rows.push_back(SameLine(Choice(LayerValue(p, K::kChoice, "Mask2GradDir", 0), directions)));
  rows.push_back(Plain(p, K::kColumns, label::kMask2From));
  Animated(rows, p, "Mask2Start", label::kMask2Start);
  Animated(rows, p, "Mask2Stop", label::kMask2Stop);
  rows.push_back(LayerValue(p, K::kCheck, "UseFMask", label::kMaskFrame));
  rows.push_back(Number(p, "FMaskStart", label::kMaskFrameStart));
  rows.push_back(Number(p, "FMaskStop", label::kMaskFrameStop));
  return rows;
}

std::vector<PanelRow> BuildLightingRows() {
  const P p = P::kLighting;
  std::vector<PanelRow> rows;
  rows.push_back(Plain(p, K::kHeading, label::kLightSpec));  // " Specular"
  rows.push_back(Plain(p, K::kColumns, label::kSpecFrom));
  Animated(rows, p, "LightDir", label::kSpecLightDir);
  Animated(rows, p, "Lighting", label::kSpecLightDensity);
  rows.push_back(LayerValue(p, K::kCheck, "LightDirDEn", label::kLightDShadow));  // " Drop Shadow"
  rows.push_back(Plain(p, K::kColumns, label::kDropShadowFrom));
  Animated(rows, p, "LightDirD", label::kDropShadowLightDir);
  Animated(rows, p, "ShadowOffset", label::kDropShadowLightOffset);
  Animated(rows, p, "ShadowDensity", label::kDropShadowLightDensity);
  Animated(rows, p, "ShadowDiffuse", label::kDropShadowLightDiffuse);
  rows.push_back(Choice(LayerValue(p, K::kChoice, "ShadowType", label::kShadowType), {"Spot", "Line"}));
  rows.push_back(SameLine(Number(p, "ShadowGradate", 0, "Gradate(%):")));
  rows.push_back(LayerValue(p, K::kCheck, "LightDirIEn", label::kLightIShadow));  // " Inside Shadow"
  rows.push_back(Plain(p, K::kColumns, label::kInnerShadowFrom));
  Animated(rows, p, "LightDirI", label::kInnerShadowLightDir);
  Animated(rows, p, "IShadowOffset", label::kInnerShadowLightOffset);
  Animated(rows, p, "IShadowDensity", label::kInnerShadowLightDensity);
  Animated(rows, p, "IShadowDiffuse", label::kInnerShadowLightDiffuse);
  rows.push_back(LayerValue(p, K::kCheck, "LightDirEEn", label::kLightEdge));  // " Edge Highlight"
  rows.push_back(Plain(p, K::kColumns, label::kEdgeFrom));
  Animated(rows, p, "LightDirE", label::kEdgeLightDir);
  Animated(rows, p, "HilightOffset", label::kEdgeLightOffset);
  Animated(rows, p, "HilightDensity", label::kEdgeLightDensity);
  // Stored with the layer but not drawn; labelled as the other shadows' diffusion.
  Animated(rows, p, "HilightDiffuse", label::kInnerShadowLightDiffuse);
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
      return label::kLayout;
    case P::kColors:
      return label::kColors;
    case P::kMask:
      return label::kMask;
    case P::kLighting:
      return label::kLighting;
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

const std::vector<QString>& PanelRowProblems() {
  return Problems();
}

}  // namespace app
