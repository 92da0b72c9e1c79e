#include "storage/document_reader.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <optional>
#include <vector>

#include "core/document.h"
#include "core/edit_guard.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "core/undo_ring.h"
#include "storage/document_layer_keys.h"
#include "storage/document_paths.h"
#include "storage/document_probe.h"
#include "storage/extracted_names.h"
#include "storage/font_list.h"
#include "storage/image_io.h"
#include "storage/layer_image.h"
#include "storage/path_status.h"
#include "storage/text_store.h"

namespace storage {

namespace {

constexpr int kPrimitiveNameCapacity = 32;
constexpr int kTextureNameCapacity = 128;
constexpr int kLayersWhenMissing = 10;
constexpr int kLayersWhenNotFound = 3;

QString Key(const char* format, int a) {
  return QString::asprintf(format, a);
}
QString Key(const char* format, int a, int b) {
  return QString::asprintf(format, a, b);
}

// The defaults a layer section is read with: a new layer's, except for a few keys
// whose absence in older files means something else.
core::LayerParams ReadDefaults() {
  core::LayerParams p;
  p.PrimWidth = 5;
  p.PrimLightDir = 100;
  p.Transparent = 0;
  p.ShadowGradate = 0.0f;
  p.PrimText.clear();
  return p;
}

int PrimitiveFrom(const QString& name, int32_t code) {
  int index = core::PrimitiveByName(name);
  if (index < 0) index = core::PrimitiveByLegacyCode(code);
  if (index < 0) index = code >= 0 && code < core::kPrimitiveCount ? code : core::kPrimNone;
  return index;
}

// A picture the document names that is a FIFO, a device, a folder or too large is refused
// as if it were missing, and the user is told why.
void ReportRefusedPicture(core::Document& doc, const QString& file, FileStatus status) {
  if (status != FileStatus::NotRegular && status != FileStatus::TooLarge) return;
  doc.GetPrompt().Message(QStringLiteral("Picture [%1] Not Found (%2).").arg(file, FileStatusText(status)));
}

void LoadPicture(core::Document& doc, core::Layer& layer, const QString& file) {
  FileStatus status = FileStatus::Ok;
  if (!LoadLayerImage(layer, file, &status)) ReportRefusedPicture(doc, file, status);
}

// Image layers, first step: the embedded picture goes into the working folder, and PrimFile
// names it there. Returns the file, or empty without an embedded picture.
QString ExtractPicture(const QString& path, const QString& section, core::Layer& layer,
                       const Folders& folders, ExtractedNames& names) {
  QString safe = IsParenthesised(layer.PrimFile) ? WorkingPictureName(layer.PrimFile)
                                                 : SafeBaseName(layer.PrimFile, QStringLiteral("picture"));
  if (safe.isEmpty()) safe = QStringLiteral("picture");
  const std::optional<QByteArray> bytes = ReadBlobBytes(path, section, QStringLiteral("ImgBmp"));
  if (!bytes || !QDir().mkpath(folders.work)) return QString();
  const QString name = names.Claim(safe, *bytes, kSafeNameChars);
  const QString embedded = folders.work + u'/' + name;
  if (!WriteBlobFile(embedded, *bytes)) return QString();
  layer.PrimFile = core::CutToCapacity(u'(' + name + u')', core::kPathCapacity);
  return embedded;
}

// Image layers, second step (once every layer's pictures are extracted, so that a "(name)"
// finds the picture of a later layer as well): the picture is loaded.
void LoadLayerPicture(core::Document& doc, const QString& path, const QString& embedded, core::Layer& layer,
                      const Folders& folders) {
  if (!embedded.isEmpty()) {
    LoadPicture(doc, layer, embedded);
    return;
  }
  if (layer.PrimFile.isEmpty()) return;
  const QString resolved = ResolvePicturePath(layer.PrimFile, path, folders.work);
  if (resolved.isEmpty()) return;  // "()" names no picture
  if (QFileInfo::exists(resolved)) {
    LoadPicture(doc, layer, resolved);
    return;
  }
  // Moved together with the document: look beside it. PrimFile names that file only when
  // it is there; otherwise it keeps what the document says, so a save writes it unchanged.
  const QString name =
      IsParenthesised(layer.PrimFile) ? WorkingPictureName(layer.PrimFile) : FileNamePart(layer.PrimFile);
  const QString beside = QFileInfo(path).absolutePath() + u'/' + name;
  if (name.isEmpty() || beside.size() >= core::kPathCapacity || !QFileInfo::exists(beside)) return;
  layer.PrimFile = beside;
  LoadPicture(doc, layer, beside);
}

void ReadTexture(const QString& path, const QString& section, const QString& name, core::Layer& layer,
                 const Folders& folders, ExtractedNames& names) {
  const std::optional<QByteArray> bytes = ReadBlobBytes(path, section, QStringLiteral("TexBmp"));
  if (!bytes || !QDir().mkpath(folders.workTexture)) return;
  // The name is stored again on save, where it is read back with the texture name's capacity.
  const QString safe =
      names.Claim(SafeBaseName(name, QStringLiteral("texture")), *bytes, kTextureNameCapacity - 1);
  const QString file = folders.workTexture + u'/' + safe + QStringLiteral(".bmp");
  if (!WriteBlobFile(file, *bytes)) return;
  auto entry = std::make_shared<core::TextureEntry>();
  entry->Path = file;
  entry->Name = safe;
  entry->Extension = QStringLiteral(".bmp");
  layer.EmbeddedTexture = std::move(entry);
}

// A texture named without its blob keeps its name (so that the next save names it again),
// with an empty height map: it renders as no texture, as a missing file does.
void KeepTextureName(const QString& name, core::Layer& layer) {
  auto entry = std::make_shared<core::TextureEntry>();
  entry->Name = SafeBaseName(name, QStringLiteral("texture"));
  entry->Extension = QStringLiteral(".bmp");
  entry->Loaded = true;
  layer.EmbeddedTexture = std::move(entry);
}

}  // namespace

void LoadBackground(core::Document& doc) {
  doc.BgBitmap.Release();
  if (doc.prefs.BgFile.isEmpty()) return;
  QString path = doc.prefs.BgFile;
  path.replace(u'\\', u'/');
  DecodedImage image;
  FileStatus status = FileStatus::Ok;
  if (DecodeImageFile(path, image, nullptr, &status)) {
    doc.BgBitmap = std::move(image.bitmap);
  } else {
    ReportRefusedPicture(doc, path, status);
  }
}

PrefsReadResult ReadDocumentPrefs(core::Document& doc, const QString& path) {
  PrefsReadResult result;
  TextStoreReader r;
  if (!r.Open(path)) {
    doc.GetPrompt().Message(CannotOpenMessage(path));
    result.layerCount = kLayersWhenNotFound;
    return result;
  }
  result.opened = true;

  if (r.FindSection(QStringLiteral("Pal"))) {
    for (int i = 0; i < core::kPaletteSize; ++i)
      doc.palette.Col[i] = r.ReadInt(Key("Pal%d", i), doc.palette.Col[i]);
  }

  r.FindSection(QStringLiteral("Prefs"));
  core::Prefs& p = doc.prefs;
  core::StyleSet& s = p.styles;
  const int bound = std::clamp(r.ReadInt(QStringLiteral("Layers"), 1), 0, core::kMaxLayers);
  s.Styles = std::clamp(r.ReadInt(QStringLiteral("Styles"), 1), 1, core::kMaxStyles);
  s.CurrentStyle = std::clamp(r.ReadInt(QStringLiteral("CurrentStyle"), 0), 0, s.Styles - 1);
  for (int st = 0; st < s.Styles; ++st) {
    s.names[st] = r.ReadText(Key("Style%d", st + 1), QString(), core::kStyleNameCapacity);
    for (int j = 0; j < bound; ++j) s.visibility[st][j] = r.ReadInt(Key("Visible%d_%d", st + 1, j), 1);
    s.OutputSizeX[st] = r.ReadInt(Key("OutputSizeX%d", st + 1), 32);
    s.OutputSizeY[st] = r.ReadInt(Key("OutputSizeY%d", st + 1), 32);
  }

  p.PreviewFrames = r.ReadInt(QStringLiteral("NumOfImage"), -1);
  if (p.PreviewFrames > 0) {
    p.RenderFrames = p.PreviewFrames;
  } else {
    p.RenderFrames = r.ReadInt(QStringLiteral("RenderFrames"), 31);
    p.PreviewFrames = r.ReadInt(QStringLiteral("PreviewFrames"), 5);
  }
  s.OutputSizeX[0] = r.ReadInt(QStringLiteral("OutputSizeX"), s.OutputSizeX[0]);
  s.OutputSizeY[0] = r.ReadInt(QStringLiteral("OutputSizeY"), s.OutputSizeY[0]);
  p.OverSampling = r.ReadInt(QStringLiteral("OverSampling"), 0);
  p.AlignHorizontal = r.ReadInt(QStringLiteral("AlignHorizontal"), 0);
  doc.RecomputeDerivedSizes();

  p.ImageType = r.ReadInt(QStringLiteral("ImageType"), 0);
  p.AnimDuration = r.ReadInt(QStringLiteral("AnimDuration"), 100);
  p.AnimLoop = r.ReadInt(QStringLiteral("AnimLoop"), 0);
  p.AnimBiDir = r.ReadInt(QStringLiteral("AnimBiDir"), 0);
  p.UseBgBitmap = r.ReadInt(QStringLiteral("UseBgBitmap"), 0);
  p.BgOffsetX = r.ReadInt(QStringLiteral("BgOffsetX"), 0);
  p.BgOffsetY = r.ReadInt(QStringLiteral("BgOffsetY"), 0);
  p.BgFile = r.ReadText(QStringLiteral("BgFile"), QString(), core::kPathCapacity);
  LoadBackground(doc);

  p.BkColorR = r.ReadInt(QStringLiteral("BkColorR"), 255);
  p.BkColorG = r.ReadInt(QStringLiteral("BkColorG"), 255);
  p.BkColorB = r.ReadInt(QStringLiteral("BkColorB"), 255);
  // The test slider holds 0..10000.
  doc.TestPos = std::clamp(r.ReadInt(QStringLiteral("TestPos"), 0), 0, core::kTestPosRange);

  for (int c = 1; c < core::kCurveCount; ++c) {
    core::AnimCurve& curve = doc.curves[c];
    curve.L[0] = r.ReadInt(Key("Curve%dL0", c), 0);
    for (int k = 1; k <= 4; ++k) {
      curve.T[k] = r.ReadInt(Key("Curve%dT%d", c, k), -1);
      curve.L[k] = r.ReadInt(Key("Curve%dL%d", c, k), -1);
    }
    curve.L[5] = r.ReadInt(Key("Curve%dL5", c), 100);
    curve.StepReso = r.ReadInt(Key("Curve%dStepReso", c), 0);
    curve.T[0] = 0;
    curve.T[5] = 100;
  }

  result.layerCount = r.ReadInt(QStringLiteral("Layers"), -1);
  result.currentLayer = r.ReadInt(QStringLiteral("CurrentLayer"), 1);
  doc.Post(core::Change::Of(core::ChangeKind::kPrefs));
  return result;
}

namespace {

int32_t ReadVersion(TextStoreReader& r) {
  r.FindSection(QStringLiteral("Prefs"));
  return r.ReadInt(QStringLiteral("Version"), 0);
}

// What one open keeps from layer to layer: the names embedded files were extracted to, and
// the layers whose reading ends once all of them are read (pictures, Enable).
struct OpenState {
  struct Pending {
    core::Layer* layer;
    QString embedded;  // the extracted picture, if any
  };
  ExtractedNames pictures;
  ExtractedNames textures;
  std::vector<Pending> pending;
};

// The end of reading every layer: pictures are loaded, Enable is recomputed, the refresh
// hold is lowered and the layer is marked for rendering.
void FinishLayers(core::Document& doc, const QString& path, const Folders& folders, OpenState& state) {
  for (const OpenState::Pending& p : state.pending) {
    core::Layer& layer = *p.layer;
    if (layer.Primitive == core::kPrimImage) LoadLayerPicture(doc, path, p.embedded, layer, folders);
    doc.ComputeEnable(layer);
    --layer.RefreshHold;
    layer.Dirty = 1;
  }
  state.pending.clear();
}

void ReadLayerWith(TextStoreReader& file, int32_t version, core::Document& doc, const QString& path,
                   int number, core::Layer& layer, const Folders& folders, OpenState& state) {
  const int index0 = number - 1;
  const QString section = Key("Layer%d", number);
  // A missing layer section reads as defaults rather than as keys of another section.
  TextStoreReader none;
  const bool has_section = file.FindSection(section);
  TextStoreReader& r = has_section ? file : none;
  ++layer.RefreshHold;

  core::LayerParams& p = layer.Params();
  p = ReadDefaults();
  const QString primitive_name =
      r.ReadText(QStringLiteral("Primitive"), QStringLiteral("None"), kPrimitiveNameCapacity);
  p.Primitive = PrimitiveFrom(primitive_name, r.ReadInt(QStringLiteral("Primitive"), 0));
  if (version < 1460 && index0 >= 0 && index0 < core::kMaxLayers) {
    doc.Visible(index0) = r.ReadInt(QStringLiteral("Visible"), 1);
  }

  core::LayerParams defaults = p;
  for (const LayerKey& k : LayerKeys()) {
    if (k.readByHand) continue;
    const QString key = QString::fromLatin1(k.key);
    core::LayerParams& d = defaults;
    switch (k.kind) {
      case LayerKeyKind::Int:
        *k.intField(p) = r.ReadInt(key, *k.intField(d));
        break;
      case LayerKeyKind::Float:
        *k.floatField(p) = r.ReadFloat(key, *k.floatField(d));
        break;
      case LayerKeyKind::Text:
        *k.textField(p) = core::CutToCapacity(r.ReadText(key, *k.textField(d), k.capacity), k.capacity);
        break;
      default:
        break;
    }
  }

  // Texture: older files named it through PrimHairLine or PrimTextureType.
  QString texture_name;
  const int32_t hairline = r.ReadInt(QStringLiteral("PrimHairLine"), -1);
  if (hairline >= 0) {
    p.PrimTexture = hairline;
    texture_name = QStringLiteral("Hairline");
  } else {
    p.PrimTexture = r.ReadInt(QStringLiteral("PrimTexture"), 0);
    const int32_t type = r.ReadInt(QStringLiteral("PrimTextureType"), -1);
    if (type == 0) {
      texture_name = QStringLiteral("Hairline");
    } else if (type == 1) {
      texture_name = QStringLiteral("Sand");
    } else {
      texture_name = r.ReadText(QStringLiteral("PrimTextureFile"), QString(), kTextureNameCapacity);
    }
  }
  if (version >= 1170) {
    p.TextureIndex = -1;  // the texture travels in the TexBmp blob
  } else {
    p.TextureIndex = 0;
    if (!texture_name.isEmpty()) {
      int found = -1;
      if (doc.textures) {
        for (size_t i = 0; i < doc.textures->size(); ++i) {
          const auto& entry = (*doc.textures)[i];
          if (entry && entry->Name.compare(texture_name, Qt::CaseInsensitive) == 0) {
            found = int(i);
            break;
          }
        }
      }
      if (found >= 0) {
        p.TextureIndex = found;
      } else {
        doc.GetPrompt().Message(QStringLiteral("Texture [%1] Not Found.").arg(texture_name));
      }
    }
  }

  if (version < 1130) {
    switch (p.Primitive) {
      case core::kPrimWaveCircle:
      case core::kPrimTriangle:
      case core::kPrimRadiateLine:
      case core::kPrimHLines:
      case core::kPrimVLines:
        p.PrimDiffuse = 0;
        break;
      default:
        break;
    }
  }
  if (version < 1460 && p.Primitive == core::kPrimMetalCircle) p.PrimSpecWidth = 50;

  p.PrimFile = r.ReadText(QStringLiteral("PrimFile"), QString(), core::kPathCapacity);
  if (p.PrimFile.isEmpty()) p.PrimFile = r.ReadText(QStringLiteral("File"), QString(), core::kPathCapacity);

  // Older frame texts kept their number range in PrimMin/PrimMax.
  if (p.PrimText.contains(u'%')) {
    const int32_t lo = r.ReadInt(QStringLiteral("PrimMin"), -1);
    const int32_t hi = r.ReadInt(QStringLiteral("PrimMax"), -1);
    if (lo != -1 || hi != -1) {
      p.PrimText = core::CutToCapacity(QStringLiteral("(%1:%2:%3)").arg(lo).arg(hi).arg(p.PrimText),
                                       core::kPrimTextCapacity);
    }
  }

  p.ZoomY.v1 = r.ReadFloat(QStringLiteral("ZoomY1"), p.Zoom.v1);
  p.ZoomY.v2 = r.ReadFloat(QStringLiteral("ZoomY2"), p.Zoom.v2);
  p.ZoomY.animate = r.ReadInt(QStringLiteral("AnimateZoomY"), p.Zoom.animate);
  p.ZoomY.curve = r.ReadInt(QStringLiteral("ZoomYCurve"), p.Zoom.curve);

  // Older files stored integer offsets, applied before or after the rotation.
  const int32_t before_rot = r.ReadInt(QStringLiteral("BeforeRot"), 1);
  float ox1 = float(r.ReadInt(QStringLiteral("OffsetX1"), 0));
  float ox2 = float(r.ReadInt(QStringLiteral("OffsetX2"), 0));
  float oy1 = float(r.ReadInt(QStringLiteral("OffsetY1"), 0));
  float oy2 = float(r.ReadInt(QStringLiteral("OffsetY2"), 0));
  const float cx = before_rot == 0 ? ox1 : 0.0f;
  const float cy = before_rot == 0 ? oy1 : 0.0f;
  p.RotCenterX1 = r.ReadFloat(QStringLiteral("RotCenterX1"), cx);
  p.RotCenterY1 = r.ReadFloat(QStringLiteral("RotCenterY1"), cy);
  p.LayerOffsetX.v1 = r.ReadFloat(QStringLiteral("LayerOffsetX1"), ox1);
  p.LayerOffsetX.v2 = r.ReadFloat(QStringLiteral("LayerOffsetX2"), ox2);
  p.LayerOffsetY.v1 = r.ReadFloat(QStringLiteral("LayerOffsetY1"), oy1);
  p.LayerOffsetY.v2 = r.ReadFloat(QStringLiteral("LayerOffsetY2"), oy2);

  // Versions 1110..1150 stored the start and stop of the fourth mask type swapped.
  if (p.MaskType == 4 && version >= 1110 && version <= 1150) {
    p.MaskStart.v1 = r.ReadFloat(QStringLiteral("MaskStop1"), -140.0f);
    p.MaskStart.v2 = r.ReadFloat(QStringLiteral("MaskStop2"), -140.0f);
    p.MaskStop.v1 = r.ReadFloat(QStringLiteral("MaskStart1"), 140.0f);
    p.MaskStop.v2 = r.ReadFloat(QStringLiteral("MaskStart2"), 140.0f);
  } else {
    p.MaskStart.v1 = r.ReadFloat(QStringLiteral("MaskStart1"), -140.0f);
    p.MaskStart.v2 = r.ReadFloat(QStringLiteral("MaskStart2"), -140.0f);
    p.MaskStop.v1 = r.ReadFloat(QStringLiteral("MaskStop1"), 140.0f);
    p.MaskStop.v2 = r.ReadFloat(QStringLiteral("MaskStop2"), 140.0f);
  }
  // Blobs are decoded by a reader of their own; look up first whether they exist.
  const bool has_picture = !r.ReadText(QStringLiteral("ImgBmp0"), QString(), 3).isEmpty();
  const bool has_texture = !r.ReadText(QStringLiteral("TexBmp0"), QString(), 3).isEmpty();
  layer.EmbeddedTexture.reset();
  QString embedded;
  if (layer.Primitive == core::kPrimImage && has_picture)
    embedded = ExtractPicture(path, section, layer, folders, state.pictures);
  if (has_texture) ReadTexture(path, section, texture_name, layer, folders, state.textures);
  if (version >= 1170 && !layer.EmbeddedTexture && !texture_name.isEmpty())
    KeepTextureName(texture_name, layer);
  state.pending.push_back({&layer, embedded});
}

}  // namespace

void ReadDocumentLayer(core::Document& doc, const QString& path, int number, core::Layer& layer,
                       const Folders& folders) {
  TextStoreReader r;
  r.Open(path);
  const int32_t version = ReadVersion(r);
  OpenState state;
  ReadLayerWith(r, version, doc, path, number, layer, folders, state);
  FinishLayers(doc, path, folders, state);
}

OpenResult OpenDocument(core::Document& doc, const QString& path, bool askIfModified, const Folders& folders,
                        const FontCheck& fontInstalled) {
  core::Prompt& prompt = doc.GetPrompt();
  if (askIfModified && doc.modified &&
      !prompt.Question(
          doc.MessageText(QStringLiteral("NotSaved"), QStringLiteral("File Not Saved. Are you sure?")))) {
    return OpenResult::Cancelled;
  }
  if (!path.endsWith(QStringLiteral(".pvrl"), Qt::CaseInsensitive) &&
      !prompt.Question(QStringLiteral("Not .pvrl file. Are you sure?"))) {
    return OpenResult::Cancelled;
  }

  // Whether the file is a design is decided before anything changes: a wrong path (a
  // stale recent entry, a plug-in's request, a text file under the extension) must never
  // replace unsaved work, nor give its name to a design that the next save writes into it.
  switch (ProbeDocument(path).kind) {
    case DocumentProbe::kDocument:
      break;
    case DocumentProbe::kDamaged:
      if (!prompt.QuestionDefaultCancel(
              QStringLiteral("%1 is damaged or incomplete. Open what can be read?").arg(path)))
        return OpenResult::Cancelled;
      break;
    case DocumentProbe::kNotADocument:
      prompt.Message(QStringLiteral("%1 is not a Pivarel design.").arg(path));
      return OpenResult::NotADesign;
    case DocumentProbe::kMissing:
    case DocumentProbe::kNotAFile:
    case DocumentProbe::kUnreadable:
      prompt.Message(CannotOpenMessage(path));
      return OpenResult::NotFound;
  }

  QString messages;
  PrefsReadResult prefs;
  {
    core::EditGuard edit(doc);
    doc.filePath = path;
    doc.ClearLayers();
    prefs = ReadDocumentPrefs(doc, path);
    int count = prefs.layerCount;
    if (count < 0) count = kLayersWhenMissing;
    count = std::min(count, core::kMaxLayers);
    // One reader for all layers: its section and key indexes are built once.
    TextStoreReader reader;
    reader.Open(path);
    const int32_t version = ReadVersion(reader);
    OpenState state;
    for (int i = 0; i < count; ++i) {
      core::Layer* layer = doc.AppendLayer(prefs.opened);
      if (!layer) break;
      if (prefs.opened) ReadLayerWith(reader, version, doc, path, i + 1, *layer, folders, state);
    }
    FinishLayers(doc, path, folders, state);
    const FontCheck& installed = fontInstalled ? fontInstalled : FontCheck(FontIsInstalled);
    for (const auto& layer : doc.layers) {
      if (layer->Primitive == core::kPrimText && !installed(layer->PrimFont)) {
        messages += QStringLiteral("Font [%1] Not Found\n").arg(layer->PrimFont);
      }
    }
    const int layer_count = doc.LayerCount();
    doc.currentLayer = prefs.currentLayer >= 1 && prefs.currentLayer <= layer_count
                           ? prefs.currentLayer
                           : (layer_count > 0 ? 1 : 0);
    doc.SetModified(false);
    doc.Undo().Reset();
    edit.Post(core::Change::Of(core::ChangeKind::kStyles));
    edit.Post(core::Change::Of(core::ChangeKind::kCurves));
    edit.Post(core::Change::Of(core::ChangeKind::kLayerArray));
    edit.Post(core::Change::Of(core::ChangeKind::kSelection));
    edit.Post(core::Change::Of(core::ChangeKind::kTitle));
  }
  if (!messages.isEmpty()) prompt.Message(messages);
  return prefs.opened ? OpenResult::Opened : OpenResult::NotFound;
}

}  // namespace storage
