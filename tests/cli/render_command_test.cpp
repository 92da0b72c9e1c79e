#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "core/document.h"
#include "core/prompt.h"
#include "export/external_tools.h"
#include "storage/document_reader.h"
#include "storage/document_writer.h"
#include "storage/folders.h"
#include "storage/image_io.h"

namespace {

struct Result {
  int code = -1;
  QString out;
  QString err;
};

// Two small example designs: an LED (2 frames of 32 x 32 side by side) and a toggle switch.
class RenderCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const char* name : {"led.pvrl", "toggle_switch.pvrl"})
      ASSERT_TRUE(QFile::copy(QString(PIVAREL_SOURCE_DIR "/examples/") + name, Path(name))) << name;
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  Result Run(const QStringList& args) const {
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");  // the program must choose offscreen itself
    p.setProcessEnvironment(env);
    p.start(PIVAREL_RENDER_EXE, args);
    Result r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

  QSize ImageSize(const QString& name) const {
    storage::DecodedImage image;
    if (!storage::DecodeImageFile(Path(name), image)) return {};
    return {image.bitmap.width, image.bitmap.height};
  }

  QStringList Files(const QString& filter) const {
    return QDir(dir_.path()).entryList({filter}, QDir::Files, QDir::Name);
  }

  QByteArray Bytes(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // The LED design changed by `edit`, saved as `name`.
  void WriteDesign(const QString& name, const std::function<void(core::Document&)>& edit) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const storage::Folders folders = storage::FoldersUnder(work.path());
    ASSERT_TRUE(storage::CreateFolders(folders));
    core::RecordingPrompt prompt;
    core::Document doc;
    doc.prompt = &prompt;
    ASSERT_EQ(storage::OpenDocument(doc, Path("led.pvrl"), false, folders), storage::OpenResult::Opened);
    edit(doc);
    ASSERT_EQ(storage::SaveDocument(doc, Path(name), folders), storage::SaveResult::Saved);
  }

  // The LED with a second style of 16 x 16; the styles named as given.
  void WriteTwoStyles(const QString& name, const QString& first, const QString& second) {
    WriteDesign(name, [&](core::Document& doc) {
      core::StyleSet& s = doc.prefs.styles;
      s.Styles = 2;
      s.ResetStyle(1);
      s.OutputSizeX[1] = s.OutputSizeY[1] = 16;
      s.names[0] = first;
      s.names[1] = second;
    });
  }

  QTemporaryDir dir_;
};

TEST_F(RenderCommandTest, RendersBesideTheDesignAsItsSettingsSay) {
  const Result r = Run({"led.pvrl"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(ImageSize("led.png"), QSize(64, 32));
}

TEST_F(RenderCommandTest, OptionsShapeTheOutput) {
  struct Case {
    QStringList args;
    QStringList files;  // expected outputs, the first with its size
    QSize size;
  };
  const Case cases[] = {
      {{"led.pvrl", "--frames", "3", "--vertical", "--size", "16x16", "-o", "a.png"}, {"a.png"}, {16, 48}},
      {{"led.pvrl", "--frames", "5", "--grid", "2", "-o", "g.png"}, {"g.png"}, {64, 96}},
      {{"led.pvrl", "--type", "frames", "-o", "f.png"}, {"f.png", "f1.png"}, {32, 32}},
      {{"led.pvrl", "--scale", "1,2", "-o", "s.png"}, {"s.png", "s@2x.png"}, {64, 32}},
      {{"led.pvrl", "--scale", "2", "--scale-suffix", "_2x", "-o", "t.png"}, {"t_2x.png"}, {128, 64}},
      {{"led.pvrl", "--all-styles", "-o", "st.png"}, {"st_1.png"}, {64, 32}},
      {{"led.pvrl", "--oversampling", "0", "-o", "o.bmp"}, {"o.bmp"}, {64, 32}},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    ASSERT_EQ(r.code, 0) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    for (const QString& f : c.files) EXPECT_TRUE(QFile::exists(Path(f))) << f.toStdString();
    EXPECT_EQ(ImageSize(c.files.first()), c.size) << c.args.join(' ').toStdString();
  }
  // --scale 2 alone writes no unscaled file.
  EXPECT_FALSE(QFile::exists(Path("t.png")));
}

TEST_F(RenderCommandTest, OptionOrderDoesNotMatter) {
  ASSERT_EQ(Run({"--frames", "3", "-o", "x.png", "--horizontal", "led.pvrl"}).code, 0);
  ASSERT_EQ(Run({"led.pvrl", "--horizontal", "-o", "y.png", "--frames", "3"}).code, 0);
  ASSERT_EQ(Run({"led.pvrl", "--threads", "1", "--horizontal", "-o", "z.png", "--frames", "3"}).code, 0);
  EXPECT_FALSE(Bytes("x.png").isEmpty());
  EXPECT_EQ(Bytes("x.png"), Bytes("y.png"));
  EXPECT_EQ(Bytes("x.png"), Bytes("z.png"));
}

TEST_F(RenderCommandTest, AnimationsAreCheckedByIndependentDecoders) {
  REQUIRE_TOOL("gifsicle");
  REQUIRE_TOOL("ffprobe");
  ASSERT_EQ(Run({"led.pvrl", "--type", "anim", "--frames", "4", "-o", "a.gif"}).code, 0);
  const auto info = testing_tools::RunTool("gifsicle", {"--info", Path("a.gif")});
  // The LED plays back and forth: 0 1 2 3 2 1.
  EXPECT_TRUE(QString::fromUtf8(info.out).contains("6 images")) << info.out.constData();
  ASSERT_EQ(Run({"toggle_switch.pvrl", "--type", "anim", "-o", "t.png"}).code, 0);
  const auto probe =
      testing_tools::RunTool("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                                         "stream=nb_read_frames", "-of", "csv=p=0", Path("t.png")});
  EXPECT_EQ(QString::fromUtf8(probe.out).trimmed(), "2");
}

TEST_F(RenderCommandTest, SidecarJsonDescribesTheStrip) {
  const Result r = Run({"led.pvrl", "--frames", "3", "--scale", "1,2", "--json", "led.json"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QJsonObject j = QJsonDocument::fromJson(Bytes("led.json")).object();
  EXPECT_EQ(j["program"].toString(), "pivarel-render");
  EXPECT_EQ(j["version"].toString(), PIVAREL_VERSION);
  EXPECT_EQ(j["image"].toString(), "led.png");
  EXPECT_EQ(j["kind"].toString(), "strip");
  EXPECT_EQ(j["frames"].toInt(), 3);
  EXPECT_EQ(j["frameWidth"].toInt(), 32);
  EXPECT_EQ(j["frameHeight"].toInt(), 32);
  EXPECT_EQ(j["layout"].toString(), "horizontal");
  EXPECT_EQ(j["columns"].toInt(), 3);
  EXPECT_EQ(j["rows"].toInt(), 1);
  EXPECT_EQ(j["scale"].toInt(), 1);
  EXPECT_EQ(j["style"].toObject()["number"].toInt(), 1);
  ASSERT_EQ(j["outputs"].toArray().size(), 2);
  const QJsonObject second = j["outputs"].toArray()[1].toObject();
  EXPECT_EQ(second["image"].toString(), "led@2x.png");
  EXPECT_EQ(second["frameWidth"].toInt(), 64);
  EXPECT_FALSE(j.contains("frameDelayMs"));
}

TEST_F(RenderCommandTest, EveryStyleGetsFilesOfItsOwn) {
  WriteTwoStyles("plain.pvrl", "", "");
  WriteTwoStyles("same.pvrl", "a b", "a/b");
  struct Case {
    QStringList args;
    QStringList files;  // in style order
    QList<QSize> sizes;
  };
  const Case cases[] = {
      // The frame counter stays last and never takes the style's number for its own.
      {{"plain.pvrl", "--all-styles", "--type", "frames", "-o", "p.png"},
       {"p_1_0.png", "p_1_1.png", "p_2_0.png", "p_2_1.png"},
       {{32, 32}, {32, 32}, {16, 16}, {16, 16}}},
      {{"plain.pvrl", "--all-styles", "--type", "frames", "-o", "q07.png"},
       {"q_1_07.png", "q_1_08.png", "q_2_07.png", "q_2_08.png"},
       {{32, 32}, {32, 32}, {16, 16}, {16, 16}}},
      {{"same.pvrl", "--all-styles", "-o", "s.png"}, {"s_a_b.png", "s_a_b_2.png"}, {{64, 32}, {32, 16}}},
      {{"same.pvrl", "--all-styles", "--type", "frames", "-o", "t.png"},
       {"t_a_b.png", "t_a_b1.png", "t_a_b_2_0.png", "t_a_b_2_1.png"},
       {{32, 32}, {32, 32}, {16, 16}, {16, 16}}},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    ASSERT_EQ(r.code, 0) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    for (qsizetype i = 0; i < c.files.size(); ++i)
      EXPECT_EQ(ImageSize(c.files[i]), c.sizes[i]) << c.files[i].toStdString();
  }
  EXPECT_EQ(Files("*.png").size(), 14);
}

TEST_F(RenderCommandTest, SidecarGivesTheDelayTheAnimationHolds) {
  WriteDesign("slow.pvrl", [](core::Document& doc) {
    doc.prefs.ImageType = 2;
    doc.prefs.AnimDuration = 25;
    doc.prefs.AnimLoop = 3;
  });
  // A GIF counts whole hundredths of a second.
  for (const auto& [file, delay] : {std::pair{"a.gif", 20}, std::pair{"a.png", 25}}) {
    const Result r = Run({"slow.pvrl", "-o", file, "--json", "a.json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject j = QJsonDocument::fromJson(Bytes("a.json")).object();
    EXPECT_EQ(j["kind"].toString(), "animation") << file;
    EXPECT_EQ(j["frameDelayMs"].toInt(), delay) << file;
    EXPECT_EQ(j["loops"].toInt(), 3) << file;
  }
}

TEST_F(RenderCommandTest, SaveWritesADocumentThatRendersAgain) {
  const Result r = Run({"led.pvrl", "--frames", "3", "--save", "copy.pvrl"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(Bytes("copy.pvrl").startsWith("PV"));
  EXPECT_FALSE(QFile::exists(Path("led.png")));  // --save alone converts only
  ASSERT_EQ(Run({"copy.pvrl"}).code, 0);
  EXPECT_EQ(ImageSize("copy.png"), QSize(96, 32));  // the saved design keeps --frames 3
}

TEST_F(RenderCommandTest, ErrorsGiveTheirExitCodes) {
  QDir(dir_.path()).mkdir("folder.pvrl");
  ASSERT_TRUE(QFile::copy(Path("led.pvrl"), Path("f1.png")));  // a design whatever its name
  QFile junk(Path("junk.pvrl"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(3000, '\x17'));
  junk.close();
  WriteDesign("many.pvrl", [](core::Document& doc) {
    doc.prefs.ImageType = 1;
    doc.prefs.RenderFrames = 2000000000;
  });
  WriteTwoStyles("clash.pvrl", "", "1_2x");
  QDir(dir_.path()).mkdir("sub");
  ASSERT_TRUE(QFile::copy(Path("led.pvrl"), Path("sub/led.pvrl")));
  struct Case {
    QStringList args;
    int code;
    const char* text;  // on standard error
  };
  const Case cases[] = {
      {{"missing.pvrl"}, 1, "missing.pvrl"},
      {{"folder.pvrl"}, 1, "folder.pvrl"},
      {{"junk.pvrl"}, 1, "junk.pvrl"},
      {{"led.pvrl", "-o", "nofolder/x.png"}, 1, "nofolder/x.png"},
      {{"led.pvrl", "--frames", "10000", "--size", "32768x32768"}, 1, "could not be rendered"},
      {{}, 2, "no design"},
      {{"led.pvrl", "--bogus"}, 2, "bogus"},
      {{"led.pvrl", "--frames", "0"}, 2, "--frames"},
      {{"led.pvrl", "--size", "12"}, 2, "--size"},
      {{"led.pvrl", "--style", "2"}, 2, "style"},
      {{"led.pvrl", "--horizontal", "--vertical"}, 2, "exclude"},
      {{"led.pvrl", "--threads", "0"}, 2, "--threads"},
      {{"led.pvrl", "--scale", "1,x"}, 2, "--scale"},
      {{"led.pvrl", "-o", "led.pvrl"}, 2, "led.pvrl"},
      {{"f1.png", "--type", "frames", "-o", "f.png"}, 2, "f1.png"},  // its second frame file
      {{"led.pvrl", "--type", "anim", "-o", "x.bmp"}, 2, "Pivarel: Only .gif/.png support Animation"},
      {{"led.pvrl", "-o", "x.jpeg"}, 2, "Pivarel: Unknown File Type"},
      {{"led.pvrl", "toggle_switch.pvrl", "-o", "x.png"}, 2, "folder"},
      // Named before anything is rendered: one file per frame for each of them.
      {{"many.pvrl", "-o", "m.png"}, 1, "many.pvrl"},
      // Style 1 at twice the size and style 2 would both be c_1_2x.png.
      {{"clash.pvrl", "--all-styles", "--scale", "1,2", "--scale-suffix", "_2x", "-o", "c.png"}, 2, "twice"},
      // Two designs of one name into one folder; a design saved over another one.
      {{"led.pvrl", "sub/led.pvrl", "-o", "sub"}, 2, "twice"},
      {{"led.pvrl", "sub/led.pvrl", "--save", "sub"}, 2, "refusing to save led.pvrl"},
  };
  const QByteArray led = Bytes("led.pvrl");
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.text)) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
  }
  EXPECT_EQ(Bytes("led.pvrl"), led);
  EXPECT_EQ(Files("*.png"), QStringList{"f1.png"});
  EXPECT_EQ(Bytes("f1.png"), led);
  EXPECT_TRUE(Files("*.bmp").isEmpty());
  EXPECT_TRUE(Files("*.part").isEmpty());
}

TEST_F(RenderCommandTest, FailedExportLeavesNoPartialFile) {
  ASSERT_EQ(Run({"led.pvrl", "-o", "x.tga"}).code, 0);
  const QByteArray before = Bytes("x.tga");
  // 4000 frames of 32 pixels side by side are too wide for a TGA header.
  const Result r = Run({"led.pvrl", "--frames", "4000", "--oversampling", "0", "-o", "x.tga"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("x.tga")) << r.err.toStdString();
  EXPECT_EQ(Bytes("x.tga"), before);
  EXPECT_EQ(QDir(dir_.path()).entryList({"x.tga*"}, QDir::Files), QStringList{"x.tga"});
}

TEST_F(RenderCommandTest, InformationOptions) {
  const Result version = Run({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_TRUE(version.out.contains(PIVAREL_VERSION));
  const Result help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.contains("--scale-suffix"));
  const Result progress = Run({"--progress", "led.pvrl", "-o", "p.png"});
  EXPECT_EQ(progress.code, 0);
  EXPECT_TRUE(progress.err.contains("1/1 p.png")) << progress.err.toStdString();
  QFile::remove(Path("p.png"));
  const Result styles = Run({"--list-styles", "led.pvrl"});
  EXPECT_EQ(styles.code, 0);
  EXPECT_TRUE(styles.out.contains("1 style(s)")) << styles.out.toStdString();
  EXPECT_TRUE(styles.out.contains("32x32"));
  EXPECT_TRUE(Files("*.png").isEmpty());
}

TEST_F(RenderCommandTest, LongStripWarnsAboutTextureLimits) {
  const Result r = Run({"led.pvrl", "--frames", "600", "--oversampling", "0", "-o", "long.png"});
  ASSERT_EQ(r.code, 0);
  EXPECT_TRUE(r.err.contains("16384")) << r.err.toStdString();
  const Result grid =
      Run({"led.pvrl", "--frames", "600", "--oversampling", "0", "--grid", "25", "-o", "grid.png"});
  ASSERT_EQ(grid.code, 0);
  EXPECT_FALSE(grid.err.contains("16384"));
  EXPECT_EQ(ImageSize("grid.png"), QSize(800, 768));
}

}  // namespace
