#include "core/field_table.h"

#include "core/document.h"

namespace core {

namespace {

using P = LayerParams;
using K = ValueKind;
using G = PasteGroup;
using F = FileForm;
using R = AnimRole;

// A row under construction; the setters return the row so a table line reads as one
// sentence.
struct Row : LayerField {
  Row& Proto(const char* a, const char* b = nullptr) {
    protocol[0] = a;
    protocol[1] = b;
    return *this;
  }
  Row& Kind(ValueKind k) {
    kind = k;
    return *this;
  }
  Row& File(FileForm f) {
    file = f;
    return *this;
  }
  Row& Hand() { return File(F::kByHand); }
  Row& Dirty(DirtyScope d) {
    dirty = d;
    return *this;
  }
  Row& After(AfterEdit a) {
    after = a;
    return *this;
  }
  Row& Anim(const char* stem, AnimRole r) {
    group = stem;
    role = r;
    return *this;
  }
};

Row IntRow(const char* name, int32_t* (*of)(P&), G g, float lo, float hi) {
  Row r;
  r.name = name;
  r.type = FieldType::kInt;
  r.intOf = of;
  r.paste = g;
  r.lo = lo;
  r.hi = hi;
  return r;
}

Row FlagRow(const char* name, int32_t* (*of)(P&), G g) {
  return IntRow(name, of, g, 0, 1);
}

Row FloatRow(const char* name, float* (*of)(P&), G g, float lo, float hi) {
  Row r;
  r.name = name;
  r.type = FieldType::kFloat;
  r.floatOf = of;
  r.paste = g;
  r.lo = lo;
  r.hi = hi;
  r.kind = K::Float;
  return r;
}

Row TextRow(const char* name, QString* (*of)(P&), int capacity, G g) {
  Row r;
  r.name = name;
  r.type = FieldType::kText;
  r.textOf = of;
  r.capacity = capacity;
  r.paste = g;
  r.kind = K::Text;
  return r;
}

Row SpecialRow(const char* name, FileForm file, G g) {
  Row r;
  r.name = name;
  r.type = FieldType::kSpecial;
  r.file = file;
  r.paste = g;
  return r;
}

#define I_(f) [](P& p) -> int32_t* { return &p.f; }
#define F_(f) [](P& p) -> float* { return &p.f; }
#define T_(f) [](P& p) -> QString* { return &p.f; }

// The four file keys of an animated group and the four protocol keys (with a second
// name for each where the group has one).
struct GroupKeys {
  const char* file[4];
  const char* proto[4];
  const char* alias[4];
};

// Rows of an animated group: value 1, value 2, animate, curve. byHand marks which of
// the four the reader handles itself.
void AddFloatGroup(std::vector<LayerField>& rows, const char* stem, float* (*v1)(P&), float* (*v2)(P&),
                   int32_t* (*anim)(P&), int32_t* (*curve)(P&), const GroupKeys& k, G g, float lo, float hi,
                   unsigned byHand = 0) {
  Row r[4] = {FloatRow(k.file[0], v1, g, lo, hi).Anim(stem, R::kValue1),
              FloatRow(k.file[1], v2, g, lo, hi).Anim(stem, R::kValue2),
              FlagRow(k.file[2], anim, g).Anim(stem, R::kAnimate),
              IntRow(k.file[3], curve, g, 0, kCurveCount - 1).Anim(stem, R::kCurve)};
  for (int i = 0; i < 4; ++i) {
    r[i].Proto(k.proto[i], k.alias[i]);
    if (byHand & (1u << i)) r[i].Hand();
    rows.push_back(r[i]);
  }
}

void AddIntGroup(std::vector<LayerField>& rows, const char* stem, int32_t* (*v1)(P&), int32_t* (*v2)(P&),
                 int32_t* (*anim)(P&), int32_t* (*curve)(P&), const GroupKeys& k, G g, float lo, float hi) {
  Row r[4] = {IntRow(k.file[0], v1, g, lo, hi).Anim(stem, R::kValue1),
              IntRow(k.file[1], v2, g, lo, hi).Anim(stem, R::kValue2),
              FlagRow(k.file[2], anim, g).Anim(stem, R::kAnimate),
              IntRow(k.file[3], curve, g, 0, kCurveCount - 1).Anim(stem, R::kCurve)};
  for (int i = 0; i < 4; ++i) rows.push_back(r[i].Proto(k.proto[i], k.alias[i]));
}

// The usual keys: file "<s>1", "<s>2", "Animate<s>", "<s>Curve"; protocol "<p>1", "<p>2",
// "<p>Anim", "<p>Curve".
#define KEYS(s, p)                                                                  \
  GroupKeys {                                                                       \
    {s "1", s "2", "Animate" s, s "Curve"}, {p "1", p "2", p "Anim", p "Curve"}, {} \
  }
// The same with a one-word second protocol name for value 1 ("ShadowOffset").
#define KEYS_V1(s, p)                                                              \
  GroupKeys {                                                                      \
    {s "1", s "2", "Animate" s, s "Curve"}, {p "1", p "2", p "Anim", p "Curve"}, { \
      p                                                                            \
    }                                                                              \
  }

#define FLOAT_GROUP(rows, stem, f, keys, g, lo, hi, ...) \
  AddFloatGroup(rows, stem, F_(f.v1), F_(f.v2), I_(f.animate), I_(f.curve), keys, g, lo, hi, ##__VA_ARGS__)
#define INT_GROUP(rows, stem, f, keys, g, lo, hi) \
  AddIntGroup(rows, stem, I_(f.v1), I_(f.v2), I_(f.animate), I_(f.curve), keys, g, lo, hi)

// A light-direction group with its switch. File: "<s>En", "<s>", "<s>2", "Animate<s>",
// "<s>Curve"; protocol "<s>Enable", "<s>1", "<s>2", "<s>Anim", "<s>Curve".
#define SWITCH_GROUP(rows, s, f)                                                                            \
  do {                                                                                                      \
    rows.push_back(FlagRow(s "En", I_(f.enable), G::kLighting).Proto(s "Enable").Anim(s, R::kSwitch));      \
    rows.push_back(IntRow(s, I_(f.v1), G::kLighting, -360, 360).Proto(s "1").Anim(s, R::kValue1));          \
    rows.push_back(IntRow(s "2", I_(f.v2), G::kLighting, -360, 360).Proto(s "2").Anim(s, R::kValue2));      \
    rows.push_back(FlagRow("Animate" s, I_(f.animate), G::kLighting).Proto(s "Anim").Anim(s, R::kAnimate)); \
    rows.push_back(IntRow(s "Curve", I_(f.curve), G::kLighting, 0, kCurveCount - 1)                         \
                       .Proto(s "Curve")                                                                    \
                       .Anim(s, R::kCurve));                                                                \
  } while (0)

std::vector<LayerField> BuildLayerFields() {
  std::vector<LayerField> rows;
  auto add = [&](const Row& r) { rows.push_back(r); };

  // Name, visibility, colour and primitive.
  add(TextRow("Name", T_(Name), kLayerNameCapacity, G::kNone).Dirty(DirtyScope::kNone));
  add(SpecialRow("Visible", F::kVisible, G::kNone).Proto("Visible").Kind(K::Flag).Dirty(DirtyScope::kEnable));
  add(FlagRow("VisibleSolo", I_(VisibleSolo), G::kNone)
          .Proto("VisibleSolo")
          .Kind(K::Flag)
          .Dirty(DirtyScope::kEnable));
  add(IntRow("ColR", I_(ColR), G::kColour, 0, 255));
  add(IntRow("ColG", I_(ColG), G::kColour, 0, 255));
  add(IntRow("ColB", I_(ColB), G::kColour, 0, 255));
  add(SpecialRow("Color", F::kNone, G::kNone).Proto("Color").Kind(K::Colour));
  add(IntRow("Primitive", I_(Primitive), G::kPrimitive, 0, kPrimitiveCount - 1)
          .File(F::kPrimitive)
          .Proto("Primitive")
          .Kind(K::Primitive));

  // The primitive's parameters.
  add(FlagRow("PrimFill", I_(PrimFill), G::kPrimitive).Proto("PrimFill"));
  add(IntRow("PrimGridSize", I_(PrimGridSize), G::kPrimitive, 1, 256)
          .Proto("PrimGridSize")
          .Dirty(DirtyScope::kNone));
  add(FlagRow("PrimGridEnable", I_(PrimGridEnable), G::kPrimitive)
          .Proto("PrimGridEnable")
          .Dirty(DirtyScope::kNone));
  add(FlagRow("PrimGridVisible", I_(PrimGridVisible), G::kPrimitive)
          .Proto("PrimGridVisible")
          .Dirty(DirtyScope::kNone));
  add(IntRow("PrimAspect", I_(PrimAspect), G::kPrimitive, -99, 99).Proto("Aspect"));
  add(IntRow("PrimWidth", I_(PrimWidth), G::kPrimitive, 0, 100).Proto("Width"));
  add(IntRow("PrimRound", I_(PrimRound), G::kPrimitive, 0, 100).Proto("Round"));
  add(IntRow("PrimLength", I_(PrimLength), G::kPrimitive, 0, 100).Proto("Length"));
  add(IntRow("PrimStep", I_(PrimStep), G::kPrimitive, 1, 100));
  add(FloatRow("PrimAngleStep", F_(PrimAngleStep), G::kPrimitive, 0, 360).Proto("AngleStep"));
  add(IntRow("PrimEmboss", I_(PrimEmboss), G::kPrimitive, -100, 100).Proto("Emboss"));
  add(IntRow("PrimEmbossDiffuse", I_(PrimEmbossDiffuse), G::kPrimitive, 0, 100).Proto("EmbossDiffuse"));
  add(IntRow("PrimTextureFile", I_(TextureIndex), G::kPrimitive, -1, 1 << 20)
          .File(F::kTextureFile)
          .Proto("TextureType"));
  add(IntRow("PrimTexture", I_(PrimTexture), G::kPrimitive, 0, 100).Hand().Proto("Texture"));
  add(IntRow("PrimTexZoom", I_(PrimTexZoom), G::kPrimitive, 1, 1000).Proto("TexZoom"));
  add(IntRow("PrimDiffuse", I_(PrimDiffuse), G::kPrimitive, 0, 100).Proto("Diffuse"));
  add(IntRow("PrimAmbient", I_(PrimAmbient), G::kPrimitive, 0, 100).Proto("Ambient"));
  add(IntRow("PrimSpecWidth", I_(PrimSpecWidth), G::kPrimitive, 0, 100).Proto("SpecularWidth"));
  add(IntRow("PrimSpecular", I_(PrimSpecular), G::kPrimitive, 0, 100).Proto("Specular"));
  add(IntRow("PrimLightDir", I_(PrimLightDir), G::kPrimitive, -100, 100));
  add(IntRow("PrimSize", I_(PrimSize), G::kPrimitive, 1, 1000).Proto("FontSize"));
  add(FlagRow("PrimBold", I_(PrimBold), G::kPrimitive).Proto("Bold"));
  add(FlagRow("PrimItalic", I_(PrimItalic), G::kPrimitive).Proto("Italic"));
  add(IntRow("PrimTextAlign", I_(PrimTextAlign), G::kPrimitive, 0, 2).Proto("TextAlign"));
  add(IntRow("Transparent", I_(Transparent), G::kPrimitive, 0, 2));
  add(FlagRow("AutoFit", I_(AutoFit), G::kPrimitive));
  add(IntRow("IntelliAlpha", I_(IntelliAlpha), G::kPrimitive, 0, 100));
  add(IntRow("PrimFrames", I_(PrimFrames), G::kPrimitive, 1, 10000).After(AfterEdit::kReloadPicture));
  add(IntRow("PrimAlign", I_(PrimAlign), G::kPrimitive, 0, 2).After(AfterEdit::kReloadPicture));
  add(TextRow("PrimFile", T_(PrimFile), kPathCapacity, G::kPrimitive)
          .File(F::kFile)
          .Proto("File")
          .After(AfterEdit::kReloadPicture));
  add(TextRow("PrimShape", T_(PrimShape), kPrimShapeCapacity, G::kPrimitive).Proto("Shape"));
  add(TextRow("PrimText", T_(PrimText), kPrimTextCapacity, G::kPrimitive).Proto("Text"));
  add(TextRow("PrimFont", T_(PrimFont), kFontNameCapacity, G::kPrimitive).Proto("Font"));

  // Layout.
  add(SpecialRow("Enable", F::kEnable, G::kNone).Dirty(DirtyScope::kNone));
  add(FlagRow("Antialias", I_(Antialias), G::kLayout).Proto("Antialias"));
  add(FlagRow("Unfold", I_(Unfold), G::kLayout).Proto("AnimUnfold"));
  add(FlagRow("KeepDir", I_(KeepDir), G::kLayout).Proto("AnimKeepDir"));
  add(IntRow("AnimStep", I_(AnimStep), G::kLayout, 0, 1000).Proto("AnimStep"));
  FLOAT_GROUP(rows, "Angle", Angle, KEYS("Angle", "Angle"), G::kLayout, -3600, 3600);
  add(FlagRow("ZoomXYSepa", I_(ZoomXYSepa), G::kLayout).Proto("ZoomXYSepa"));
  FLOAT_GROUP(rows, "Zoom", Zoom,
              (GroupKeys{{"Zoom1", "Zoom2", "AnimateZoom", "ZoomCurve"},
                         {"Zoom1", "Zoom2", "ZoomAnim", "ZoomCurve"},
                         {"ZoomX1", "ZoomX2", "ZoomXAnim", "ZoomXCurve"}}),
              G::kLayout, 0, 10000);
  // Value 1 and 2 of ZoomY default to Zoom's in older files; the offsets and the centre
  // follow an older rotation rule.
  FLOAT_GROUP(rows, "ZoomY", ZoomY, KEYS("ZoomY", "ZoomY"), G::kLayout, 0, 10000, 0xFu);
  add(FloatRow("RotCenterX1", F_(RotCenterX1), G::kLayout, -1000, 1000).Hand().Proto("RotCenterX"));
  add(FloatRow("RotCenterY1", F_(RotCenterY1), G::kLayout, -1000, 1000).Hand().Proto("RotCenterY"));
  FLOAT_GROUP(rows, "LayerOffsetX", LayerOffsetX, KEYS("LayerOffsetX", "OffsetX"), G::kLayout, -1000, 1000,
              0x3u);
  FLOAT_GROUP(rows, "LayerOffsetY", LayerOffsetY, KEYS("LayerOffsetY", "OffsetY"), G::kLayout, -1000, 1000,
              0x3u);

  // Colours.
  INT_GROUP(rows, "Alpha", Alpha, KEYS("Alpha", "Alpha"), G::kColors, 0, 100);
  INT_GROUP(rows, "Brightness", Brightness, KEYS("Brightness", "Brightness"), G::kColors, -100, 100);
  INT_GROUP(rows, "Contrast", Contrast, KEYS("Contrast", "Contrast"), G::kColors, -100, 100);
  INT_GROUP(rows, "Saturation", Saturation,
            (GroupKeys{{"Saturation1", "Saturation2", "AnimateSaturation", "SaturationCurve"},
                       {"Saturation1", "Saturation2", "SaturationAnim", "SaturationCureve"},
                       {}}),
            G::kColors, -100, 100);
  INT_GROUP(rows, "Hue", Hue, KEYS("Hue", "Hue"), G::kColors, -360, 360);

  // Masks.
  add(FlagRow("UseMask", I_(UseMask), G::kMask).Proto("UseMask"));
  add(IntRow("MaskType", I_(MaskType), G::kMask, 0, 3).Proto("MaskType").Kind(K::MaskType));
  add(IntRow("MaskGradation", I_(MaskGradation), G::kMask, 0, 100).Proto("MaskGradation"));
  add(IntRow("MaskGradDir", I_(MaskGradDir), G::kMask, 0, 1).Proto("MaskGradDir"));
  // Start and stop swap places in some older files.
  FLOAT_GROUP(rows, "MaskStart", MaskStart, KEYS("MaskStart", "MaskStart"), G::kMask, -1000, 1000, 0x3u);
  FLOAT_GROUP(rows, "MaskStop", MaskStop, KEYS("MaskStop", "MaskStop"), G::kMask, -1000, 1000, 0x3u);
  add(FlagRow("UseMask2", I_(UseMask2), G::kMask).Proto("UseMask2"));
  add(IntRow("Mask2Operation", I_(Mask2Operation), G::kMask, 0, 3));
  add(IntRow("Mask2Type", I_(Mask2Type), G::kMask, 0, 3));
  add(IntRow("Mask2Gradation", I_(Mask2Gradation), G::kMask, 0, 100));
  add(IntRow("Mask2GradDir", I_(Mask2GradDir), G::kMask, 0, 1));
  FLOAT_GROUP(rows, "Mask2Start", Mask2Start, KEYS("Mask2Start", "Mask2Start"), G::kMask, -1000, 1000);
  FLOAT_GROUP(rows, "Mask2Stop", Mask2Stop, KEYS("Mask2Stop", "Mask2Stop"), G::kMask, -1000, 1000);
  add(FlagRow("UseFMask", I_(UseFMask), G::kMask).Proto("UseFMask"));
  add(FloatRow("FMaskStart", F_(FMaskStart), G::kMask, 0, 100).Proto("FMaskStart"));
  add(FloatRow("FMaskStop", F_(FMaskStop), G::kMask, 0, 100).Proto("FMaskStop"));

  // Lighting and shadows.
  INT_GROUP(rows, "LightDir", LightDir,
            (GroupKeys{{"LightDir", "LightDir2", "AnimateLightDir", "LightDirCurve"},
                       {"LightDir1", "LightDir2", "LightDirAnim", "LightDirCurve"},
                       {}}),
            G::kLighting, -360, 360);
  INT_GROUP(rows, "Lighting", Lighting,
            (GroupKeys{{"Lighting", "Lighting2", "AnimateLighting", "LightingCurve"},
                       {"SpecDensity1", "SpecDensity2", "SpecDensityAnim", "SpecDensityCurve"},
                       {"LightGradation", "LightGradation2"}}),
            G::kLighting, 0, 100);
  FLOAT_GROUP(rows, "ShadowOffset", ShadowOffset, KEYS_V1("ShadowOffset", "ShadowOffset"), G::kLighting, 0,
              100);
  INT_GROUP(rows, "ShadowDensity", ShadowDensity, KEYS_V1("ShadowDensity", "ShadowDensity"), G::kLighting, 0,
            100);
  INT_GROUP(rows, "ShadowDiffuse", ShadowDiffuse, KEYS_V1("ShadowDiffuse", "ShadowDiffuse"), G::kLighting, 0,
            100);
  add(IntRow("ShadowType", I_(ShadowType), G::kLighting, 0, 1));
  add(FloatRow("ShadowGradate", F_(ShadowGradate), G::kLighting, 0, 100));
  FLOAT_GROUP(rows, "IShadowOffset", IShadowOffset, KEYS_V1("IShadowOffset", "IShadowOffset"), G::kLighting,
              0, 100);
  INT_GROUP(rows, "IShadowDensity", IShadowDensity, KEYS_V1("IShadowDensity", "IShadowDensity"), G::kLighting,
            0, 100);
  INT_GROUP(rows, "IShadowDiffuse", IShadowDiffuse, KEYS_V1("IShadowDiffuse", "IShadowDiffuse"), G::kLighting,
            0, 100);
  INT_GROUP(rows, "HilightOffset", HilightOffset, KEYS_V1("HilightOffset", "EdgeOffset"), G::kLighting, 0,
            100);
  INT_GROUP(rows, "HilightDensity", HilightDensity, KEYS_V1("HilightDensity", "EdgeDensity"), G::kLighting, 0,
            100);
  INT_GROUP(
      rows, "HilightDiffuse", HilightDiffuse,
      (GroupKeys{
          {"HilightDiffuse1", "HilightDiffuse2", "AnimateHilightDiffuse", "HilightDiffuseCurve"}, {}, {}}),
      G::kLighting, 0, 100);
  SWITCH_GROUP(rows, "LightDirD", LightDirD);
  SWITCH_GROUP(rows, "LightDirI", LightDirI);
  SWITCH_GROUP(rows, "LightDirE", LightDirE);
  return rows;
}

#undef I_
#undef F_
#undef T_
#undef KEYS
#undef KEYS_V1
#undef FLOAT_GROUP
#undef INT_GROUP
#undef SWITCH_GROUP

}  // namespace

bool LayerField::HasProtocolKey(QStringView key) const {
  for (const char* k : protocol)
    if (k != nullptr && key == QLatin1String(k)) return true;
  return false;
}

const std::vector<LayerField>& LayerFields() {
  static const std::vector<LayerField> rows = BuildLayerFields();
  return rows;
}

const LayerField* FindLayerField(QStringView name) {
  for (const LayerField& f : LayerFields())
    if (name == QLatin1String(f.name)) return &f;
  return nullptr;
}

const LayerField* FindLayerProtocolKey(QStringView key) {
  for (const LayerField& f : LayerFields())
    if (f.HasProtocolKey(key)) return &f;
  return nullptr;
}

FieldGroup FieldGroupOf(const LayerField& row) {
  switch (row.paste) {
    case PasteGroup::kColour:
    case PasteGroup::kPrimitive:
      return FieldGroup::kPrimitive;
    case PasteGroup::kLayout:
      return FieldGroup::kLayout;
    case PasteGroup::kColors:
      return FieldGroup::kColors;
    case PasteGroup::kMask:
      return FieldGroup::kMask;
    case PasteGroup::kLighting:
      return FieldGroup::kLighting;
    case PasteGroup::kNone:
      break;
  }
  if (row.kind == ValueKind::Colour) return FieldGroup::kPrimitive;
  if (row.dirty == DirtyScope::kEnable) return FieldGroup::kVisibility;
  if (row.type == FieldType::kText) return FieldGroup::kName;
  return FieldGroup::kAll;
}

DirtyScope DifferenceScope(const LayerParams& a, const LayerParams& b) {
  DirtyScope widest = DirtyScope::kNone;
  // The rows' accessors only point into the record; nothing is written.
  LayerParams& x = const_cast<LayerParams&>(a);
  LayerParams& y = const_cast<LayerParams&>(b);
  for (const LayerField& row : LayerFields()) {
    if (!row.IsField() || row.dirty <= widest) continue;
    bool differs = false;
    switch (row.type) {
      case FieldType::kInt:
        differs = *row.intOf(x) != *row.intOf(y);
        break;
      case FieldType::kFloat:
        differs = *row.floatOf(x) != *row.floatOf(y);
        break;
      case FieldType::kText:
        differs = *row.textOf(x) != *row.textOf(y);
        break;
      case FieldType::kSpecial:
        break;
    }
    if (differs) widest = row.dirty;
  }
  return widest;
}

const std::vector<PrefsField>& PrefsFields() {
  using D = DirtyScope;
  using I = PrefsFieldId;
  static const std::vector<PrefsField> rows = {
      {I::kLayers, "Layers", "Layers", K::Int, 0, kMaxLayers, D::kNone, true},
      {I::kPreviewFrames, "PreviewFrames", "PreviewFrames", K::Int, 1, 1000, D::kAllLayers},
      {I::kRenderFrames, "RenderFrames", "RenderFrames", K::Int, 1, 100000, D::kAllLayers},
      {I::kOutputSizeX, "OutputSizeX", "OutputSizeX", K::Int, 1, 1000, D::kAllLayers},
      {I::kOutputSizeY, "OutputSizeY", "OutputSizeY", K::Int, 1, 1000, D::kAllLayers},
      {I::kOverSampling, "OverSampling", "OverSampling", K::Int, 0, 2, D::kAllLayers},
      {I::kAlignHorizontal, "AlignHorizontal", "Align", K::Int, 0, 1, D::kAllLayers},
      {I::kBkColor, "BkColor", "BgColor", K::Colour, 0, 0xFFFFFF, D::kNone},
      {I::kImageType, "ImageType", nullptr, K::Int, 0, 2, D::kNone},
      {I::kAnimDuration, "AnimDuration", nullptr, K::Int, 1, 65535, D::kNone},
      {I::kAnimLoop, "AnimLoop", nullptr, K::Int, 0, 65535, D::kNone},
      {I::kAnimBiDir, "AnimBiDir", nullptr, K::Flag, 0, 1, D::kNone},
      {I::kUseBgBitmap, "UseBgBitmap", nullptr, K::Flag, 0, 1, D::kNone},
      {I::kBgOffsetX, "BgOffsetX", nullptr, K::Int, -100000, 100000, D::kNone},
      {I::kBgOffsetY, "BgOffsetY", nullptr, K::Int, -100000, 100000, D::kNone},
      {I::kBgFile, "BgFile", nullptr, K::Text, 0, 0, D::kNone, false, AfterEdit::kReloadBackground},
  };
  return rows;
}

const PrefsField& PrefsFieldOf(PrefsFieldId id) {
  return PrefsFields()[static_cast<size_t>(id)];
}

const PrefsField* FindPrefsProtocolKey(QStringView key) {
  for (const PrefsField& f : PrefsFields())
    if (f.protocol != nullptr && key == QLatin1String(f.protocol)) return &f;
  return nullptr;
}

int32_t* PrefsIntField(Document& doc, PrefsFieldId id) {
  Prefs& p = doc.prefs;
  switch (id) {
    case PrefsFieldId::kPreviewFrames:
      return &p.PreviewFrames;
    case PrefsFieldId::kRenderFrames:
      return &p.RenderFrames;
    case PrefsFieldId::kOutputSizeX:
      return &p.OutputSizeX();
    case PrefsFieldId::kOutputSizeY:
      return &p.OutputSizeY();
    case PrefsFieldId::kOverSampling:
      return &p.OverSampling;
    case PrefsFieldId::kAlignHorizontal:
      return &p.AlignHorizontal;
    case PrefsFieldId::kImageType:
      return &p.ImageType;
    case PrefsFieldId::kAnimDuration:
      return &p.AnimDuration;
    case PrefsFieldId::kAnimLoop:
      return &p.AnimLoop;
    case PrefsFieldId::kAnimBiDir:
      return &p.AnimBiDir;
    case PrefsFieldId::kUseBgBitmap:
      return &p.UseBgBitmap;
    case PrefsFieldId::kBgOffsetX:
      return &p.BgOffsetX;
    case PrefsFieldId::kBgOffsetY:
      return &p.BgOffsetY;
    case PrefsFieldId::kLayers:
    case PrefsFieldId::kBkColor:
    case PrefsFieldId::kBgFile:
      return nullptr;
  }
  return nullptr;
}

}  // namespace core
