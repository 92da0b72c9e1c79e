// cmake --install puts every desktop file in place and runs the desktop's cache tools;
// the uninstall target takes away exactly that and the folders it made.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include "desktop/desktop_test_support.h"

using namespace desktoptest;

namespace {

// Files the install must put under its prefix.
const QStringList kInstalled = {
    "bin/pivarel-render",
    "bin/pivarel-thumbnailer",
    "share/applications/org.ostrel.Pivarel.desktop",
    "share/metainfo/org.ostrel.Pivarel.metainfo.xml",
    "share/icons/hicolor/16x16/apps/org.ostrel.Pivarel.png",
    "share/icons/hicolor/512x512/apps/org.ostrel.Pivarel.png",
    "share/icons/hicolor/48x48/mimetypes/application-x-pivarel.png",
    "share/mime/packages/pivarel.xml",
    "share/thumbnailers/pivarel.thumbnailer",
    "share/pivarel/help/index.html",
    "share/pivarel/help/images/prim_sphere.png",
    "share/pivarel/Texture/Carbon.png",
    "share/man/man1/pivarel.1",
    "share/man/man1/pivarel-render.1",
    "share/man/man1/pivarel-thumbnailer.1",
    // python3 reads no folder of a scratch prefix: the module goes where Debian's would.
    "lib/python3/dist-packages/pivarelctl/__init__.py",
    "lib/python3/dist-packages/pivarelctl/__main__.py",
};

QStringList Contents(const QString& folder) {
  QStringList found;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found.append(QDir(folder).relativeFilePath(it.next()));
  found.sort();
  return found;
}

// The build folder's record of its last install is the user's: put back after the test.
// The build folder keeps one record, so the installs run one after the other in one test.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"install_manifest.txt", "install_folders.txt"}) {
      const QString path = Build(name);
      saved_.push_back({path, QFile::exists(path), ReadAll(path)});
    }
  }
  void TearDown() override {
    for (const Saved& s : saved_) {
      QFile::remove(s.path);
      if (!s.existed) continue;
      QFile f(s.path);
      if (f.open(QIODevice::WriteOnly)) f.write(s.bytes);
    }
  }

  static Ran Install(const QString& prefix, const QProcessEnvironment& env) {
    return RunProgram(PIVAREL_CMAKE_COMMAND, {"--install", PIVAREL_BINARY_DIR, "--prefix", prefix}, QString(),
                      env);
  }
  static Ran Uninstall(const QProcessEnvironment& env) {
    return RunProgram(PIVAREL_CMAKE_COMMAND, {"--build", PIVAREL_BINARY_DIR, "--target", "uninstall"},
                      QString(), env);
  }

  struct Saved {
    QString path;
    bool existed;
    QByteArray bytes;
  };
  std::vector<Saved> saved_;

  void IntoAnEmptyPrefixAndOutAgainLeavesItEmpty();
  void AStagedInstallLeavesTheCachesAloneAndUninstallKeepsWhatWasThere();
};

void InstallTest::IntoAnEmptyPrefixAndOutAgainLeavesItEmpty() {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString prefix = dir.filePath("prefix");
  ASSERT_TRUE(QDir().mkpath(prefix));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DESTDIR");

  const Ran installed = Install(prefix, env);
  ASSERT_EQ(installed.code, 0) << installed.out.toStdString() << installed.err.toStdString();
  for (const QString& file : kInstalled)
    EXPECT_TRUE(QFileInfo(prefix + '/' + file).isFile()) << file.toStdString();
  EXPECT_EQ(QDir(prefix).entryList({"lib*"}, QDir::Dirs).size(), 1);
  // The caches were brought up to date, so the desktop knows the type and its program.
  if (!Tool("update-mime-database").isEmpty()) {
    EXPECT_TRUE(QFileInfo(prefix + "/share/mime/mime.cache").isFile());
    EXPECT_TRUE(ReadAll(prefix + "/share/mime/globs2").contains("application/x-pivarel:*.pvrl"));
  }
  if (!Tool("update-desktop-database").isEmpty()) {
    EXPECT_TRUE(ReadAll(prefix + "/share/applications/mimeinfo.cache")
                    .contains("application/x-pivarel=org.ostrel.Pivarel.desktop;"));
  }

  // The installed CMake package finds the installed renderer wherever the prefix is.
  const QString sample = dir.filePath("sample");
  const Ran configured = RunProgram(PIVAREL_CMAKE_COMMAND, {"-S", Source("tests/cmake_sample"), "-B", sample,
                                                            "-DCMAKE_PREFIX_PATH=" + prefix});
  ASSERT_EQ(configured.code, 0) << configured.out.toStdString() << configured.err.toStdString();
  EXPECT_TRUE(ReadAll(sample + "/CMakeCache.txt").contains(("Pivarel_DIR:PATH=" + prefix + "/lib").toUtf8()))
      << "the package was found under the prefix";
  const Ran built = RunProgram(PIVAREL_CMAKE_COMMAND, {"--build", sample});
  ASSERT_EQ(built.code, 0) << built.out.toStdString() << built.err.toStdString();
  EXPECT_TRUE(QFileInfo(sample + "/assets/dial@2x.png").isFile());

  // The installed module runs from its folder.
  if (!Tool("python3").isEmpty()) {
    QProcessEnvironment python = env;
    python.insert("PYTHONPATH", prefix + "/lib/python3/dist-packages");
    const Ran help = RunProgram("python3", {"-B", "-m", "pivarelctl", "--help"}, dir.path(), python);
    EXPECT_EQ(help.code, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("Send control requests to a running Pivarel editor."));
  }

  const Ran removed = Uninstall(env);
  ASSERT_EQ(removed.code, 0) << removed.out.toStdString() << removed.err.toStdString();
  EXPECT_EQ(Contents(prefix), QStringList());
}

void InstallTest::AStagedInstallLeavesTheCachesAloneAndUninstallKeepsWhatWasThere() {
  QTemporaryDir stage;
  ASSERT_TRUE(stage.isValid());
  const QString prefix = "/opt/pivarel-staged";
  const QString root = stage.path() + prefix;
  // Someone else's desktop entry and an empty manual folder were there before.
  ASSERT_TRUE(QDir().mkpath(root + "/share/applications"));
  ASSERT_TRUE(QDir().mkpath(root + "/share/man/man1"));
  {
    QFile other(root + "/share/applications/other.desktop");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  }
  const QStringList before = Contents(stage.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DESTDIR", stage.path());

  const Ran installed = Install(prefix, env);
  ASSERT_EQ(installed.code, 0) << installed.out.toStdString() << installed.err.toStdString();
  for (const QString& file : kInstalled)
    EXPECT_TRUE(QFileInfo(root + '/' + file).isFile()) << file.toStdString();
  EXPECT_FALSE(QFileInfo::exists(root + "/share/mime/mime.cache")) << "no cache is made for a staged tree";
  EXPECT_FALSE(QFileInfo::exists(root + "/share/applications/mimeinfo.cache"));

  const Ran removed = Uninstall(env);
  ASSERT_EQ(removed.code, 0) << removed.out.toStdString() << removed.err.toStdString();
  EXPECT_EQ(Contents(stage.path()), before);
}

// Where an install puts the Python module, for the prefix and what python3 reads: a fake
// python3 first on PATH lists the module folders.
TEST(InstallPythonFolder, IsTheFolderPython3ReadsUnderThePrefix) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* prefix;
    const char* chosen;
    const char* listed;  // what the fake python3 prints
    const char* folder;
  } cases[] = {
      {"/usr", "", "/usr/local/lib/python3.11/dist-packages", "/usr/lib/python3/dist-packages"},
      {"/usr/local", "",
       "/usr/lib/python311.zip\n/usr/local/lib/python3.11/dist-packages\n/usr/lib/python3/dist-packages",
       "/usr/local/lib/python3.11/dist-packages"},
      {"/home/u/.local", "", "/usr/lib/python3.11\n/home/u/.local/lib/python3.11/site-packages",
       "/home/u/.local/lib/python3.11/site-packages"},
      {"/opt/a+b", "", "/opt/a+b/lib/python3.12/site-packages", "/opt/a+b/lib/python3.12/site-packages"},
      {"/opt/x", "", "/opt/xy/lib/python3.11/site-packages\n/opt/x/share/python",
       "/opt/x/lib/python3/dist-packages"},
      {"/opt/x", "py", "", "/opt/x/py"},
      {"/opt/x", "/srv/py", "", "/srv/py"},
  };
  const QString fakeBin = dir.filePath("bin");
  ASSERT_TRUE(QDir().mkpath(fakeBin));
  const QString script = dir.filePath("where.cmake");
  ASSERT_TRUE(test_support::WriteAll(
      script, QStringLiteral("include([==[%1]==])\n"
                             "pivarel_python_install_dir(\"${PREFIX}\" \"${CHOSEN}\" folder)\n"
                             "message(\"folder=${folder}\")\n")
                  .arg(Source("cmake/PivarelPythonDir.cmake"))
                  .toUtf8()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    const QString python = fakeBin + "/python3";
    ASSERT_TRUE(test_support::WriteAll(python, QByteArray("#!/bin/sh\nprintf '%s\\n' '") + c.listed + "'\n"));
    QFile::setPermissions(python, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", fakeBin + ":" + env.value("PATH"));
    const Ran r = RunProgram(PIVAREL_CMAKE_COMMAND,
                             {"-DPREFIX=" + QString(c.prefix), "-DCHOSEN=" + QString(c.chosen), "-P", script},
                             dir.path(), env);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("folder=" + QString(c.folder) + "\n")) << r.err.toStdString();
  }
}

TEST_F(InstallTest, PutsEverythingInPlaceAndUninstallTakesExactlyThatAway) {
  {
    SCOPED_TRACE("into an empty prefix and out again");
    IntoAnEmptyPrefixAndOutAgainLeavesItEmpty();
  }
  {
    SCOPED_TRACE("a staged install over folders that were there before");
    AStagedInstallLeavesTheCachesAloneAndUninstallKeepsWhatWasThere();
  }
}

}  // namespace
