// The templates from the command line: --list-templates, --template as a design, and
// every template and example design rendered cleanly at 1x and 2x, no two alike.
#include <gtest/gtest.h>

#include <QSet>

#include "cli_test_support.h"
#include "storage/template_library.h"

namespace {

using clitest::Result;

class TemplatesTest : public clitest::CliTest {
 protected:
  static std::vector<storage::TemplateEntry> Templates() {
    return storage::ReadTemplateIndex(storage::FindTemplateFolder());
  }
};

TEST_F(TemplatesTest, ListShowsEveryTemplateOnALineOfItsOwnNameFirst) {
  const std::vector<storage::TemplateEntry> templates = Templates();
  ASSERT_GE(templates.size(), 16u);
  const Result r = Run({"--list-templates"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = r.out.trimmed().split(u'\n');
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(templates.size()));
  QSet<QString> categories;
  for (size_t i = 0; i < templates.size(); ++i) {
    const QStringList words = lines[static_cast<qsizetype>(i)].simplified().split(u' ');
    EXPECT_EQ(words.value(0), templates[i].name);
    EXPECT_EQ(words.value(1), templates[i].category);
    EXPECT_TRUE(lines[static_cast<qsizetype>(i)].endsWith(templates[i].description));
    categories.insert(templates[i].category);
  }
  EXPECT_EQ(categories, (QSet<QString>{"Dials", "Sliders", "Switches", "Buttons", "LEDs", "Meters"}));
  EXPECT_EQ(Run({"--list-templates", "led.pvrl"}).code, 2);
}

TEST_F(TemplatesTest, ATemplateRendersAsADesignNamedAfterIt) {
  // Into the current folder by default, with the options of any design.
  Result r = Run({"--template", "round_led", "--all-styles", "--frames", "2", "--save", "mine.pvrl", "-o", "./"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "./round_led_Red.png\n./round_led_Green.png\n./round_led_Amber.png\n./round_led_Blue.png\n"
                   "mine.pvrl\n");
  EXPECT_EQ(ImageSize("round_led_Blue.png"), QSize(64, 32));
  r = Run({"--template", "fader", "--frames", "1", "led.pvrl"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "led.png\nfader.png\n");

  const auto before = Snapshot();
  r = Run({"--template", "no_such_template"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("no template named no_such_template")) << r.err.toStdString();
  EXPECT_EQ(Snapshot(), before);
}

// Each design with all its styles at 1x and 2x, three frames each: no message, every
// output of the size asked, none empty, and no two designs alike (each seen in its
// first style; the styles of the LED example in three sizes repeat the LED example).
TEST_F(TemplatesTest, EveryTemplateAndExampleRendersWithoutAMessageAndNoTwoAlike) {
  QStringList args = {"--type", "strip", "--all-styles", "--frames", "3", "--scale", "1,2", "--name", "{name}-{style}{scale}.png",
                      "-o", "out/"};
  QStringList names;
  for (const storage::TemplateEntry& t : Templates()) {
    args << "--template" << t.name;
    names << t.name;
  }
  QDirIterator examples(PIVAREL_SOURCE_DIR "/examples", {"*.pvrl"}, QDir::Files);
  while (examples.hasNext()) {
    const QString path = examples.next();
    args << path;
    names << QFileInfo(path).completeBaseName();
  }
  ASSERT_GE(names.size(), 16 + 7);
  ASSERT_TRUE(QDir().mkdir("out"));
  const Result r = Run(args);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

  QMap<QByteArray, QString> seen;  // pixels of each design's first 1x output -> its file
  QSet<QString> designsSeen;
  for (const QString& file : r.out.trimmed().split(u'\n')) {
    if (file.endsWith("@2x.png")) continue;
    SCOPED_TRACE(file.toStdString());
    storage::DecodedImage one, two;
    ASSERT_TRUE(storage::DecodeImageFile(Path(file), one));
    ASSERT_TRUE(storage::DecodeImageFile(Path(QString(file).replace(".png", "@2x.png")), two));
    EXPECT_EQ(two.bitmap.width, 2 * one.bitmap.width);
    EXPECT_EQ(two.bitmap.height, 2 * one.bitmap.height);
    const QByteArray pixels(reinterpret_cast<const char*>(one.bitmap.pixels.data()),
                            static_cast<qsizetype>(one.bitmap.pixels.size() * sizeof(uint32_t)));
    EXPECT_NE(pixels.count('\0'), pixels.size()) << "nothing drawn";
    const QString design = QFileInfo(file).fileName().section(u'-', 0, 0);
    if (designsSeen.contains(design)) continue;
    designsSeen.insert(design);
    EXPECT_FALSE(seen.contains(pixels)) << "renders as " << seen.value(pixels).toStdString();
    seen.insert(pixels, file);
  }
  EXPECT_EQ(designsSeen, QSet<QString>(names.begin(), names.end()));
}

}  // namespace
