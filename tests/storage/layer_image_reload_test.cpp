#include "storage/layer_image_reload.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "core/primitive_table.h"
#include "core/undo_ring.h"

namespace {

void SavePicture(const QString& path, int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(qRgba(10, 20, 30, 255));
  ASSERT_TRUE(img.save(path, "PNG"));
}

TEST(LayerImageReload, ResolvesWorkingFolderAndDocumentRelativePictures) {
  QTemporaryDir dir;
  const storage::Folders folders = storage::FoldersUnder(dir.filePath("settings"));
  ASSERT_TRUE(storage::CreateFolders(folders));
  SavePicture(folders.work + "/kept.png", 4, 2);
  QDir(dir.path()).mkdir("pics");
  SavePicture(dir.filePath("pics/near.png"), 3, 5);

  core::Document doc;
  doc.NewDesign();
  doc.filePath = dir.filePath("design.pvrl");
  storage::InstallLayerImageReload(doc, folders);
  core::Layer& layer = *doc.layers[0];
  layer.Primitive = core::kPrimImage;

  const struct {
    QString primFile;
    bool loaded;
    int w, h;
  } cases[] = {
      {"(kept.png)", true, 4, 2},
      {"pics/near.png", true, 3, 5},
      {"pics\\near.png", true, 3, 5},
      {"(missing.png)", false, 3, 5},  // a failed load leaves the previous picture
      {"", false, 3, 5},
  };
  for (const auto& c : cases) {
    layer.PrimFile = c.primFile;
    EXPECT_EQ(doc.reloadLayerImage(doc, layer), c.loaded) << c.primFile.toStdString();
    EXPECT_EQ(layer.ImageSurface.width, c.w) << c.primFile.toStdString();
    EXPECT_EQ(layer.ImageSurface.height, c.h) << c.primFile.toStdString();
  }
}

TEST(LayerImageReload, UndoBringsThePictureBack) {
  QTemporaryDir dir;
  const storage::Folders folders = storage::FoldersUnder(dir.filePath("settings"));
  ASSERT_TRUE(storage::CreateFolders(folders));
  SavePicture(folders.work + "/a.png", 6, 4);
  SavePicture(folders.work + "/b.png", 2, 2);

  core::Document doc;
  doc.NewDesign();
  storage::InstallLayerImageReload(doc, folders);
  core::Layer& layer = *doc.layers[0];
  layer.Primitive = core::kPrimImage;
  layer.PrimFile = "(a.png)";
  ASSERT_TRUE(doc.reloadLayerImage(doc, layer));

  doc.Undo().Snapshot(doc);
  layer.PrimFile = "(b.png)";
  ASSERT_TRUE(doc.reloadLayerImage(doc, layer));
  ASSERT_EQ(layer.ImageSurface.width, 2);
  ASSERT_TRUE(doc.Undo().Undo(doc));
  EXPECT_EQ(doc.layers[0]->PrimFile, QString("(a.png)"));
  EXPECT_EQ(doc.layers[0]->ImageSurface.width, 6);
  EXPECT_EQ(doc.layers[0]->ImageSurface.height, 4);
}

}  // namespace
