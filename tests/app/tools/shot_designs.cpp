// shot_designs OUTPUT_FOLDER SOURCE_DIR
// Writes the designs that the editor's screenshot checks open:
//  - all_primitives.pvrl: one layer of each primitive type, named after its type (the
//    Image layer shows one of the shipped textures);
//  - h_slider_test.pvrl: the example slider with a background picture for test mode;
//  - rotated_pointer.pvrl: a grey dial and a pointer turned by 30 degrees, for the frame
//    view's handles (drawn in colours the design does not have).
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <mutex>

#include "core/primitive_table.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "examples/design_kit.h"
#include "export/preview_renderer.h"
#include "render/primitives/glyph_history.h"
#include "render/primitives/texture_list.h"
#include "storage/document_reader.h"
#include "storage/document_writer.h"
#include "storage/folders.h"
#include "storage/layer_image_reload.h"

namespace {

void AllPrimitives(core::Document& doc, const QString& source) {
  designkit::Begin(doc, 64, 64, 5, 5, 0, false);
  for (int t = 0; t < core::kPrimitiveCount; ++t) {
    const QByteArray name = core::PrimitiveName(t).toLatin1();
    core::Layer& l = designkit::Add(doc, name.constData(), t, 200, 120 + 8 * t, 60);
    l.PrimSpecular = 40;
    l.Zoom = {60.0f, 60.0f, 0, 0};
    switch (t) {
      case core::kPrimImage:
        l.PrimFile = QDir(source).filePath(QStringLiteral("data/Texture/Knurl.png"));
        if (doc.reloadLayerImage) doc.reloadLayerImage(doc, l);
        break;
      case core::kPrimText:
        l.PrimText = QStringLiteral("Aa");
        l.PrimFont = QStringLiteral("DejaVu Sans");
        break;
      case core::kPrimShape:
        l.PrimShape =
            QStringLiteral("/150,150,150,150,150,150:360,150,360,150,360,150:255,360,255,360,255,360");
        break;
      default:
        break;
    }
  }
}

void SliderWithBackground(core::Document& doc, const QString& source) {
  core::Prefs& p = doc.prefs;
  p.BgFile = QDir(source).filePath(QStringLiteral("data/Texture/Linen.png"));
  p.UseBgBitmap = 1;
  p.BgOffsetX = 24;
  p.BgOffsetY = 40;
  p.BkColorR = 90;
  p.BkColorG = 110;
  p.BkColorB = 140;
  doc.TestPos = 6000;
}

void RotatedPointer(core::Document& doc) {
  designkit::Begin(doc, 64, 64, 5, 5, 0, false);
  core::Layer& dial = designkit::Add(doc, "Dial", core::kPrimCircleFill, 90, 90, 96);
  dial.Zoom = {80.0f, 80.0f, 0, 0};
  core::Layer& pointer = designkit::Add(doc, "Pointer", core::kPrimLine, 230, 230, 230);
  pointer.PrimWidth = 8;
  pointer.PrimLength = 40;
  pointer.Zoom = {70.0f, 70.0f, 0, 0};
  pointer.Angle = {30.0f, 30.0f, 0, 0};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  render::DrawGlyphsWithoutHistory();
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: shot_designs OUTPUT_FOLDER SOURCE_DIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString source = QString::fromLocal8Bit(argv[2]);
  if (!QDir().mkpath(out)) return 1;
  const storage::Folders folders = storage::FoldersUnder(QDir(out).filePath(QStringLiteral("work")));
  storage::CreateFolders(folders);
  core::StderrPrompt prompt;
  const auto textures =
      std::make_shared<core::TextureList>(render::BuildTextureList(storage::FindBuiltinTextureFolder()));
  int code = 0;
  auto write = [&](const char* file, const std::function<bool(core::Document&)>& build) {
    core::Document doc;
    doc.prompt = &prompt;
    storage::InstallLayerImageReload(doc, folders);
    doc.textures = textures;
    if (!build(doc)) {
      code = 1;
      return;
    }
    {
      std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
      doc.currentLayer = 1;
      doc.RecomputeDerivedSizes();
      doc.MarkAllDirty();
    }
    const QString path = QDir(out).filePath(QString::fromLatin1(file));
    exports::RenderedPreviewSource previews;
    if (storage::SaveDocument(doc, path, folders, &previews) != storage::SaveResult::Saved) {
      std::fprintf(stderr, "shot_designs: cannot write %s\n", path.toUtf8().constData());
      code = 1;
      return;
    }
    std::printf("%s\n", path.toUtf8().constData());
  };
  write("all_primitives.pvrl", [&](core::Document& doc) {
    AllPrimitives(doc, source);
    return true;
  });
  write("h_slider_test.pvrl", [&](core::Document& doc) {
    const QString slider = QDir(source).filePath(QStringLiteral("examples/h_slider.pvrl"));
    if (storage::OpenDocument(doc, slider, false, folders) != storage::OpenResult::Opened) return false;
    SliderWithBackground(doc, source);
    return true;
  });
  write("rotated_pointer.pvrl", [&](core::Document& doc) {
    RotatedPointer(doc);
    return true;
  });
  return code;
}
