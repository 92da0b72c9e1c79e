#include "storage/folders.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "storage/document_paths.h"

namespace {

TEST(FoldersTest, SettingsRootOverrideAndCreation) {
  QTemporaryDir dir;
  const QString root = dir.filePath("conf");
  qputenv("PIVAREL_SETTINGS_DIR", root.toUtf8());
  const storage::Folders f = storage::DefaultFolders();
  qunsetenv("PIVAREL_SETTINGS_DIR");
  EXPECT_EQ(f.settings, root);
  EXPECT_EQ(f.work, root + "/Temp");
  EXPECT_EQ(f.workTexture, root + "/Temp/Texture");
  EXPECT_EQ(f.SettingsFile(), root + "/Pivarel.ini");
  EXPECT_TRUE(f.data.startsWith(root + "/"));
  ASSERT_TRUE(storage::CreateFolders(f));
  EXPECT_TRUE(QFileInfo(f.workTexture).isDir());
  EXPECT_FALSE(QFileInfo::exists(f.data));  // only a default for dialogs

  const storage::Folders user = storage::DefaultFolders();
  EXPECT_TRUE(user.settings.endsWith("/Ostrel/Pivarel"));
  EXPECT_TRUE(user.data.endsWith("/Pivarel"));
}

TEST(FoldersTest, DocumentPathsSplitOnBothSeparators) {
  const struct {
    const char* value;
    const char* fileName;
    const char* safe;
  } cases[] = {
      {"a/b/c.png", "c.png", "c.png"},
      {"a\\b\\c.png", "c.png", "c.png"},
      {"..", "..", "x"},
      {"dir/..", "..", "x"},
      {"/", "", "x"},
      {"C:\\d\\e.bmp", "e.bmp", "e.bmp"},
      {"plain.png", "plain.png", "plain.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(storage::FileNamePart(c.value), c.fileName);
    EXPECT_EQ(storage::SafeBaseName(c.value, "x"), c.safe);
  }
  EXPECT_EQ(storage::ResolvePicturePath("(p.png)", "/docs/d.pvrl", "/wf"), "/wf/p.png");
  EXPECT_EQ(storage::ResolvePicturePath("C:\\p\\q.png", "/docs/d.pvrl", "/wf"), "C:/p/q.png");
  EXPECT_EQ(storage::ResolvePicturePath("/abs/q.png", "/docs/d.pvrl", "/wf"), "/abs/q.png");
  EXPECT_EQ(storage::ResolvePicturePath("sub\\..\\q.png", "/docs/d.pvrl", "/wf"), "/docs/q.png");
}

}  // namespace
