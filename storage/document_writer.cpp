#include "storage/document_writer.h"
#include "storage/atomic_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

#include "core/document.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "storage/bmp_reader.h"
#include "storage/document_layer_keys.h"
#include "storage/document_paths.h"
#include "storage/document_probe.h"
#include "storage/image_io.h"
#include "storage/regular_file.h"
#include "storage/text_store.h"

namespace storage {

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

QString Key(const char* format, int a) {
  return QString::asprintf(format, a);
}
QString Key(const char* format, int a, int b) {
  return QString::asprintf(format, a, b);
}

void WritePrefs(TextStoreWriter& w, const core::Document& doc) {
  const core::Prefs& p = doc.prefs;
  const core::StyleSet& s = p.styles;
  const int layers = doc.LayerCount();
  const int styles = std::clamp(s.Styles, 1, core::kMaxStyles);
  w.WriteSection(QStringLiteral("Prefs"));
  w.WriteInt(QStringLiteral("Version"), kDocumentVersion);
  w.WriteInt(QStringLiteral("Layers"), layers);
  w.WriteInt(QStringLiteral("CurrentLayer"), doc.currentLayer);
  w.WriteInt(QStringLiteral("Styles"), styles);
  w.WriteInt(QStringLiteral("CurrentStyle"), s.Current());
  for (int st = 0; st < styles; ++st) {
    w.WriteText(Key("Style%d", st + 1), s.names[st]);
    for (int j = 0; j < layers; ++j) w.WriteInt(Key("Visible%d_%d", st + 1, j), s.visibility[st][j]);
    w.WriteInt(Key("OutputSizeX%d", st + 1), s.OutputSizeX[st]);
    w.WriteInt(Key("OutputSizeY%d", st + 1), s.OutputSizeY[st]);
  }
  w.WriteInt(QStringLiteral("RenderFrames"), p.RenderFrames);
  w.WriteInt(QStringLiteral("PreviewFrames"), p.PreviewFrames);
  w.WriteInt(QStringLiteral("OutputSizeX"), s.OutputSizeX[0]);
  w.WriteInt(QStringLiteral("OutputSizeY"), s.OutputSizeY[0]);
  w.WriteInt(QStringLiteral("OverSampling"), p.OverSampling);
  w.WriteInt(QStringLiteral("AlignHorizontal"), p.AlignHorizontal);
  w.WriteInt(QStringLiteral("ImageType"), p.ImageType);
  w.WriteInt(QStringLiteral("AnimDuration"), p.AnimDuration);
  w.WriteInt(QStringLiteral("AnimLoop"), p.AnimLoop);
  w.WriteInt(QStringLiteral("AnimBiDir"), p.AnimBiDir);
  w.WriteInt(QStringLiteral("UseBgBitmap"), p.UseBgBitmap);
  w.WriteInt(QStringLiteral("BgOffsetX"), p.BgOffsetX);
  w.WriteInt(QStringLiteral("BgOffsetY"), p.BgOffsetY);
  w.WriteText(QStringLiteral("BgFile"), p.BgFile);
  w.WriteInt(QStringLiteral("BkColorR"), p.BkColorR);
  w.WriteInt(QStringLiteral("BkColorG"), p.BkColorG);
  w.WriteInt(QStringLiteral("BkColorB"), p.BkColorB);
  w.WriteInt(QStringLiteral("TestPos"), doc.TestPos);
  for (int c = 1; c < core::kCurveCount; ++c) {
    const core::AnimCurve& curve = doc.curves[c];
    w.WriteInt(Key("Curve%dL0", c), curve.L[0]);
    for (int k = 1; k <= 4; ++k) {
      w.WriteInt(Key("Curve%dT%d", c, k), curve.T[k]);
      w.WriteInt(Key("Curve%dL%d", c, k), curve.L[k]);
    }
    w.WriteInt(Key("Curve%dL5", c), curve.L[5]);
    w.WriteInt(Key("Curve%dStepReso", c), curve.StepReso);
  }
}

// The file a layer's texture is embedded from, or empty.
QString TextureSource(const core::Document& doc, const core::Layer& layer) {
  if (layer.TextureIndex >= 0) {
    if (doc.textures && layer.TextureIndex < int(doc.textures->size()) &&
        (*doc.textures)[layer.TextureIndex]) {
      return (*doc.textures)[layer.TextureIndex]->Path;
    }
    return QString();
  }
  return layer.TextureIndex == -1 && layer.EmbeddedTexture ? layer.EmbeddedTexture->Path : QString();
}

// The files an Image layer's picture may be embedded from, best first: the file the shown
// picture was loaded from while PrimFile still names it; "(name)" in the working folder;
// otherwise the path as the reader resolves it (beside the document) and, for a relative
// path, the program's folder, where older designs may have kept their pictures.
QStringList PictureSources(const core::Document& doc, const core::Layer& layer, const Folders& folders) {
  QStringList sources;
  if (layer.PrimFile.isEmpty()) return sources;
  if (!layer.ImageSurface.Empty() && !layer.ImageSurfaceFile.isEmpty() &&
      layer.ImageSurfacePrimFile == layer.PrimFile) {
    sources << layer.ImageSurfaceFile;
  }
  QString path = layer.PrimFile;
  path.replace(u'\\', u'/');
  const bool relative = !IsParenthesised(path) && !QDir::isAbsolutePath(path) &&
                        !(path.size() >= 3 && path[1] == u':' && path[2] == u'/');
  if (!doc.filePath.isEmpty() || !relative) {
    const QString resolved = ResolvePicturePath(layer.PrimFile, doc.filePath, folders.work);
    if (!resolved.isEmpty()) sources << resolved;
  }
  if (relative) sources << QCoreApplication::applicationDirPath() + u'/' + path;
  sources.removeDuplicates();
  return sources;
}

// The bytes of a file a save may embed: a regular file of at most kMaxBlobBytes that
// decodes as a picture within the image limits. A document can name any file; only
// pictures travel with it.
std::optional<QByteArray> EmbeddablePicture(const QString& path) {
  QByteArray bytes;
  if (ReadRegularFile(path, kMaxBlobBytes, bytes) != FileStatus::Ok || bytes.isEmpty()) return std::nullopt;
  DecodedImage image;
  if (ReadBmp32(bytes, image) == Bmp32Status::Decoded || DecodeImageData(bytes, image)) return bytes;
  return std::nullopt;
}

void WriteLayer(TextStoreWriter& w, core::Document& doc, core::Layer& layer, int index0,
                const Folders& folders, QString& notEmbedded) {
  w.WriteSection(Key("Layer%d", index0 + 1));
  for (const LayerKey& k : LayerKeys()) {
    const QString key = QString::fromLatin1(k.key);
    switch (k.kind) {
      case LayerKeyKind::Int:
        w.WriteInt(key, *k.intField(layer));
        break;
      case LayerKeyKind::Float:
        w.WriteFloat(key, *k.floatField(layer));
        break;
      case LayerKeyKind::Text:
        w.WriteText(key, *k.textField(layer));
        break;
      case LayerKeyKind::Visible:
        w.WriteInt(key, doc.Visible(index0));
        break;
      case LayerKeyKind::Primitive:
        w.WriteText(key, core::PrimitiveName(layer.Primitive));
        break;
      case LayerKeyKind::TextureFile:
        w.WriteText(key, StoredTextureName(doc, layer));
        break;
      case LayerKeyKind::File:
        w.WriteText(key, StoredPrimFile(layer));
        break;
      case LayerKeyKind::Enable:
        w.WriteInt(key, layer.Enable);
        break;
    }
  }
  if (layer.PrimTexture != 0) {
    const QString source = TextureSource(doc, layer);
    if (!source.isEmpty()) {
      if (const auto bytes = EmbeddablePicture(source)) {
        w.WriteBlob(QStringLiteral("TexBmp"), *bytes);
      } else {
        notEmbedded += QStringLiteral("Texture [%1] Not Embedded\n").arg(StoredTextureName(doc, layer));
      }
    }
  }
  if (layer.Primitive == core::kPrimImage) {
    const QStringList sources = PictureSources(doc, layer, folders);
    bool embedded = false;
    for (const QString& source : sources) {
      if (const auto bytes = EmbeddablePicture(source)) {
        w.WriteBlob(QStringLiteral("ImgBmp"), *bytes);
        embedded = true;
        break;
      }
    }
    if (!embedded && !sources.isEmpty())
      notEmbedded += QStringLiteral("Picture [%1] Not Embedded\n").arg(layer.PrimFile);
  }
}

// A transparent picture of the style's size, for when no preview can be rendered.
QByteArray BlankPng(int width, int height) {
  constexpr int kMaxSide = 4096;
  QImage image(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide), QImage::Format_ARGB32);
  if (image.isNull()) image = QImage(1, 1, QImage::Format_ARGB32);
  image.fill(0);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QByteArray PreviewFor(core::Document& doc, int style, PreviewSource* previews) {
  QByteArray png;
  if (previews) png = previews->PreviewPng(doc, style);
  if (png.size() < kPngSignature.size() || !png.startsWith(kPngSignature)) {
    png = BlankPng(doc.prefs.styles.OutputSizeX[style], doc.prefs.styles.OutputSizeY[style]);
  }
  return png;
}

void ReportWriteError(core::Document& doc) {
  doc.GetPrompt().Message(QStringLiteral("File Open Error"));
}

}  // namespace

QString StoredTextureName(const core::Document& doc, const core::Layer& layer) {
  if (layer.TextureIndex >= 0) {
    if (doc.textures && layer.TextureIndex < int(doc.textures->size()) &&
        (*doc.textures)[layer.TextureIndex]) {
      return (*doc.textures)[layer.TextureIndex]->Name;
    }
    return QString();
  }
  return layer.TextureIndex == -1 && layer.EmbeddedTexture ? layer.EmbeddedTexture->Name : QString();
}

QString StoredPrimFile(const core::Layer& layer) {
  if (layer.Primitive != core::kPrimImage) return QString();
  if (IsParenthesised(layer.PrimFile)) return layer.PrimFile;
  // The name the reader gives the embedded picture's file, so that reading it back keeps it.
  const QString name = FileNamePart(layer.PrimFile);
  return u'(' + (name.isEmpty() ? name : SafeBaseName(name, QStringLiteral("picture"))) + u')';
}

QByteArray DocumentText(core::Document& doc, const Folders& folders, QString* notEmbedded) {
  QString missing;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  TextStoreWriter w(&doc.GetPrompt());
  w.OpenDevice(&buffer);
  w.WriteSection(QStringLiteral("Pal"));
  for (int i = 0; i < core::kPaletteSize; ++i) w.WriteInt(Key("Pal%d", i), doc.palette.Col[i]);
  WritePrefs(w, doc);
  for (int i = 0; i < doc.LayerCount(); ++i) WriteLayer(w, doc, *doc.layers[i], i, folders, missing);
  w.WriteSection(QStringLiteral("End"));
  w.Close();
  if (notEmbedded) *notEmbedded = missing;
  return bytes;
}

std::optional<QByteArray> DocumentFileBytes(core::Document& doc, const Folders& folders,
                                            PreviewSource* previews, QString* notEmbedded) {
  const QByteArray text = DocumentText(doc, folders, notEmbedded);

  // One preview per style, each with its style current, in view mode Render, rendered
  // from a copy so that the editor's view, style and dirty marks stay as they are.
  QByteArray pictures;
  {
    std::unique_ptr<core::Document> copy;
    try {
      std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
      copy = core::CloneDocument(doc);
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
    copy->prompt = doc.prompt;
    core::StyleSet& styles = copy->prefs.styles;
    const int count = std::clamp(styles.Styles, 1, core::kMaxStyles);
    copy->viewMode = core::kViewRender;
    for (int s = 0; s < count; ++s) {
      styles.CurrentStyle = s;
      copy->RecomputeDerivedSizes();
      copy->ComputeAllEnable();
      copy->MarkAllDirty();
      pictures += PreviewFor(*copy, s, previews);
    }
  }

  const uint32_t s = uint32_t(pictures.size());
  QByteArray file = pictures;
  file[0] = 'P';
  file[1] = 'V';
  for (int i = 0; i < 4; ++i) file[2 + i] = char(s >> (8 * i));
  file += text;
  file += '\0';
  return file;
}

SaveResult SaveDocument(core::Document& doc, const QString& path, const Folders& folders,
                        PreviewSource* previews, QString* failure) {
  if (!path.endsWith(QStringLiteral(".pvrl"), Qt::CaseInsensitive) &&
      !doc.GetPrompt().Question(QStringLiteral("Not .pvrl file. Are you sure?"))) {
    return SaveResult::Cancelled;
  }
  // Refused before the previews are rendered: a device or a folder under the name stays.
  if (CheckOutputTarget(path) != FileStatus::Ok) {
    doc.GetPrompt().Message(NotRegularFileMessage(path));
    if (failure) *failure = FileStatusText(FileStatus::NotRegular);
    return SaveResult::Failed;
  }
  doc.filePath = path;
  QString notEmbedded;
  const std::optional<QByteArray> file = DocumentFileBytes(doc, folders, previews, &notEmbedded);
  if (!file) {
    ReportWriteError(doc);
    if (failure) *failure = QStringLiteral("out of memory");
    return SaveResult::Failed;
  }
  QString reason;
  if (!WriteFileAtomically(path, *file, &reason)) {
    ReportWriteError(doc);
    if (failure) *failure = reason;
    return SaveResult::Failed;
  }
  doc.SetModified(false);
  if (!notEmbedded.isEmpty()) doc.GetPrompt().Message(notEmbedded);
  return SaveResult::Saved;
}

}  // namespace storage
