#include "app/language_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "storage/text_store.h"

namespace app {

namespace {

struct BuiltInText {
  const char* key;
  int id;
  const char* text;
};

// The order matters: lookups by key or identifier take the first entry.
const BuiltInText kControls[] = {
    {"Preference", 6499, "Preference"},
    {"LayerPrimitive", 3000, "Primitive"},
    {"LayerType", 3001, "Type:"},
    {"LayerPrev", 3002, "Layer Preview"},
    {"LayerPrevFrom", 3003, "From"},
    {"LayerPrevTo", 3004, "To"},
    {"PrimImgFile", 5076, "File:"},
    {"PrimImgTrans", 5077, "Transparency"},
    {"PrimImgUseAlpha", 1550, "Use File's Alpha"},
    {"PrimImgOpaque", 1551, "Opaque"},
    {"PrimImg1st", 1552, "Use 1st Pixel Color"},
    {"PrimImgInteliAlpha", 5081, "Intelligent Alpha"},
    {"PrimImgAutoFit", 1531, "Auto Fit to Rect"},
    {"PrimImgMultiFrame", 5083, "Multi Frames"},
    {"PrimImgFrames", 5084, "Frames"},
    {"PrimImgVert", 1811, "Vertical"},
    {"PrimImgHorz", 1812, "Horizontal"},
    {"PrimImgInd", 1813, "Individual"},
    {"PrimShape", 5073, "Shape:"},
    {"PrimShapeEdit", 5074, "Edit"},
    {"PrimText", 5067, "Text:"},
    {"PrimTextFont", 5068, "Font:"},
    {"PrimTextFontSize", 5069, "FontSize:"},
    {"PrimTextAlign", 5072, "Align:"},
    {"PrimTextBold", 1530, "Bold"},
    {"PrimTextItalic", 1532, "Italic"},
    {"PrimAspect", 5050, "Aspect:"},
    {"PrimWidth", 5051, "Width:"},
    {"PrimLength", 5052, "Length:"},
    {"PrimRound", 5065, "Round:"},
    {"PrimDepth", 5049, "Depth:"},
    {"PrimStep", 5066, "Step:"},
    {"PrimAngleStep", 5064, "AngleStep:"},
    {"PrimSpec", 5059, "Specular:"},
    {"PrimSpecWidth", 5060, "SpecWidth:"},
    {"PrimLightDir", 5061, "LightDir:"},
    {"PrimAmbient", 5063, "Ambient:"},
    {"PrimDiffuse", 5056, "Diffuse:"},
    {"PrimColor", 5062, "Color:"},
    {"PrimEmboss", 5057, "Emboss:"},
    {"PrimEmbossDiffuse", 5058, "EmbDiffuse:"},
    {"PrimTexture", 5053, "Texture:"},
    {"PrimTexDepth", 5054, "TexDepth:"},
    {"PrimTexZoom", 5055, "TexZoom:"},
    {"Layout", 6000, "Layout"},
    {"LayoutAntialias", 6001, "Antialias"},
    {"LayoutUnfold", 6002, "Unfold"},
    {"LayoutStep", 6010, "Step:"},
    {"From", 6020, "From"},
    {"Anim", 6021, "Animate"},
    {"To", 6022, "To"},
    {"LayoutZoom", 6030, "Zoom"},
    {"LayoutZoomXYSepa", 6031, "XY Separate"},
    {"LayoutZoomX", 6110, "X(%)"},
    {"LayoutZoomY", 6120, "Y(%)"},
    {"LayoutOffset", 6122, "Offset"},
    {"LayoutOffsetX", 6123, "X(%)"},
    {"LayoutOffsetY", 6124, "Y(%)"},
    {"LayoutRotate", 6125, "RotateAt"},
    {"LayoutRotCenterX", 6126, "CenterX(%)"},
    {"LayoutRotCenterY", 6127, "CenterY(%)"},
    {"LayoutRotKeepDir", 1710, "KeepDir"},
    {"LayoutRotAngle", 6128, "Angle"},
    {"Colors", 1703, "Colors"},
    {"From", 6150, "From"},
    {"Anim", 6151, "Animate"},
    {"To", 6152, "To"},
    {"ColorsAlpha", 6153, "Alpha(%)"},
    {"ColorBright", 6154, "Brightness(%)"},
    {"ColorContrast", 6155, "Contrast(%)"},
    {"ColorSaturation", 6156, "Saturation(%)"},
    {"ColorHue", 6157, "Hue(deg)"},
    {"Mask", 1707, "Mask"},
    {"MaskEnable1", 1300, "MaskEnable1"},
    {"From", 6170, "From"},
    {"Anim", 6171, "Animate"},
    {"To", 6172, "To"},
    {"MaskType", 6173, "Type:"},
    {"MaskGradation", 6174, "Gradation"},
    {"MaskStart", 6180, "Start(deg/%)"},
    {"MaskStop", 6181, "Stop(deg/%)"},
    {"MaskEnable2", 1320, "MaskEnable2"},
    {"From", 6190, "From"},
    {"Anim", 6191, "Animate"},
    {"To", 6192, "To"},
    {"MaskOp", 1022, "Operation:"},
    {"MaskType", 6193, "Type:"},
    {"MaskGradation", 6194, "Gradation"},
    {"MaskStart", 6195, "Start(deg/%)"},
    {"MaskStop", 6196, "Stop(deg/%)"},
    {"MaskFrame", 1366, "FrameMaskEnable"},
    {"MaskFrameStart", 6182, "Start(%)"},
    {"MaskFrameStop", 6183, "Stop(%)"},
    {"Lighting", 1706, "Lighting"},
    {"LightSpec", 6200, " Specular"},
    {"From", 6201, "From"},
    {"Anim", 6202, "Animate"},
    {"To", 6203, "To"},
    {"LightDir", 6204, "LightDir(deg):"},
    {"LightDensity", 6205, "Density(%):"},
    {"LightDShadow", 6210, " Drop Shadow"},
    {"From", 6211, "From"},
    {"Anim", 6212, "Animate"},
    {"To", 6213, "To"},
    {"LightDir", 6214, "LightDir(deg):"},
    {"LightOffset", 6215, "Offset(%):"},
    {"LightDensity", 6216, "Density(%):"},
    {"LightDiffuse", 6217, "Diffuse:"},
    {"ShadowType", 6218, "ShadowType:"},
    {"LightIShadow", 6220, " Inside Shadow"},
    {"From", 6221, "From"},
    {"Anim", 6222, "Animate"},
    {"To", 6223, "To"},
    {"LightDir", 6224, "LightDir(deg):"},
    {"LightOffset", 6225, "Offset(%):"},
    {"LightDensity", 6226, "Density(%):"},
    {"LightDiffuse", 6227, "Diffuse:"},
    {"LightEdge", 6230, " Edge Highlight"},
    {"From", 6231, "From"},
    {"Anim", 6232, "Animate"},
    {"To", 6233, "To"},
    {"LightDir", 6234, "LightDir(deg):"},
    {"LightOffset", 6235, "Offset(%):"},
    {"LightDensity", 6236, "Density(%):"},
    {"PrefOutput", 6400, "Output Image"},
    {"PrefOutputFramesP", 6401, "Frames(preview):"},
    {"PrefOutputFramesR", 6404, "Frames(render):"},
    {"PrefOutputImageSize", 6407, "Output Image Size:"},
    {"PrefOutputOversampling", 6413, "OverSampling:"},
    {"PrefAlign", 6420, "Alignment"},
    {"PrefAlignVert", 6425, "Vertical"},
    {"PrefAlignHorz", 6426, "Horizontal"},
    {"PrefExport", 6427, "Export Option"},
    {"PrefExportStitch", 6428, "Stitch"},
    {"PrefExportIndividual", 6429, "Individual"},
    {"PrefExportAnim", 6430, "Animation"},
    {"PrefExportDuration", 6435, "Duration(mSec):"},
    {"PrefExportLoop", 6437, "Loop:"},
    {"PrefExportBiDir", 6439, "BiDir"},
    {"PrefBg", 6440, "Background"},
    {"PrefBgColor", 6441, "Color:"},
    {"PrefBgUseBmp", 6443, "Use Bitmap in 'Test Mode'"},
    {"PrefBgFile", 6444, "File:"},
    {"PrefBgFileSet", 6446, "Set..."},
    {"PrefBgOffsetX", 6447, "OffsetX"},
    {"PrefBgOffsetY", 6460, "OffsetY"},
    {"PrefSet", 6463, "Set"},
    {"ScreenPreview", 4000, "Preview"},
    {"ScreenRender", 4001, "Render"},
    {"ScreenTest", 4002, "Test"},
};

const BuiltInText kMessages[] = {
    {"NotSaved", 6500, "File Not Saved. Are you sure?"},
    {"DelLayer", 6501, "Delete Layer. Are you sure?"},
    {"CantAddLayer", 6503, "Can't add more layer"},
    {"AnimNotSupport", 6502, "Only .gif/.png support Animation"},
};

const BuiltInText kToolTips[] = {
    {"AddLayer", 6600, "Add Layer"},
    {"DupLayer", 6601, "Duplicate Layer"},
    {"DelLayer", 6602, "Delete Layer"},
    {"MoveBg", 6603, "Move Layer To Background"},
    {"MoveFg", 6604, "Move Layer to Foreground"},
    {"DragIcon", 6605, "Drag:Move / Ctrl+Drag:Animate"},
};

}  // namespace

const std::vector<MenuTextEntry>& MenuTextTable() {
  static const std::vector<MenuTextEntry> table = {
      {"File", 0, 0},
      {"File-New", 0, 32841},
      {"File-NewFromTemplate", 0, 32900},
      {"File-Export", 0, 32843},
      {"File-Open", 0, 32871},
      {"File-Save", 0, 32872},
      {"File-SaveAs", 0, 32870},
      {"File-Option", 0, 32840},
      {"File-Exit", 0, 32846},
      {"Edit", 1, 0},
      {"Edit-Undo", 1, 32849},
      {"Edit-Redo", 1, 32852},
      {"Layer", 2, 0},
      {"Layer-Visible", 2, 32818},
      {"Layer-VisibleSolo", 2, 32869},
      {"Layer-Rename", 2, 32814},
      {"Layer-Add", 2, 32836},
      {"Layer-Dup", 2, 32838},
      {"Layer-Del", 2, 32815},
      {"Layer-Up", 2, 32819},
      {"Layer-Down", 2, 32820},
      {"Layer-Copy", 2, 32827},
      {"Layer-Paste", 2, 32828},
      {"Layer-PasteEffect", 2, 32834},
      {"Layer-PastePrimitive", 2, 32833},
      {"Layer-PastePrimitiveColor", 2, 32832},
      {"AnimCurve", 3, 0},
      {"AnimCurve-1", 3, 32858},
      {"AnimCurve-2", 3, 32857},
      {"AnimCurve-3", 3, 32859},
      {"AnimCurve-4", 3, 32860},
      {"Plugins", 4, 0},
      {"Help", 5, 0},
      {"Help-Index", 5, 32848},
      {"Help-About", 5, 32847},
  };
  return table;
}

QString UnescapeMenuText(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] != u'\\') {
      out += value[i];
    } else if (i + 1 < value.size() && value[i + 1] == u't') {
      out += u'\t';
      ++i;
    }
  }
  return out;
}

LanguageTable::LanguageTable() {
  auto add = [this](const char* section, const BuiltInText* begin, const BuiltInText* end) {
    for (const BuiltInText* t = begin; t != end; ++t) {
      const QString text = QString::fromUtf8(t->text);
      m_entries.push_back(
          LanguageEntry{QString::fromLatin1(section), QString::fromLatin1(t->key), t->id, text, text});
    }
  };
  add("Controls", std::begin(kControls), std::end(kControls));
  add("Messages", std::begin(kMessages), std::end(kMessages));
  add("ToolTip", std::begin(kToolTips), std::end(kToolTips));
}

bool LanguageTable::Load(const QString& path) {
  storage::TextStoreReader reader;
  reader.SetRepairUtf8(true);
  if (path.isEmpty() || !reader.Open(path)) return false;
  QString section;
  bool found = false;
  for (LanguageEntry& e : m_entries) {
    if (e.section != section) {
      section = e.section;
      found = reader.FindSection(section);
    }
    if (!found) continue;  // a section the file lacks keeps the built-in texts
    const QString value = reader.ReadText(e.key, QString(), kLanguageValueChars + 1);
    if (!value.isEmpty()) e.text = value;
  }
  m_menu.clear();
  if (reader.FindSection(QStringLiteral("Menu"))) {
    for (const MenuTextEntry& m : MenuTextTable()) {
      const QString key = QString::fromLatin1(m.key);
      const QString value = reader.ReadText(key, QString(), kLanguageValueChars + 1);
      if (!value.isEmpty()) m_menu.insert(key, UnescapeMenuText(value));
    }
  }
  return true;
}

QString LanguageTable::Text(const QString& section, const QString& key, const QString& fallback) const {
  for (const LanguageEntry& e : m_entries)
    if (e.section == section && e.key == key) return e.text;
  return fallback;
}

QString LanguageTable::ById(const QString& section, int id) const {
  for (const LanguageEntry& e : m_entries)
    if (e.section == section && e.id == id) return e.text;
  return QString();
}

QString LanguageTable::MenuText(const QString& key) const {
  return m_menu.value(key);
}

QString FindLanguageFile(int languageId) {
  const QString name = QStringLiteral("Language/%1.txt").arg(languageId);
  const QString program = QCoreApplication::applicationDirPath();
  const QString beside = program + u'/' + name;
  if (QFileInfo(beside).isFile()) return beside;
  QDir dir(program);
  for (int up = 0; up < 4; ++up) {
    const QString candidate = dir.filePath(QStringLiteral("share/pivarel/") + name);
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
    if (!dir.cdUp()) break;
  }
  return QString();
}

}  // namespace app
