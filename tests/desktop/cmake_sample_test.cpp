// A plug-in project that renders its controls with pivarel_render(), built against this
// build tree: everything is rendered once, nothing again until a design or a picture it
// names changes, and then only what depends on it.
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
  QTemporaryDir dir_;
  QString source_;
  QString build_;
};

TEST_P(CMakeSample, RendersOnceAndAgainOnlyWhatAChangeReaches) {
  Build();
  for (const QString& f : kDialFiles + kLampFiles)
    ASSERT_TRUE(QFileInfo(build_ + '/' + f).isFile()) << f.toStdString();
  EXPECT_EQ(QImage(build_ + "/assets/dial@2x.png").size(), QImage(build_ + "/assets/dial.png").size() * 2);
  EXPECT_NE(QImage(build_ + "/assets/lamp_1.png").size(), QImage(build_ + "/assets/lamp_2.png").size())
      << "each style at its own size";

  const auto dial = Times(kDialFiles);
  const auto frames = Times(kFrameFiles);
  const auto lamp = Times(kLampFiles);
  EXPECT_FALSE(Build().contains("Rendering")) << "a second build renders nothing";
  EXPECT_EQ(Times(kDialFiles), dial);
  EXPECT_EQ(Times(kFrameFiles), frames);
  EXPECT_EQ(Times(kLampFiles), lamp);

  // The design changes: its outputs are rendered again, the other design's are not.
  Touch(source_ + "/designs/dial.pvrl", build_ + "/assets/dial.png");
  Build();
  EXPECT_TRUE(AllNewer(kDialFiles, dial));
  EXPECT_TRUE(AllNewer(kFrameFiles, frames));
  EXPECT_EQ(Times(kLampFiles), lamp);

  // So does the picture the design names, which CMake learns from the depfile.
  const auto dialAgain = Times(kDialFiles);
  Touch(source_ + "/designs/art/cap.png", build_ + "/assets/dial.png");
  EXPECT_TRUE(Build().contains("Rendering dial.pvrl"));
  EXPECT_TRUE(AllNewer(kDialFiles, dialAgain));
  EXPECT_EQ(Times(kLampFiles), lamp);

  EXPECT_FALSE(Build().contains("Rendering")) << "and then nothing again";
}

INSTANTIATE_TEST_SUITE_P(Generators, CMakeSample, ::testing::Values("Ninja", "Unix Makefiles"),
                         [](const auto& info) {
                           return std::string(info.param) == "Ninja" ? std::string("Ninja")
                                                                     : std::string("Make");
                         });

}  // namespace
