#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/editor_settings.h"
#include "app/settings_store.h"
#include "app_test_support.h"

namespace app {
namespace {

const FolderDefaults kDefaults{QStringLiteral("/docs/Pivarel"), QStringLiteral("/pics")};

TEST(EditorSettings, EveryKeyHasItsDefault) {
  const EditorSettings e = DefaultEditorSettings(kDefaults);
  EXPECT_EQ(e.dataFolder, QStringLiteral("/docs/Pivarel"));
  EXPECT_EQ(e.imageFolder, QStringLiteral("/pics"));
  EXPECT_EQ(e.shapeFolder, QStringLiteral("/pics"));
  EXPECT_EQ(e.exportFolder, QStringLiteral("/pics"));
  EXPECT_EQ(e.interpreters[0].extension, QStringLiteral(".py"));
  EXPECT_EQ(e.interpreters[0].command, QStringLiteral("python3"));
  for (int i = 0; i < kInterpreterRows; ++i) {
    EXPECT_FALSE(e.interpreters[i].console);
    if (i > 0) {
      EXPECT_TRUE(e.interpreters[i].extension.isEmpty() && e.interpreters[i].command.isEmpty());
    }
  }
  const WindowLayout& w = e.window;
  EXPECT_EQ(std::vector<int>({w.zoom, w.x, w.y, w.width, w.height, w.sep1, w.sep2, w.openLayout, w.openColors,
                              w.openMask, w.openLighting, w.colorX, w.colorY}),
            std::vector<int>({0, 0, 0, 1000, 745, 150, 800, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(e.recent, QStringList(8, QString()));
}

TEST(EditorSettings, EveryKeyRoundTripsThroughTheFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Pivarel.ini"));
  EditorSettings e = DefaultEditorSettings(kDefaults);
  e.dataFolder = QStringLiteral("/d");
  e.imageFolder = QStringLiteral("/i");
  e.shapeFolder = QStringLiteral("/s");
  e.exportFolder = QStringLiteral("/e");
  for (int i = 0; i < kInterpreterRows; ++i) {
    e.interpreters[i] = {QStringLiteral(".x%1").arg(i), QStringLiteral("/bin/run %1").arg(i), i % 2 == 1};
  }
  WindowLayout w{0, -20, 30, 900, 600, 170, 700, 0, 1, 1, 0, 55, 66};
  w.colorSaved = true;
  w.view = 1;
  w.sep3 = 321;
  w.frameZoom = 3;
  w.shapeSaved = true;
  w.shapeX = -7;
  w.shapeY = 8;
  QStringList recent;
  for (int i = 1; i <= 8; ++i) recent.append(QStringLiteral("/r/%1.pvrl").arg(i));
  SettingsStore store;
  WriteFolderAndPluginKeys(store, e);
  WriteWindowKeys(store, w, WindowState::kNormal);
  WriteRecentKeys(store, recent);
  ASSERT_TRUE(store.Save(file));

  SettingsStore again;
  ASSERT_TRUE(again.Load(file));
  const EditorSettings r = ReadEditorSettings(again, kDefaults);
  EXPECT_EQ(r.dataFolder, e.dataFolder);
  EXPECT_EQ(r.imageFolder, e.imageFolder);
  EXPECT_EQ(r.shapeFolder, e.shapeFolder);
  EXPECT_EQ(r.exportFolder, e.exportFolder);
  for (int i = 0; i < kInterpreterRows; ++i) {
    EXPECT_EQ(r.interpreters[i].extension, e.interpreters[i].extension);
    EXPECT_EQ(r.interpreters[i].command, e.interpreters[i].command);
    EXPECT_EQ(r.interpreters[i].console, e.interpreters[i].console);
  }
  EXPECT_EQ(std::vector<int>({r.window.zoom, r.window.x, r.window.y, r.window.width, r.window.height,
                              r.window.sep1, r.window.sep2, r.window.openLayout, r.window.openColors,
                              r.window.openMask, r.window.openLighting, r.window.colorX, r.window.colorY}),
            std::vector<int>({0, -20, 30, 900, 600, 170, 700, 0, 1, 1, 0, 55, 66}));
  EXPECT_EQ(
      std::vector<int>({r.window.view, r.window.sep3, r.window.frameZoom, r.window.shapeX, r.window.shapeY}),
      std::vector<int>({1, 321, 3, -7, 8}));
  // A tool window never placed has no position: it opens beside the main window.
  EXPECT_TRUE(r.window.colorSaved && r.window.shapeSaved);
  EXPECT_FALSE(r.window.curveSaved);
  EXPECT_EQ(r.recent, recent);
  // Consoles are written as "1" or "0".
  EXPECT_EQ(again.Text(QStringLiteral("Plugins"), QStringLiteral("con1"), {}), QStringLiteral("1"));
  EXPECT_EQ(again.Text(QStringLiteral("Plugins"), QStringLiteral("con0"), {}), QStringLiteral("0"));
}

TEST(EditorSettings, ColourPickerDefaultsToTheWindowCorner) {
  SettingsStore store;
  store.FromText(QStringLiteral("[Window]\nx=40\ny=50\n"));
  const EditorSettings e = ReadEditorSettings(store, kDefaults);
  EXPECT_EQ(e.window.colorX, 40);
  EXPECT_EQ(e.window.colorY, 50);
}

TEST(SettingsStore, KeepsWhatItDoesNotKnowAndMatchesWithoutCase) {
  SettingsStore store;
  store.FromText(
      QStringLiteral("; a comment\n[Other]\nkeep=this\n[window]\nX=12\nExtra=1\n\n[Recent]\n1=/a.pvrl\n"));
  EXPECT_EQ(store.Int(QStringLiteral("Window"), QStringLiteral("x"), 0), 12);
  store.SetInt(QStringLiteral("Window"), QStringLiteral("x"), 7);
  store.SetInt(QStringLiteral("Window"), QStringLiteral("width"), 800);
  store.Set(QStringLiteral("Folder"), QStringLiteral("data"), QStringLiteral("/d\nbroken"));
  EXPECT_EQ(store.ToText(),
            QStringLiteral("; a comment\n[Other]\nkeep=this\n[window]\nX=7\nExtra=1\nwidth=800\n\n"
                           "[Recent]\n1=/a.pvrl\n[Folder]\ndata=/d broken\n"));
}

TEST(SettingsStore, ALinkedSettingsFileStaysLinked) {
  QTemporaryDir dir;
  const QString kept = dir.filePath(QStringLiteral("dotfiles/Pivarel.ini"));
  const QString file = dir.filePath(QStringLiteral("Pivarel.ini"));
  apptest::WriteAll(kept, "[Other]\nkeep=1\n");
  ASSERT_TRUE(QFile::link(kept, file));
  SettingsStore store;
  ASSERT_TRUE(store.Load(file));
  store.SetInt(QStringLiteral("Window"), QStringLiteral("x"), 7);
  ASSERT_TRUE(store.Save(file));
  EXPECT_EQ(QFileInfo(file).symLinkTarget(), kept);
  EXPECT_EQ(apptest::ReadAll(kept), "[Other]\nkeep=1\n[Window]\nx=7\n");
}

TEST(SettingsStore, DamagedFilesReadAsDefaults) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Pivarel.ini"));
  const QByteArray damaged[] = {
      QByteArray("[Window]\nwidth=12\0\0garbage", 23),  // a NUL byte
      QByteArray("[Window]\nwidth=12\n\xff\xfe\x80"),   // not UTF-8
  };
  for (const QByteArray& bytes : damaged) {
    apptest::WriteAll(file, bytes);
    SettingsStore store;
    EXPECT_FALSE(store.Load(file));
    EXPECT_EQ(ReadEditorSettings(store, kDefaults).window.width, 1000);
  }
  // Values that are not numbers keep the default; a missing file is no error for the caller.
  SettingsStore store;
  store.FromText(QStringLiteral("[Window]\nwidth=wide\nheight= -40px\n"));
  EXPECT_EQ(store.Int(QStringLiteral("Window"), QStringLiteral("width"), 1000), 1000);
  EXPECT_EQ(store.Int(QStringLiteral("Window"), QStringLiteral("height"), 745), -40);
  EXPECT_FALSE(store.Load(dir.filePath(QStringLiteral("missing.ini"))));
}

TEST(EditorSettings, WindowKeysByState) {
  WindowLayout w{1, 5, 6, 700, 500, 100, 600, 1, 0, 0, 1, 9, 8};
  w.colorSaved = true;
  const QString before = QStringLiteral("[Window]\nx=1\ny=2\nwidth=3\nheight=4\n");
  struct Case {
    WindowState state;
    const char* expected;
  } cases[] = {
      {WindowState::kNormal,
       "[Window]\nx=5\ny=6\nwidth=700\nheight=500\nZoom=0\nSep1=100\nSep2=600\nOpenLayout=1\nOpenColors=0\n"
       "OpenMask=0\nOpenLighting=1\nColorX=9\nColorY=8\nView=2\nSep3=0\nFrameZoom=0\n"},
      {WindowState::kMaximised,
       "[Window]\nx=1\ny=2\nwidth=3\nheight=4\nZoom=1\nSep1=100\nSep2=600\nOpenLayout=1\nOpenColors=0\n"
       "OpenMask=0\nOpenLighting=1\nColorX=9\nColorY=8\nView=2\nSep3=0\nFrameZoom=0\n"},
      {WindowState::kMinimised, "[Window]\nx=1\ny=2\nwidth=3\nheight=4\n"},
  };
  for (const Case& c : cases) {
    SettingsStore store;
    store.FromText(before);
    WriteWindowKeys(store, w, c.state);
    EXPECT_EQ(store.ToText().toStdString(), c.expected);
  }
}

}  // namespace
}  // namespace app
