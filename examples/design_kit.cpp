#include "examples/design_kit.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <mutex>

#include "core/prompt.h"
#include "core/render_lock.h"
#include "export/preview_renderer.h"
#include "render/primitives/glyph_history.h"
#include "render/primitives/texture_list.h"
#include "storage/document_writer.h"
#include "storage/folders.h"

namespace designkit {

void Begin(core::Document& doc, int w, int h, int renderFrames, int previewFrames, int overSampling,
           bool horizontal) {
  doc.NewDesign();
  doc.ClearLayers();
  core::Prefs& p = doc.prefs;
  p.OutputSizeX() = w;
  p.OutputSizeY() = h;
  p.RenderFrames = renderFrames;
  p.PreviewFrames = previewFrames;
  p.OverSampling = overSampling;
  p.AlignHorizontal = horizontal ? 1 : 0;
}

core::Layer& Add(core::Document& doc, const char* name, int primitive, int r, int g, int b) {
  core::Layer* layer = doc.AppendLayer();
  layer->Name = QString::fromLatin1(name);
  layer->Primitive = primitive;
  layer->ColR = r;
  layer->ColG = g;
  layer->ColB = b;
  return *layer;
}

int TextureIndexOf(const core::Document& doc, const char* name) {
  if (!doc.textures) return -1;
  for (size_t i = 0; i < doc.textures->size(); ++i)
    if ((*doc.textures)[i]->Name == QLatin1String(name)) return static_cast<int>(i);
  return -1;
}

int WriteDesigns(const char* program, int argc, char** argv, const std::vector<Recipe>& recipes,
                 bool builtinTextures) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  render::DrawGlyphsWithoutHistory();
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", program);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "%s: cannot create %s\n", program, argv[1]);
    return 1;
  }
  const storage::Folders folders = storage::FoldersUnder(
      QDir::temp().filePath(QStringLiteral("pivarel-%1").arg(QString::fromLatin1(program))));
  std::shared_ptr<const core::TextureList> textures;
  if (builtinTextures)
    textures = std::make_shared<const core::TextureList>(render::BuildTextureList(folders.builtinTexture));
  core::StderrPrompt prompt;
  int code = 0;
  for (const Recipe& r : recipes) {
    core::Document doc;
    doc.prompt = &prompt;
    doc.textures = textures;
    {
      std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
      r.build(doc);
      doc.currentLayer = 1;
      doc.RecomputeDerivedSizes();
      doc.MarkAllDirty();
    }
    const QString path = QDir(folder).filePath(QString::fromLatin1(r.file));
    exports::RenderedPreviewSource previews;
    if (storage::SaveDocument(doc, path, folders, &previews) != storage::SaveResult::Saved) {
      std::fprintf(stderr, "%s: cannot write %s\n", program, path.toUtf8().constData());
      code = 1;
      continue;
    }
    std::printf("%s\n", path.toUtf8().constData());
  }
  return code;
}

}  // namespace designkit
