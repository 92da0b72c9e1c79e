// The built pivarel-render run as a build script runs it: in a child process without a
// display, with its exit codes and its two output streams.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>

#include "cli_test_support.h"
#include "core/layer.h"
#include "export/external_tools.h"

namespace {

using clitest::Result;

class RenderCommandTest : public clitest::CliTest {};

TEST_F(RenderCommandTest, RendersBesideTheDesignAndListsWhatItWrote) {
  const Result r = RunProgram({"led.pvrl"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(ImageSize("led.png"), QSize(64, 32));
  EXPECT_EQ(r.out, "led.png\n");
  // With progress the list still goes to standard output; quiet prints nothing.
  const Result progress = RunProgram({"--progress", "led.pvrl", "--type", "frames", "-o", "p.png"});
  EXPECT_EQ(progress.code, 0);
  EXPECT_EQ(progress.out, "p.png\np1.png\n");
  EXPECT_TRUE(progress.err.contains("2/2 frames  p.png")) << progress.err.toStdString();
  const Result quiet = RunProgram({"-q", "led.pvrl", "-o", "q.png"});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_TRUE(quiet.out.isEmpty());
  EXPECT_TRUE(quiet.err.isEmpty());
}

// Every line on standard error carries the program's prefix, also the design's
// messages of several lines and the usage hint.
TEST_F(RenderCommandTest, EveryMessageLineCarriesThePrefix) {
  WriteDesign("fonts.pvrl", [](core::Document& doc) {
    for (const char* family : {"No Such Family A", "No Such Family B"}) {
      core::Layer* text = doc.AppendLayer();
      ASSERT_NE(text, nullptr);
      text->Primitive = core::kPrimText;
      text->PrimFont = QString::fromLatin1(family);
      text->PrimText = QStringLiteral("7");
    }
  });
  const struct {
    QStringList args;
    int code;
    const char* text;
  } cases[] = {
      {{"fonts.pvrl", "-o", "f.png"}, 0, "Pivarel: Font [No Such Family B] Not Found"},
      {{"led.pvrl", "--frames", "0"}, 2, "Pivarel: Try 'pivarel-render --help'."},
      {{"missing.pvrl"}, 1, "Pivarel: cannot read design missing.pvrl: no such file"},
  };
  for (const auto& c : cases) {
    const Result r = RunProgram(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
    for (const QString& line : r.err.split('\n', Qt::SkipEmptyParts))
      EXPECT_TRUE(line.startsWith("Pivarel: ")) << line.toStdString();
  }
}

TEST_F(RenderCommandTest, HelpShowsTheProgramsNameNotItsPath) {
  const Result help = RunProgram({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.startsWith("Usage: pivarel-render [options] DESIGN...")) << help.out.toStdString();
  const Result all = RunProgram({"--help-all"});
  EXPECT_EQ(all.code, 0);
  EXPECT_TRUE(all.out.contains("--threads"));
}

// A write that the system refuses says why, an image's as a saved design's; the file size
// limit stands in for a full disk.
TEST_F(RenderCommandTest, WriteErrorNamesItsCause) {
  const struct {
    QStringList args;
    const char* text;
  } cases[] = {
      {{"led.pvrl", "--frames", "64", "--size", "64x64", "-o", "big.bmp32"},
       "Pivarel: cannot write big.bmp32: File too large"},
      {{"led.pvrl", "--save", "big.pvrl"}, "Pivarel: cannot write big.pvrl: File too large"},
  };
  for (const auto& c : cases) {
    const Result r = RunProgram(c.args, [](QProcess& p) {
      p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
      });
    });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
    EXPECT_TRUE(QDir(dir_.path()).entryList({"big*"}, QDir::Files).isEmpty());
  }
}

}  // namespace
