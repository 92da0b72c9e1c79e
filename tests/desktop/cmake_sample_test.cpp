// A plug-in project that renders its controls with pivarel_render(), built against this
// build tree: every output and the frame facts are known at configure time; everything is
// rendered once, nothing again until a design or a picture it names changes, then only
// what depends on it, and what reads an output only when the output's bytes change.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include "desktop/desktop_test_support.h"

using namespace desktoptest;

namespace {

const QStringList kDialFiles = {"assets/dial.png", "assets/dial@2x.png", "assets/dial.json"};
const QStringList kFrameFiles = {"frames/dial.png", "frames/dial1.png", "frames/dial2.png"};
const QStringList kLampFiles = {"assets/lamp_1.png", "assets/lamp_2.png"};
const QStringList kEmbedded = {"embedded/dial.png"};
const QStringList kSheetFiles = {"sheets/dial.png", "sheets/dial@2x.png", "sheets/dial.json", "sheets/dial@2x.json"};

QDateTime Modified(const QString& path) {
  return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

// Marks the file as changed after every output: its time is set to now, and once more
// after a pause for file systems whose clock is coarse.
void Touch(const QString& path, const QString& output) {
  for (int i = 0; i < 200; ++i) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime));
    f.close();
    if (Modified(path) > Modified(output)) return;
    QThread::msleep(10);
  }
  FAIL() << "the clock does not move";
}

class CMakeSample : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    generator_ = QString::fromLatin1(GetParam());
    if (generator_ == u"Ninja" && Tool("ninja").isEmpty()) GTEST_SKIP() << "ninja is not installed";
    ASSERT_TRUE(dir_.isValid());
    source_ = dir_.filePath("source");
    build_ = dir_.filePath("build");
    // A copy, since the test changes the designs' times.
    const QDir from(Source("tests/cmake_sample"));
    for (const QString file :
         {"CMakeLists.txt", "designs/dial.pvrl", "designs/lamp.pvrl", "designs/art/cap.png"}) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(source_ + '/' + file).path()));
      ASSERT_TRUE(QFile::copy(from.filePath(file), source_ + '/' + file)) << file.toStdString();
    }
    const Ran configured = RunProgram(PIVAREL_CMAKE_COMMAND, {"-S", source_, "-B", build_, "-G", generator_,
                                                              "-DCMAKE_PREFIX_PATH=" PIVAREL_BINARY_DIR});
    ASSERT_EQ(configured.code, 0) << configured.out.toStdString() << configured.err.toStdString();
    configured_ = configured.out;
  }

  // The build's log.
  QString Build() {
    const Ran built = RunProgram(PIVAREL_CMAKE_COMMAND, {"--build", build_, "--parallel", "2"});
    EXPECT_EQ(built.code, 0) << built.out.toStdString() << built.err.toStdString();
    return built.out;
  }

  std::map<QString, QDateTime> Times(const QStringList& files) const {
    std::map<QString, QDateTime> times;
    for (const QString& f : files) times[f] = Modified(build_ + '/' + f);
    return times;
  }

  bool AllNewer(const QStringList& files, const std::map<QString, QDateTime>& before) const {
    for (const QString& f : files)
      if (!(Modified(build_ + '/' + f) > before.at(f))) return false;
    return true;
  }

  QString generator_;
  QString configured_;  // what the configuration printed
  QTemporaryDir dir_;
  QString source_;
  QString build_;
};

TEST_P(CMakeSample, RendersOnceAndAgainOnlyWhatAChangeReaches) {
  // The configuration knows every output and the frame facts before anything is rendered.
  EXPECT_TRUE(configured_.contains("Dial: 3 frames of 32x32")) << configured_.toStdString();
  for (const QString& f : kDialFiles + kFrameFiles + kLampFiles + kSheetFiles)
    EXPECT_TRUE(configured_.contains(build_ + '/' + f)) << f.toStdString();
  Build();
  for (const QString& f : kDialFiles + kFrameFiles + kLampFiles + kEmbedded + kSheetFiles)
    ASSERT_TRUE(QFileInfo(build_ + '/' + f).isFile()) << f.toStdString();
  EXPECT_EQ(QImage(build_ + "/assets/dial@2x.png").size(), QImage(build_ + "/assets/dial.png").size() * 2);
  EXPECT_NE(QImage(build_ + "/assets/lamp_1.png").size(), QImage(build_ + "/assets/lamp_2.png").size())
      << "each style at its own size";

  const auto dial = Times(kDialFiles + kFrameFiles + kEmbedded);
  const auto lamp = Times(kLampFiles);
  EXPECT_FALSE(Build().contains("Rendering")) << "a second build renders nothing";
  EXPECT_EQ(Times(kDialFiles + kFrameFiles + kEmbedded), dial);
  EXPECT_EQ(Times(kLampFiles), lamp);

  // The design is touched but not changed: it is rendered again, and since no output's
  // bytes change, nothing that reads them is built again.
  Touch(source_ + "/designs/dial.pvrl", build_ + "/assets/dial.png");
  QString log = Build();
  EXPECT_TRUE(log.contains("Rendering dial.pvrl")) << log.toStdString();
  EXPECT_FALSE(log.contains("Embedding")) << log.toStdString();
  EXPECT_EQ(Times(kDialFiles + kFrameFiles + kEmbedded), dial);
  EXPECT_EQ(Times(kLampFiles), lamp);
  EXPECT_FALSE(Build().contains("Rendering")) << "and then nothing again";

  // The picture the design names changes, which CMake learns from the depfile: the dial's
  // outputs are new, and so is what reads them.
  QImage cap(source_ + "/designs/art/cap.png");
  ASSERT_FALSE(cap.isNull());
  cap.invertPixels();
  ASSERT_TRUE(cap.save(source_ + "/designs/art/cap.png"));
  Touch(source_ + "/designs/art/cap.png", build_ + "/assets/dial.png");
  log = Build();
  EXPECT_TRUE(log.contains("Embedding")) << log.toStdString();
  EXPECT_TRUE(AllNewer({"assets/dial.png", "assets/dial@2x.png", "embedded/dial.png"}, dial));
  EXPECT_TRUE(AllNewer(kFrameFiles, dial));
  EXPECT_EQ(Times({"assets/dial.json"}).at("assets/dial.json"), dial.at("assets/dial.json"))
      << "the sidecar says the same";
  EXPECT_EQ(Times(kLampFiles), lamp);

  // Fewer frames: the configuration learns the new facts, and the frame file that the
  // render no longer makes goes away.
  const QString shorter = dir_.filePath("shorter.pvrl");
  const Ran saved =
      RunProgram(PIVAREL_RENDER_EXE, {"--frames", "2", "--save", shorter, source_ + "/designs/dial.pvrl"});
  ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
  ASSERT_TRUE(QFile::remove(source_ + "/designs/dial.pvrl"));
  ASSERT_TRUE(QFile::rename(shorter, source_ + "/designs/dial.pvrl"));
  Touch(source_ + "/designs/dial.pvrl", build_ + "/assets/dial.png");
  log = Build();
  EXPECT_TRUE(log.contains("Dial: 2 frames of 32x32")) << log.toStdString();
  EXPECT_TRUE(QFileInfo(build_ + "/frames/dial1.png").isFile());
  EXPECT_FALSE(QFileInfo::exists(build_ + "/frames/dial2.png"));
  EXPECT_FALSE(Build().contains("Rendering")) << "and then nothing again";
}

INSTANTIATE_TEST_SUITE_P(Generators, CMakeSample, ::testing::Values("Ninja", "Unix Makefiles"),
                         [](const auto& info) {
                           return std::string(info.param) == "Ninja" ? std::string("Ninja")
                                                                     : std::string("Make");
                         });

}  // namespace
