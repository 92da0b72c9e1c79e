#include "core/param_access.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <map>

#include "core/document.h"
#include "core/parse_number.h"
#include "layer_fields_util.h"

namespace core {
namespace {

using testing::DifferingFields;

// The key list written out independently of the production table: key -> field.
using Getter = std::function<QVariant(Document&, Layer&)>;
std::map<QString, Getter> ExpectedLayerKeys() {
  std::map<QString, Getter> m;
  auto add = [&](const QString& k, Getter g) {
    EXPECT_TRUE(m.emplace(k, std::move(g)).second) << k.toStdString();
  };
#define F(key, expr) add(key, [](Document&, Layer& l) { return QVariant::fromValue(l.expr); })
#define GROUP(stem, field)       \
  F(stem "1", field.v1);         \
  F(stem "2", field.v2);         \
  F(stem "Anim", field.animate); \
  F(stem "Curve", field.curve)
  add("Visible", [](Document& d, Layer& l) { return QVariant::fromValue(d.Visible(l.index)); });
  F("VisibleSolo", VisibleSolo);
  add("Color",
      [](Document&, Layer& l) { return QVariant::fromValue(l.ColR * 65536 + l.ColG * 256 + l.ColB); });
  F("Text", PrimText), F("Shape", PrimShape), F("Font", PrimFont), F("File", PrimFile);
  F("FontSize", PrimSize), F("Italic", PrimItalic), F("Bold", PrimBold), F("TextAlign", PrimTextAlign);
  F("Primitive", Primitive);
  F("PrimFill", PrimFill), F("PrimGridSize", PrimGridSize), F("PrimGridVisible", PrimGridVisible);
  F("PrimGridEnable", PrimGridEnable);
  F("Aspect", PrimAspect), F("Width", PrimWidth), F("Round", PrimRound), F("Length", PrimLength);
  F("Emboss", PrimEmboss), F("EmbossDiffuse", PrimEmbossDiffuse), F("TextureType", TextureIndex);
  F("Texture", PrimTexture), F("TexZoom", PrimTexZoom);
  F("Specular", PrimSpecular), F("SpecularWidth", PrimSpecWidth), F("Diffuse", PrimDiffuse);
  F("Ambient", PrimAmbient), F("AngleStep", PrimAngleStep);
  F("Antialias", Antialias), F("AnimUnfold", Unfold), F("AnimKeepDir", KeepDir), F("AnimStep", AnimStep);
  GROUP("OffsetX", LayerOffsetX);
  GROUP("OffsetY", LayerOffsetY);
  F("RotCenterX", RotCenterX1), F("RotCenterY", RotCenterY1);
  GROUP("Angle", Angle);
  GROUP("Zoom", Zoom);
  GROUP("ZoomX", Zoom);
  GROUP("ZoomY", ZoomY);
  F("ZoomXYSepa", ZoomXYSepa);
  GROUP("Alpha", Alpha);
  GROUP("Brightness", Brightness);
  GROUP("Contrast", Contrast);
  GROUP("Hue", Hue);
  F("Saturation1", Saturation.v1), F("Saturation2", Saturation.v2), F("SaturationAnim", Saturation.animate);
  F("SaturationCureve", Saturation.curve);
  F("UseMask", UseMask), F("MaskGradation", MaskGradation), F("MaskGradDir", MaskGradDir);
  F("MaskType", MaskType);
  GROUP("MaskStart", MaskStart);
  GROUP("MaskStop", MaskStop);
  F("UseMask2", UseMask2);
  GROUP("Mask2Start", Mask2Start);
  GROUP("Mask2Stop", Mask2Stop);
  F("UseFMask", UseFMask), F("FMaskStart", FMaskStart), F("FMaskStop", FMaskStop);
  GROUP("LightDir", LightDir);
  GROUP("SpecDensity", Lighting);
  F("LightGradation", Lighting.v1), F("LightGradation2", Lighting.v2);
  GROUP("ShadowOffset", ShadowOffset);
  F("ShadowOffset", ShadowOffset.v1);
  GROUP("ShadowDensity", ShadowDensity);
  F("ShadowDensity", ShadowDensity.v1);
  GROUP("ShadowDiffuse", ShadowDiffuse);
  F("ShadowDiffuse", ShadowDiffuse.v1);
  GROUP("IShadowOffset", IShadowOffset);
  F("IShadowOffset", IShadowOffset.v1);
  GROUP("IShadowDensity", IShadowDensity);
  F("IShadowDensity", IShadowDensity.v1);
  GROUP("IShadowDiffuse", IShadowDiffuse);
  F("IShadowDiffuse", IShadowDiffuse.v1);
  GROUP("EdgeOffset", HilightOffset);
  F("EdgeOffset", HilightOffset.v1);
  GROUP("EdgeDensity", HilightDensity);
  F("EdgeDensity", HilightDensity.v1);
  GROUP("LightDirD", LightDirD);
  F("LightDirDEnable", LightDirD.enable);
  GROUP("LightDirI", LightDirI);
  F("LightDirIEnable", LightDirI.enable);
  GROUP("LightDirE", LightDirE);
  F("LightDirEEnable", LightDirE.enable);
#undef GROUP
#undef F
  return m;
}

// A value of each kind that differs from every default, with the text Get gives back
// and the value the field then holds.
struct Probe {
  QString set;
  QString get;
  QVariant stored;
};
Probe ProbeFor(ValueKind kind, const QString& key) {
  switch (kind) {
    case ValueKind::Int:
      return {"7.9", "7", QVariant::fromValue(int32_t{7})};
    case ValueKind::Flag:
      return key == "Visible" ? Probe{"0", "0", QVariant::fromValue(int32_t{0})}
                              : Probe{"1", "1", QVariant::fromValue(int32_t{1})};
    case ValueKind::Float:
      return {"12.345", "12.35", QVariant::fromValue(static_cast<float>(ParseNumber(u"12.345")))};
    case ValueKind::Primitive:
      return {"Circle", "Circle", QVariant::fromValue(int32_t{2})};
    case ValueKind::MaskType:
      return {"Vertical", "Vertical", QVariant::fromValue(int32_t{3})};
    case ValueKind::Text:
      return {"abc", "abc", QVariant::fromValue(QString("abc"))};
    case ValueKind::Colour:
      return {"65280", "65280", QVariant::fromValue(int32_t{65280})};
  }
  return {};
}

TEST(ParamAccessTest, EveryLayerKeyAddressesItsFieldAlone) {
  const auto expected = ExpectedLayerKeys();
  EXPECT_EQ(expected.size(), 170u);
  EXPECT_EQ(LayerParamKeys().size(), expected.size());
  for (const ParamKey& k : LayerParamKeys()) {
    const QString name = QString::fromLatin1(k.name);
    SCOPED_TRACE(name.toStdString());
    auto it = expected.find(name);
    ASSERT_NE(it, expected.end()) << "key not in the list";
    Document doc;
    doc.NewDesign();
    const Probe probe = ProbeFor(k.kind, name);
    const LayerParams before = doc.LayerAt(1)->Params();
    const QString fullKey = "Layer2." + name;
    ASSERT_TRUE(SetValue(doc, fullKey, probe.set));
    EXPECT_EQ(it->second(doc, *doc.LayerAt(1)), probe.stored);
    EXPECT_EQ(GetValue(doc, fullKey), probe.get);
    const size_t changed = DifferingFields(before, doc.LayerAt(1)->Params()).size();
    EXPECT_EQ(changed, name == "Color" ? 2u : name == "Visible" ? 0u : 1u) << "colour 255,0,0 -> 0,255,0";
    EXPECT_EQ(doc.LayerAt(0)->Params(), LayerParams()) << "other layers untouched";
  }
}

TEST(ParamAccessTest, PrefsKeys) {
  struct Case {
    const char* key;
    const char* set;
    const char* get;
    std::function<int(Document&)> field;
  };
  const Case cases[] = {
      {"PreviewFrames", "12", "12", [](Document& d) { return d.prefs.PreviewFrames; }},
      {"RenderFrames", "40", "40", [](Document& d) { return d.prefs.RenderFrames; }},
      {"OutputSizeX", "64", "64", [](Document& d) { return d.prefs.styles.OutputSizeX[1]; }},
      {"OutputSizeY", "48", "48", [](Document& d) { return d.prefs.styles.OutputSizeY[1]; }},
      {"OverSampling", "2", "2", [](Document& d) { return d.prefs.OverSampling; }},
      {"Align", "1", "1", [](Document& d) { return d.prefs.AlignHorizontal; }},
      {"BgColor", "16744448", "16744448",
       [](Document& d) { return d.prefs.BkColorR * 65536 + d.prefs.BkColorG * 256 + d.prefs.BkColorB; }},
      {"Layers", "50", "3", [](Document& d) { return d.LayerCount(); }},
  };
  EXPECT_EQ(PrefsParamKeys().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Document doc;
    doc.NewDesign();
    doc.prefs.styles.Styles = 2;
    doc.prefs.styles.CurrentStyle = 1;  // the current style's size, not the first style's
    const QString key = QString("Prefs.") + c.key;
    const auto r = SetValue(doc, key, QString(c.set));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->param.layerNumber, 0);
    EXPECT_EQ(GetValue(doc, key), c.get);
    EXPECT_EQ(QString::number(c.field(doc)), c.get);
  }
  Document doc;
  doc.prefs.OutputSizeX() = 32;
  doc.prefs.styles.OutputSizeX[1] = 99;
  doc.prefs.styles.Styles = 2;
  doc.prefs.styles.CurrentStyle = 1;
  EXPECT_EQ(GetValue(doc, u"Prefs.OutputSizeX"), "99");
}

TEST(ParamAccessTest, Conversions) {
  Document doc;
  doc.NewDesign();
  Layer& l1 = *doc.LayerAt(0);
  doc.prefs.BkColorR = 255, doc.prefs.BkColorG = 128, doc.prefs.BkColorB = 0;
  EXPECT_EQ(GetValue(doc, u"Prefs.BgColor"), "16744448");

  SetValue(doc, u"Layer1.Color", u"65280");
  EXPECT_EQ(std::tie(l1.ColR, l1.ColG, l1.ColB), std::make_tuple(0, 255, 0));
  SetValue(doc, u"Layer1.Color", u"-1");
  EXPECT_EQ(std::tie(l1.ColR, l1.ColG, l1.ColB), std::make_tuple(255, 255, 255));
  l1.ColR = 300;  // out of range in memory: each component modulo 256
  EXPECT_EQ(GetValue(doc, u"Layer1.Color"), QString::number(44 * 65536 + 255 * 256 + 255));

  SetValue(doc, u"Layer2.Zoom1", u"12.345");
  EXPECT_EQ(doc.LayerAt(1)->Zoom.v1, static_cast<float>(ParseNumber(u"12.345")));
  EXPECT_EQ(GetValue(doc, u"Layer2.Zoom1"), "12.35");

  SetValue(doc, u"Layer1.Alpha1", u"-3.9");
  EXPECT_EQ(l1.Alpha.v1, -3);
  SetValue(doc, u"Layer1.Alpha1", u"no digits");
  EXPECT_EQ(l1.Alpha.v1, 0);
  SetValue(doc, u"Layer1.Alpha1", u"1e99999999999");
  EXPECT_EQ(l1.Alpha.v1, 1);
  SetValue(doc, u"Layer1.Alpha1", QString(60, '9'));
  EXPECT_EQ(l1.Alpha.v1, INT32_MAX) << "saturates instead of overflowing";

  SetValue(doc, u"Layer1.Angle1", QString("-") + QString(60, QChar(u'9')));
  EXPECT_EQ(l1.Angle.v1, -FLT_MAX) << "never infinity";

  // Names match exactly; no match leaves the field.
  EXPECT_TRUE(SetValue(doc, u"Layer1.Primitive", u"circle"));
  EXPECT_EQ(l1.Primitive, kPrimNone);
  SetValue(doc, u"Layer1.Primitive", u"Circle");
  EXPECT_EQ(l1.Primitive, kPrimCircle);
  SetValue(doc, u"Layer1.MaskType", u"Radius");
  EXPECT_EQ(l1.MaskType, 1);
  SetValue(doc, u"Layer1.MaskType", u"Radius ");
  EXPECT_EQ(l1.MaskType, 1);
  l1.Primitive = 40, l1.MaskType = 9;
  EXPECT_EQ(GetValue(doc, u"Layer1.Primitive"), "") << "an index without a name reads empty";
  EXPECT_EQ(GetValue(doc, u"Layer1.MaskType"), "");

  // Text is cut at the field's capacity.
  SetValue(doc, u"Layer1.Font", QString(100, 'f'));
  EXPECT_EQ(l1.PrimFont.size(), kFontNameCapacity - 1);
  SetValue(doc, u"Layer1.Text", QString(5000, 't'));
  EXPECT_EQ(l1.PrimText.size(), 5000) << "frame text holds well over 1024 characters";

  // Aliases reach the same field.
  SetValue(doc, u"Layer1.ShadowOffset", u"9");
  EXPECT_EQ(GetValue(doc, u"Layer1.ShadowOffset1"), "9.00");
  SetValue(doc, u"Layer1.ZoomX1", u"50");
  EXPECT_EQ(GetValue(doc, u"Layer1.Zoom1"), "50.00");
  SetValue(doc, u"Layer1.LightGradation2", u"33");
  EXPECT_EQ(GetValue(doc, u"Layer1.SpecDensity2"), "33");
}

TEST(ParamAccessTest, ResolvingLayerNumbersAndUnknownKeys) {
  Document doc;
  doc.NewDesign();
  struct Case {
    const char16_t* key;
    int layer;  // 0 = not found
  };
  const Case cases[] = {
      {u"Layer3.Zoom1", 3},
      {u"Layer1.Zoom1", 1},
      {u"Layer0.Zoom1", 0},
      {u"Layer4.Zoom1", 0},
      {u"Layer-1.Zoom1", 0},
      {u"Layer.Zoom1", 0},
      {u"Layer3", 0},
      {u"Layer3.zoom1", 0},
      {u"Layer3.Zoom", 0},
      {u"layer3.Zoom1", 0},
      {u"Prefs.Zoom1", 0},
      {u"prefs.Layers", 0},
      {u"Layer3.SaturationCurve", 0},
      {u"Layer 2.Zoom1", 2},
      {u"Layer99999999999.Zoom1", 0},
      {u"Prefs.Layers", 0},
      {u"", 0},
  };
  for (const Case& c : cases) {
    const QString key = QString::fromUtf16(c.key);
    const auto r = ResolveParam(doc, key);
    if (c.layer == 0 && key != "Prefs.Layers") {
      EXPECT_FALSE(r) << key.toStdString();
      EXPECT_FALSE(GetValue(doc, key)) << key.toStdString();
      EXPECT_FALSE(SetValue(doc, key, u"5")) << key.toStdString();
    } else {
      ASSERT_TRUE(r) << key.toStdString();
      EXPECT_EQ(r->layerNumber, c.layer) << key.toStdString();
    }
  }
  // The number is read with the program's own reader, minus 1, truncated, plus 1, and
  // the name follows the first dot after the number.
  const Case numbers[] = {
      {u"Layer2.9.Zoom1", 2}, {u"Layer3.0.Zoom1", 3}, {u"Layer0.5.Zoom1", 1},
      {u"Layer3..Zoom1", 0},  {u"Layer2.9", 0},
  };
  for (const Case& c : numbers) {
    const QString key = QString::fromUtf16(c.key);
    const auto r = ResolveParam(doc, key);
    EXPECT_EQ(r ? r->layerNumber : 0, c.layer) << key.toStdString();
  }
  SetValue(doc, u"Layer2.9.Zoom1", u"40");
  EXPECT_EQ(doc.LayerAt(1)->Zoom.v1, 40.0f);
  // A Set of the read-only layer count changes nothing.
  SetValue(doc, u"Prefs.Layers", u"1");
  EXPECT_EQ(doc.LayerCount(), 3);
}

}  // namespace
}  // namespace core
