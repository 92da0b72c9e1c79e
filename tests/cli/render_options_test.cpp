#include "cli/render_options.h"

#include <gtest/gtest.h>

namespace {

using cli::ParseOutcome;

ParseOutcome Parse(const QStringList& args, cli::RenderOptions* options = nullptr, QString* text = nullptr) {
  cli::RenderOptions o;
  QString t;
  const ParseOutcome outcome =
      cli::ParseRenderOptions(QStringList{"/some/where/pivarel-render"} + args, o, &t);
  if (options) *options = o;
  if (text) *text = t;
  return outcome;
}

TEST(ParseRenderOptions, OverridesAndLayoutsAreRead) {
  cli::RenderOptions o;
  ASSERT_EQ(Parse({"d.pvrl",
                   "--delay",
                   "40",
                   "--loop",
                   "3",
                   "--bidir",
                   "off",
                   "--background",
                   "#0a0B0c",
                   "--frame-range",
                   "2-5",
                   "--grid",
                   "auto",
                   "--max-side",
                   "4096",
                   "-q",
                   "-y",
                   "--name",
                   "{name}{scale}.png",
                   "--scale",
                   "1,2",
                   "--json",
                   "-",
                   "--json-format",
                   "aseprite"},
                  &o),
            ParseOutcome::kRun);
  EXPECT_EQ(o.delayMs, 40);
  EXPECT_EQ(o.loops, 3);
  EXPECT_EQ(o.bidirectional, false);
  EXPECT_EQ(o.background, 0x0A0B0Cu);
  ASSERT_TRUE(o.frameRange);
  EXPECT_EQ(o.frameRange->first, 2);
  EXPECT_EQ(o.frameRange->last, 5);
  EXPECT_TRUE(o.gridAuto);
  EXPECT_EQ(o.MaxSide(), 4096);
  EXPECT_TRUE(o.quiet);
  EXPECT_TRUE(o.yes);
  EXPECT_EQ(o.jsonFormat, cli::JsonFormat::kAseprite);
  // What a build step runs: a quiet listing of the run, and a JPEG quality.
  ASSERT_EQ(Parse({"d.pvrl", "--list-outputs", "-q", "--quality", "75", "-o", "x.jpg"}, &o),
            ParseOutcome::kRun);
  EXPECT_TRUE(o.listOutputs);
  EXPECT_EQ(o.jpegQuality, 75);
  ASSERT_EQ(Parse({"d.pvrl", "--grid", "auto", "--background", "none", "--frame-range", "7"}, &o),
            ParseOutcome::kRun);
  EXPECT_EQ(o.MaxSide(), cli::kDefaultMaxSide);
  EXPECT_TRUE(o.transparentBackground);
  EXPECT_EQ(o.frameRange->first, 7);
  EXPECT_EQ(o.frameRange->last, 7);
}

// Options that would be ignored, and values out of range, are usage errors that say why.
TEST(ParseRenderOptions, RefusesWhatWouldBeIgnoredOrIsOutOfRange) {
  const struct {
    QStringList args;
    const char* text;
  } cases[] = {
      {{}, "no design"},
      {{"d.pvrl", "--bogus"}, "bogus"},
      {{"d.pvrl", "--frames", "0"}, "--frames"},
      {{"d.pvrl", "--size", "12"}, "--size"},
      {{"d.pvrl", "--horizontal", "--vertical"}, "exclude"},
      {{"d.pvrl", "--style", "1", "--all-styles"}, "exclude"},
      {{"d.pvrl", "--threads", "0"}, "--threads"},
      {{"d.pvrl", "--scale", "1,x"}, "--scale"},
      {{"d.pvrl", "--scale", "2,2"}, "twice"},
      {{"d.pvrl", "--scale-suffix", "_2x"}, "add them with --scale"},
      {{"d.pvrl", "--grid", "3", "--type", "anim"}, "--grid"},
      {{"d.pvrl", "--grid", "auto", "--type", "frames"}, "--grid"},
      {{"d.pvrl", "--grid", "3", "--horizontal"}, "one row"},
      {{"d.pvrl", "--vertical", "--grid", "auto"}, "one column"},
      {{"d.pvrl", "--grid", "0"}, "--grid"},
      {{"d.pvrl", "--list-styles", "--json", "x.json"}, "give --json -"},
      {{"d.pvrl", "--list-dependencies", "--json", "-"}, "--json would do nothing"},
      {{"d.pvrl", "--list-outputs", "--list-styles"}, "exclude each other"},
      {{"d.pvrl", "--list-outputs", "--progress"}, "--progress would do nothing"},
      {{"d.pvrl", "--quality", "0"}, "--quality must be a number from 1 to 100"},
      {{"d.pvrl", "--quality", "101"}, "--quality"},
      {{"d.pvrl", "--list-styles", "--quality", "50"}, "--quality would do nothing"},
      {{"d.pvrl", "--list-styles", "-o", "x.png"}, "--output would do nothing"},
      {{"d.pvrl", "--save", "x.pvrl", "--json", "x.json"}, "--json would do nothing"},
      {{"d.pvrl", "--save", "x.pvrl", "--scale", "2"}, "--scale would do nothing"},
      {{"d.pvrl", "--json-format", "aseprite"}, "needs --json"},
      {{"d.pvrl", "--json", "x.json", "--json-format", "xml"}, "pivarel or aseprite"},
      {{"d.pvrl", "--json", "x.json", "--json-format", "aseprite", "--type", "frames"}, "sprite sheets"},
      {{"d.pvrl", "e.pvrl", "--json", "-"}, "one design"},
      {{"d.pvrl", "--delay", "50", "--type", "strip"}, "--delay"},
      {{"d.pvrl", "--delay", "70000"}, "--delay"},
      {{"d.pvrl", "--loop", "-1"}, "--loop"},
      {{"d.pvrl", "--bidir", "yes"}, "on or off"},
      {{"d.pvrl", "--background", "12345"}, "RRGGBB"},
      {{"d.pvrl", "--background", "red"}, "RRGGBB"},
      {{"d.pvrl", "--frame-range", "5-2"}, "--frame-range"},
      {{"d.pvrl", "--frame-range", "-2"}, "--frame-range"},
      {{"d.pvrl", "--max-side", "0"}, "--max-side"},
      {{"d.pvrl", "-q", "--progress"}, "exclude"},
      {{"d.pvrl", "--name", "sub/{name}.png"}, "without folders"},
      {{"d.pvrl", "--name", "{name}_{count}.png"}, "unknown field {count}"},
      {{"d.pvrl", "--name", "{name.png"}, "without '}'"},
      {{"d.pvrl", "--name", "{name}"}, "extension"},
      {{"d.pvrl", "--name", "{name}.{scale}"}, "extension"},
      {{"d.pvrl", "--name", "{name}.png", "--scale", "1,2"}, "{scale}"},
      {{"d.pvrl", "--name", "{name}_{frames}.png", "--scale", "1,2"}, "{scale}, {width} or {height}"},
  };
  for (const auto& c : cases) {
    QString text;
    EXPECT_EQ(Parse(c.args, nullptr, &text), ParseOutcome::kUsageError) << c.args.join(' ').toStdString();
    EXPECT_TRUE(text.contains(c.text)) << c.args.join(' ').toStdString() << ": " << text.toStdString();
  }
}

TEST(ParseRenderOptions, HelpNamesTheProgramAndHelpAllShowsEveryOption) {
  QString help, all, version;
  ASSERT_EQ(Parse({"--help"}, nullptr, &help), ParseOutcome::kDone);
  ASSERT_EQ(Parse({"--help-all"}, nullptr, &all), ParseOutcome::kDone);
  ASSERT_EQ(Parse({"--version"}, nullptr, &version), ParseOutcome::kDone);
  EXPECT_TRUE(help.startsWith("Usage: pivarel-render [options] DESIGN...")) << help.toStdString();
  EXPECT_TRUE(all.startsWith("Usage: pivarel-render [options] DESIGN..."));
  for (const char* everyday : {"--name", "--grid", "--json-format", "--frame-range", "-q, --quiet", "--yes"})
    EXPECT_TRUE(help.contains(everyday)) << everyday;
  for (const char* advanced : {"--threads", "--kernels", "--scale-suffix"}) {
    EXPECT_FALSE(help.contains(advanced)) << advanced;
    EXPECT_TRUE(all.contains(advanced)) << advanced;
  }
  EXPECT_TRUE(help.contains("--help-all"));
  EXPECT_EQ(version.trimmed(), QString("pivarel-render ") + PIVAREL_VERSION);
}

}  // namespace
