// Whole runs of the command line in process: what they write, and what they refuse
// before writing anything.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_test_support.h"
#include "export/external_tools.h"
#include "storage/file_name_bytes.h"
#include "support/byte_names.h"
#include "support/file_kinds.h"

namespace {

using clitest::Result;

class RenderRunTest : public clitest::CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    QDir here(dir_.path());
    ASSERT_TRUE(here.mkdir("sub"));
    ASSERT_TRUE(here.mkdir("out"));
    ASSERT_TRUE(QFile::copy("led.pvrl", "sub/led.pvrl"));
  }

  // Runs the case and checks that it wrote exactly `files` (and changed nothing else),
  // or, when it fails, that not a single file was written or changed.
  void ExpectAllOrNothing(const QStringList& args, int code, const QStringList& files, const char* text) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const QMap<QString, QByteArray> before = Snapshot();
    const Result r = Run(args);
    EXPECT_EQ(r.code, code) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(text)) << r.err.toStdString();
    const QMap<QString, QByteArray> after = Snapshot();
    if (code != 0) {
      EXPECT_EQ(after, before);
      return;
    }
    QStringList added;
    for (auto it = after.begin(); it != after.end(); ++it)
      if (!before.contains(it.key())) added.append(it.key());
    QStringList expected = files;
    expected.sort();
    EXPECT_EQ(added, expected);
    for (const QString& f : files) {
      if (f.endsWith(".png")) {
        EXPECT_FALSE(ImageSize(f).isEmpty()) << f.toStdString();
      }
    }
    // Every written file is listed on standard output.
    for (const QString& f : files)
      EXPECT_TRUE(r.out.contains(f)) << f.toStdString() << " not in " << r.out.toStdString();
    for (const QString& f : files) QFile::remove(f);
  }
};

// Every output of a run (images, frame files, JSON sidecars, saved designs, across all
// designs) is checked before the first is written.
TEST_F(RenderRunTest, ClashCheckRefusesBeforeAnythingIsWritten) {
  WriteTwoStyles("two.pvrl", "", "");
  WriteTwoStyles("clash.pvrl", "", "1_2x");
  ASSERT_TRUE(QFile::copy("led.pvrl", "d1.png"));  // a design whatever its name
  const struct {
    QStringList args;
    int code;
    QStringList files;  // written in full when code is 0
    const char* text;   // on standard error
  } cases[] = {
      {{"led.pvrl", "--json", "x.png", "-o", "x.png"}, 2, {}, "refusing to write x.png twice"},
      {{"led.pvrl", "--save", "y.png", "-o", "y.png", "--yes"}, 2, {}, "refusing to write y.png twice"},
      {{"led.pvrl", "--type", "frames", "-o", "f.png", "--json", "f1.png"}, 2, {}, "f1.png twice"},
      {{"led.pvrl", "--json", "led.pvrl"}, 2, {}, "over the design led.pvrl"},
      {{"d1.png", "--yes", "--type", "frames", "-o", "d.png"},
       2,
       {},
       "refusing to write d1.png over the design"},
      // Style 1 at twice the size and style 2 would both be c_1_2x.png.
      {{"clash.pvrl", "--all-styles", "--scale", "1,2", "--scale-suffix", "_2x", "-o", "c.png"},
       2,
       {},
       "twice"},
      // Two designs of one name into one folder; a design saved over another one.
      {{"led.pvrl", "sub/led.pvrl", "-o", "out"}, 2, {}, "twice"},
      {{"led.pvrl", "sub/led.pvrl", "--save", "sub"}, 2, {}, "refusing to save led.pvrl over the design"},
      // The first design is fine, the second cannot be rendered as asked.
      {{"two.pvrl", "led.pvrl", "--style", "2", "-o", "out/"}, 2, {}, "there is no style 2"},
      {{"toggle_switch.pvrl", "missing.pvrl", "-o", "out/"}, 1, {}, "missing.pvrl: no such file"},
      // The first scale would render; the second needs more memory than a render may take
      // (an output of 2.6 GB and its file).
      {{"led.pvrl", "--oversampling", "2", "--frames", "10000", "--scale", "1,8", "-o", "big.png"},
       1,
       {},
       "led.pvrl at scale 8: The design is too large to render"},
      {{"led.pvrl", "-o", "nofolder/x.png"}, 1, {}, "no such folder: nofolder"},
      {{"led.pvrl", "-o", "nofolder/newdir/"}, 1, {}, "no such folder: nofolder/newdir"},
      // A last folder named with "/" is made (and taken away again when the run is refused).
      {{"led.pvrl", "-o", "newdir/"}, 0, {"newdir/led.png"}, ""},
      {{"led.pvrl", "sub/led.pvrl", "-o", "made/"}, 2, {}, "twice"},
      {{"led.pvrl", "--json", "nofolder/x.json"}, 1, {}, "no such folder: nofolder"},
      // Questions are answered Cancel unless --yes is given.
      {{"led.pvrl", "--save", "out.png"}, 1, {}, "Not .pvrl file. Are you sure? Cancel"},
      {{"d1.png", "-o", "d.png"}, 1, {}, "Not .pvrl file. Are you sure? Cancel"},
      {{"led.pvrl", "--save", "copy.design", "--yes"}, 0, {"copy.design"}, "Are you sure? OK"},
      // Not even a design saved over itself, by its name or by its folder.
      {{"led.pvrl", "--save", "led.pvrl", "-o", "up.png"},
       2,
       {},
       "refusing to save led.pvrl over the design led.pvrl"},
      {{"led.pvrl", "--save", "./"}, 2, {}, "refusing to save led.pvrl over the design led.pvrl"},
      {{"led.pvrl", "toggle_switch.pvrl", "-o", "out/", "--json", "out/"},
       0,
       {"out/led.png", "out/toggle_switch.png", "out/led.json", "out/toggle_switch.json"},
       ""},
      {{"led.pvrl", "--scale", "1,2", "--json", "s.json", "--json-format", "aseprite", "-o", "s.png"},
       0,
       {"s.png", "s@2x.png", "s.json", "s@2x.json"},
       ""},
  };
  for (const auto& c : cases) ExpectAllOrNothing(c.args, c.code, c.files, c.text);
  EXPECT_TRUE(Bytes("led.pvrl").startsWith("PV"));
  EXPECT_FALSE(QFileInfo::exists("made"));
}

// The names of the files, as a table of option sets and the files they write.
TEST_F(RenderRunTest, NamesAndSuffixPlacement) {
  WriteTwoStyles("plain.pvrl", "", "");
  WriteTwoStyles("named.pvrl", "Light", "Dark");
  WriteTwoStyles("intl.pvrl", QString::fromUtf16(u"Größe Ω 日本"), QString::fromUtf16(u"日本/語?"));
  const struct {
    QStringList args;
    QStringList files;
  } cases[] = {
      {{"led.pvrl"}, {"led.png"}},
      {{"led.pvrl", "--type", "frames", "--scale", "1,2", "-o", "fr.png"},
       {"fr.png", "fr1.png", "fr@2x.png", "fr1@2x.png"}},
      {{"led.pvrl", "--type", "frames", "--scale", "2", "--scale-suffix", "_2x", "-o", "fr.png"},
       {"fr_2x.png", "fr1_2x.png"}},
      {{"led.pvrl", "--type", "frames", "--scale", "1,2", "--name", "{name}_{frame000}{scale}.png"},
       {"led_000.png", "led_001.png", "led_000@2x.png", "led_001@2x.png"}},
      {{"led.pvrl", "--type", "frames", "--name", "{name}{frame}.tga", "-o", "out"},
       {"out/led0.tga", "out/led1.tga"}},
      {{"led.pvrl", "sub/led.pvrl", "--name", "{name}.png"}, {"led.png", "sub/led.png"}},
      {{"named.pvrl", "--all-styles", "--name", "{style}{scale}.gif", "--scale", "1,3"},
       {"Light.gif", "Light@3x.gif", "Dark.gif", "Dark@3x.gif"}},
      // The frame facts that frameworks put in file names; a frame size tells scales apart.
      {{"named.pvrl", "--all-styles", "--name", "{name}_{style}_{width}x{height}_{frames}.png", "--scale",
        "1,2"},
       {"named_Light_32x32_2.png", "named_Light_64x64_2.png", "named_Dark_16x16_2.png",
        "named_Dark_32x32_2.png"}},
      {{"led.pvrl", "--frame-range", "1", "--name", "{name}_{frames}f.png"}, {"led_1f.png"}},
      {{"intl.pvrl", "--all-styles", "-o", "i.png"},
       {QString::fromUtf16(u"i_Größe_Ω_日本.png"), QString::fromUtf16(u"i_日本_語_.png")}},
      {{"plain.pvrl", "--all-styles", "--type", "frames", "-o", "p.png"},
       {"p_1_0.png", "p_1_1.png", "p_2_0.png", "p_2_1.png"}},
      {{"led.pvrl", "--frame-range", "1", "--type", "frames", "-o", "one.png"}, {"one.png"}},
      {{"led.pvrl", "-o", "x.jpeg"}, {"x.jpeg"}},
      {{"led.pvrl", "-o", "x.apng"}, {"x.apng"}},
      {{"led.pvrl", "-o", "x.bmp32"}, {"x.bmp32"}},
  };
  for (const auto& c : cases) {
    const QMap<QString, QByteArray> before = Snapshot();
    const Result r = Run(c.args);
    ASSERT_EQ(r.code, 0) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    QStringList added;
    for (const QString& f : Snapshot().keys())
      if (!before.contains(f)) added.append(f);
    QStringList expected = c.files;
    expected.sort();
    EXPECT_EQ(added, expected) << c.args.join(' ').toStdString();
    for (const QString& f : c.files) QFile::remove(f);
  }
}

TEST_F(RenderRunTest, OutputTypeErrorsNameTheAcceptedExtensions) {
  const struct {
    QStringList args;
    const char* text;
  } cases[] = {
      {{"led.pvrl", "-o", "x.webp"},
       "Unknown File Type: x.webp (the extension chooses the type: .png, .apng"},
      {{"led.pvrl", "-o", "noext"}, "Unknown File Type: noext"},
      {{"led.pvrl", "--type", "anim", "-o", "x.bmp"},
       "Pivarel: x.bmp: only .gif, .png and .apng hold an animation"},
      {{"led.pvrl", "--quality", "50", "-o", "x.png"},
       "--quality sets the quality of JPEG files; x.png is written as png"},
      {{"led.pvrl", "--type", "strip", "-o", "x.apng"}, ".apng holds an animation"},
      {{"led.pvrl", "--background", "none", "-o", "x.jpg"}, "jpeg files have no alpha"},
      {{"led.pvrl", "--frame-range", "1-2"}, "renders 2 frames (0 to 1)"},
      {{"led.pvrl", "--type", "frames", "--name", "same.png"}, "needs {frame}"},
      {{"led.pvrl", "--name", "{name}_{frame}.png"}, "{frame} numbers frame files"},
      {{"led.pvrl", "--name", "x.png", "-o", "file.png"}, "-o must then name a folder"},
      {{"led.pvrl", "--frames", "600", "--oversampling", "0", "--max-side", "1000"},
       "larger than --max-side 1000"},
      {{"led.pvrl", "--frames", "600", "--oversampling", "0", "--grid", "auto", "--max-side", "64"},
       "do not fit"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.text)) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
  }
  EXPECT_EQ(Snapshot().size(), 3);  // the designs only
}

// --grid auto chooses the columns that fit the largest scale, so every scale of a style
// shares one layout, and the sidecar says so.
TEST_F(RenderRunTest, GridAutoGivesEveryScaleOneLayoutWithinTheLimit) {
  const Result r = Run({"led.pvrl", "--frames", "600", "--oversampling", "0", "--grid", "auto", "--scale",
                        "1,2", "-o", "g.png", "--json", "g.json"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("warning"));
  EXPECT_EQ(ImageSize("g.png"), QSize(256 * 32, 3 * 32));  // 256 frames to a row, as at twice the size
  EXPECT_EQ(ImageSize("g@2x.png"), QSize(16384, 3 * 64));
  const QJsonArray outputs = QJsonDocument::fromJson(Bytes("g.json")).object()["outputs"].toArray();
  ASSERT_EQ(outputs.size(), 2);
  for (const QJsonValue& o : outputs) {
    EXPECT_EQ(o["columns"].toInt(), 256);
    EXPECT_EQ(o["rows"].toInt(), 3);
    EXPECT_EQ(o["layout"].toString(), "grid");
  }
  // The largest scale decides whether the run fits at all.
  const Result tooLarge = Run({"led.pvrl", "--frames", "600", "--oversampling", "0", "--grid", "auto",
                               "--max-side", "1000", "--scale", "1,8", "-o", "t.png"});
  EXPECT_EQ(tooLarge.code, 2);
  EXPECT_TRUE(tooLarge.err.contains("600 frames of 256x256 (scale 8) do not fit in 1000 pixels a side"))
      << tooLarge.err.toStdString();
  const Result warned = Run({"led.pvrl", "--frames", "600", "--oversampling", "0", "-o", "long.png"});
  ASSERT_EQ(warned.code, 0);
  EXPECT_TRUE(warned.err.contains("Pivarel: warning: led.pvrl at scale 1 is 19200 pixels long"))
      << warned.err.toStdString();
}

// Every kind of file a run writes, with something that is not a regular file under its
// name: the pre-check refuses the run before it writes anything, and the entry stays; a
// symbolic link is replaced by the file, and what it points to is left alone.
TEST_F(RenderRunTest, OutputsThatAreNotRegularFilesStopTheRunBeforeItWrites) {
  using test_support::EntryKind;
  std::vector<EntryKind> kinds = {EntryKind::kFolder, EntryKind::kFifo, EntryKind::kSocket};
  if (test_support::MakeEntry(EntryKind::kDevice, Path("probe"))) kinds.push_back(EntryKind::kDevice);
  QFile::remove(Path("probe"));
  const struct {
    const char* writer;
    QString target;
    QStringList args;
  } cases[] = {
      // Outputs into a folder, so that a folder under an output's name is in the way.
      {"image", "out/led.png", {"led.pvrl", "--json", "ok.json", "-o", "out/"}},
      {"frame file", "f1.png", {"led.pvrl", "--type", "frames", "-o", "f.png"}},
      {"second scale", "out/led@2x.png", {"led.pvrl", "--scale", "1,2", "-o", "out/"}},
      {"JSON", "out/led.json", {"led.pvrl", "-o", "ok.png", "--json", "out/"}},
      {"saved design", "out/led.pvrl", {"led.pvrl", "-o", "ok.png", "--save", "out/"}},
  };
  for (const auto& c : cases) {
    for (const EntryKind kind : kinds) {
      SCOPED_TRACE(testing::Message() << c.writer << " over a " << test_support::EntryKindName(kind));
      ASSERT_TRUE(test_support::MakeEntry(kind, Path(c.target)));
      ExpectAllOrNothing(c.args, 1, {}, qPrintable(c.target + " is not a regular file; nothing written"));
      EXPECT_EQ(test_support::KindAt(Path(c.target)), kind);
      QDir().rmdir(Path(c.target)) || QFile::remove(Path(c.target));
    }
    SCOPED_TRACE(testing::Message() << c.writer << " over a link");
    ASSERT_TRUE(test_support::MakeEntry(EntryKind::kSymlink, Path(c.target)));
    EXPECT_EQ(Run(c.args).code, 0);
    EXPECT_EQ(test_support::KindAt(Path(c.target)), EntryKind::kRegular);
    EXPECT_EQ(Bytes(test_support::LinkedFile(c.target)), "linked");
  }
}

TEST_F(RenderRunTest, FailedWriteNamesItsCauseAndLeavesNoPartialFile) {
  ASSERT_EQ(Run({"led.pvrl", "-o", "x.tga"}).code, 0);
  const QByteArray before = Bytes("x.tga");
  // 4000 frames of 32 pixels side by side are too wide for a TGA header.
  const Result r = Run({"led.pvrl", "--frames", "4000", "--oversampling", "0", "-o", "x.tga"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("cannot encode x.tga as tga")) << r.err.toStdString();
  EXPECT_EQ(Bytes("x.tga"), before);
  EXPECT_EQ(QDir(dir_.path()).entryList({"x.tga*"}, QDir::Files), QStringList{"x.tga"});
}

TEST_F(RenderRunTest, DesignsThatCannotBeReadOrRendered) {
  QDir(dir_.path()).mkdir("folder.pvrl");
  QFile junk(Path("junk.pvrl"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(3000, '\x17'));
  junk.close();
  WriteDesign("many.pvrl", [](core::Document& doc) {
    doc.prefs.ImageType = 1;
    doc.prefs.RenderFrames = 2000000000;
  });
  QFile cut(Path("cut.pvrl"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(Bytes("led.pvrl").chopped(200));  // a copy that stopped inside its last layer
  cut.close();
  const struct {
    QStringList args;
    const char* text;
  } cases[] = {
      {{"folder.pvrl"}, "cannot read design folder.pvrl: not a file"},
      {{"junk.pvrl"}, "cannot read design junk.pvrl: not a Pivarel design"},
      {{"junk.pvrl", "--yes"}, "cannot read design junk.pvrl: not a Pivarel design"},
      {{"cut.pvrl"}, "cut.pvrl is damaged or incomplete. Open what can be read? Cancel"},
      // Named before anything is rendered: one file per frame for each of them.
      {{"many.pvrl", "-o", "m.png"}, "many.pvrl has 2000000000 frames; at most 10000"},
      {{"led.pvrl", "--frames", "10000", "--size", "32768x32768"},
       "led.pvrl at scale 1: The design is too large to render"},
      // The reference holds every layer's strip: 1000 frames of 1024 x 1024 are too many
      // for it (rendered in bands they are not).
      {{"led.pvrl", "--kernels", "reference", "--oversampling", "2", "--frames", "1000", "--scale", "8"},
       "led.pvrl at scale 8: The design is too large to render: 2 layers with strips of"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.text)) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
  }
  EXPECT_TRUE(QDir(dir_.path()).entryList({"*.png"}, QDir::Files).isEmpty());
  // Answered OK, the damaged design renders as far as it reads.
  const Result yes = Run({"cut.pvrl", "--yes"});
  EXPECT_EQ(yes.code, 0) << yes.err.toStdString();
  EXPECT_TRUE(yes.err.contains("Open what can be read? OK (--yes)")) << yes.err.toStdString();
  EXPECT_EQ(ImageSize("cut.png"), QSize(64, 32));
}

// The built program, given names as a shell gives them; standard output decoded line by
// line as file names.
Result RunWithByteNames(const QString& folder, const std::vector<QByteArray>& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  const test_support::ByteRun run = test_support::RunWithByteArguments(PIVAREL_RENDER_EXE, folder, args, env);
  Result r;
  r.code = run.code;
  for (const QByteArray& line : run.out.split('\n'))
    if (!line.isEmpty()) r.out += storage::DecodeFileName(line) + u'\n';
  r.err = QString::fromUtf8(run.err);
  return r;
}

using test_support::ExistsAt;

// Names of every kind open, render and save: bytes that are not UTF-8, every script,
// blanks, quotes, shell and format characters, characters other systems reserve. A name
// longer than the system allows is refused by what the system says.
TEST_F(RenderRunTest, NamesOfEveryKindOpenRenderAndSave) {
  const QByteArray folder = QFile::encodeName(dir_.path()) + '/';
  const QByteArray names[] = {
      "x\xff\xfe",
      "Gr\xc3\xb6\xc3\x9f"
      "e \xce\xa9 \xe6\x97\xa5\xe6\x9c\xac",
      "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 "
      "\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87 \xf0\x9f\x98\x80",
      "a b'c\"d$e%f&g`h",
      "a:b*c?<d>|e\\f",
  };
  const QByteArray design = Bytes("led.pvrl");
  for (const QByteArray& name : names) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(test_support::WriteAt(folder + name + ".pvrl", design));
    const Result r =
        RunWithByteNames(dir_.path(), {name + ".pvrl", "--save", name + "-saved.pvrl", "-o", name + ".png"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The written files are listed by the very bytes of their names.
    EXPECT_EQ(r.out, storage::DecodeFileName(name + ".png") + u'\n' +
                         storage::DecodeFileName(name + "-saved.pvrl") + u'\n');
    EXPECT_TRUE(ExistsAt(folder + name + ".png"));
    ASSERT_TRUE(ExistsAt(folder + name + "-saved.pvrl"));
    // What was saved opens again, in process too, by the decoded name.
    const Result again = Run({storage::DecodeFileName(name + "-saved.pvrl"), "-o", "again.png"});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
  }
  const QByteArray tooLong(300, 'n');
  const Result r = RunWithByteNames(dir_.path(), {tooLong + ".pvrl"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(": File name too long\n")) << r.err.toStdString();
  const Result save = RunWithByteNames(dir_.path(), {"led.pvrl", "-o", tooLong + ".png"});
  EXPECT_EQ(save.code, 1);
  EXPECT_TRUE(save.err.endsWith(".png: File name too long\n")) << save.err.toStdString();
  // A name that lost its bytes before it came here says so.
  EXPECT_TRUE(Run({QString::fromUtf16(u"x\uFFFD\uFFFD.pvrl")}).err.contains("the name cannot be decoded"));
}

TEST_F(RenderRunTest, OptionOrderAndThreadCountDoNotChangeTheFile) {
  ASSERT_EQ(Run({"--frames", "3", "-o", "x.png", "--horizontal", "led.pvrl"}).code, 0);
  ASSERT_EQ(Run({"led.pvrl", "--horizontal", "-o", "y.png", "--frames", "3"}).code, 0);
  ASSERT_EQ(Run({"led.pvrl", "--threads", "1", "--horizontal", "-o", "z.png", "--frames", "3"}).code, 0);
  EXPECT_FALSE(Bytes("x.png").isEmpty());
  EXPECT_EQ(Bytes("x.png"), Bytes("y.png"));
  EXPECT_EQ(Bytes("x.png"), Bytes("z.png"));
}

TEST_F(RenderRunTest, SavedDesignKeepsTheOverrides) {
  const Result r = Run({"led.pvrl", "--frames", "3", "--delay", "70", "--save", "copy.pvrl"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "copy.pvrl\n");
  EXPECT_FALSE(QFile::exists(Path("led.png")));  // --save alone converts only
  ASSERT_EQ(Run({"copy.pvrl", "--json", "copy.json"}).code, 0);
  EXPECT_EQ(ImageSize("copy.png"), QSize(96, 32));
  EXPECT_TRUE(Bytes("copy.json").contains("\"frameDelayMs\": 70"));
}

// The frame facts of every style, as text and as JSON, without rendering.
TEST_F(RenderRunTest, ListStylesPrintsFrameFactsAndWritesNothing) {
  WriteTwoStyles("named.pvrl", "Light", "Dark");
  WriteDesign("upright.pvrl", [](core::Document& doc) {
    doc.prefs.RenderFrames = 5;
    doc.prefs.AlignHorizontal = 0;
  });
  const Result r = Run({"--list-styles", "named.pvrl", "upright.pvrl"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(
      r.out.contains("named.pvrl: 2 style(s)\n  1  32x32  2 frames  horizontal  Light  (current)\n"
                     "  2  16x16  2 frames  horizontal  Dark\n"))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("upright.pvrl: 1 style(s)\n  1  32x32  5 frames  vertical    (current)\n"))
      << r.out.toStdString();

  const Result json = Run({"--list-styles", "--json", "-", "named.pvrl", "upright.pvrl"});
  ASSERT_EQ(json.code, 0) << json.err.toStdString();
  const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
  EXPECT_EQ(root["program"].toString(), "pivarel-render");
  const QJsonArray designs = root["designs"].toArray();
  ASSERT_EQ(designs.size(), 2);
  EXPECT_EQ(designs[0]["design"].toString(), "named.pvrl");
  EXPECT_EQ(designs[0]["currentStyle"].toInt(), 1);
  const QJsonObject dark = designs[0]["styles"].toArray()[1].toObject();
  EXPECT_EQ(dark, (QJsonObject{{"number", 2},
                               {"name", "Dark"},
                               {"frames", 2},
                               {"frameWidth", 16},
                               {"frameHeight", 16},
                               {"orientation", "horizontal"},
                               {"current", false}}));
  const QJsonObject upright = designs[1]["styles"].toArray()[0].toObject();
  EXPECT_EQ(upright["frames"].toInt(), 5);
  EXPECT_EQ(upright["orientation"].toString(), "vertical");
  EXPECT_EQ(Snapshot().size(), 5);
}

// --list-outputs goes through every check of the run and prints what it would write.
TEST_F(RenderRunTest, ListOutputsPrintsWhatARunWouldWrite) {
  const QMap<QString, QByteArray> before = Snapshot();
  const Result r = Run({"led.pvrl", "--list-outputs", "--type", "frames", "--scale", "1,2", "-o",
                        "newdir/f.png", "--json", "f.json"});
  EXPECT_EQ(r.code, 1);  // newdir/ would be missing
  const Result listed = Run({"led.pvrl", "--list-outputs", "--type", "frames", "--scale", "1,2", "-o",
                             "made/", "--json", "f.json"});
  ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
  EXPECT_EQ(listed.out, "made/led.png\nmade/led1.png\nmade/led@2x.png\nmade/led1@2x.png\nf.json\n");
  const Result json = Run({"led.pvrl", "--list-outputs", "--frames", "3", "--json", "-"});
  ASSERT_EQ(json.code, 0) << json.err.toStdString();
  const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
  EXPECT_EQ(root["frames"].toInt(), 3);
  EXPECT_EQ(root["image"].toString(), "led.png");
  EXPECT_EQ(Run({"led.pvrl", "--list-outputs", "--json", "led.pvrl"}).code, 2);  // the clash check runs
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(QFileInfo::exists("made"));
}

// A run that would write the bytes a file holds already leaves it (and its time) alone.
TEST_F(RenderRunTest, UnchangedOutputsAreNotWrittenAgain) {
  ASSERT_EQ(Run({"led.pvrl", "--type", "frames", "-o", "f.png", "--json", "f.json"}).code, 0);
  const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
  for (const char* f : {"f.png", "f1.png", "f.json"}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  }
  const Result again = Run({"led.pvrl", "--type", "frames", "-o", "f.png", "--json", "f.json"});
  ASSERT_EQ(again.code, 0);
  EXPECT_EQ(again.out, "f.png\nf1.png\nf.json\n");  // still listed as the run's files
  for (const char* f : {"f.png", "f1.png", "f.json"}) EXPECT_EQ(QFileInfo(f).lastModified(), old) << f;
  // A changed output is written.
  ASSERT_EQ(
      Run({"led.pvrl", "--type", "frames", "--background", "ff0000", "-o", "f.png", "--json", "f.json"}).code,
      0);
  EXPECT_GT(QFileInfo("f.png").lastModified(), old);
  EXPECT_GT(QFileInfo("f.json").lastModified(), old);
}

// JPEG quality, and the warning for GIF delays that browsers do not show.
TEST_F(RenderRunTest, QualityAndShortGifDelays) {
  ASSERT_EQ(Run({"led.pvrl", "--quality", "10", "-o", "low.jpg"}).code, 0);
  ASSERT_EQ(Run({"led.pvrl", "--quality", "100", "-o", "high.jpg"}).code, 0);
  ASSERT_EQ(Run({"led.pvrl", "-o", "default.jpg"}).code, 0);
  EXPECT_LT(Bytes("low.jpg").size(), Bytes("default.jpg").size());
  EXPECT_LT(Bytes("default.jpg").size(), Bytes("high.jpg").size());

  const Result fast = Run({"led.pvrl", "--type", "anim", "--delay", "5", "-o", "fast.gif"});
  ASSERT_EQ(fast.code, 0);
  EXPECT_TRUE(
      fast.err.contains("warning: led.pvrl: a GIF holds frame delays of 5 ms as 0 ms; browsers show "
                        "delays below 20 ms at 100 ms"))
      << fast.err.toStdString();
  for (const QStringList& quiet :
       {QStringList{"--delay", "20", "-o", "ok.gif"}, QStringList{"--delay", "5", "-o", "fast.png"}}) {
    const Result r = Run(QStringList{"led.pvrl", "--type", "anim"} + quiet);
    ASSERT_EQ(r.code, 0);
    EXPECT_FALSE(r.err.contains("warning")) << quiet.join(' ').toStdString();
  }
}

}  // namespace
