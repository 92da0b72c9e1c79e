#include "cli/output_names.h"

#include <gtest/gtest.h>

#include "cli/grid_fit.h"
#include "cli/name_pattern.h"

namespace {

// The scale suffix stays last, just before the extension, where frameworks look for it;
// the style's suffix goes before the frame counter.
TEST(DefaultOutputFiles, SuffixPlacement) {
  const struct {
    const char* base;
    const char* style;
    const char* scale;
    int frameFiles;
    QStringList files;
  } cases[] = {
      {"fr.png", "", "", 0, {"fr.png"}},
      {"out/fr.png", "_big", "@2x", 0, {"out/fr_big@2x.png"}},
      {"fr.png", "", "@2x", 3, {"fr@2x.png", "fr1@2x.png", "fr2@2x.png"}},
      {"fr.png", "", "_2x", 2, {"fr_2x.png", "fr1_2x.png"}},
      {"fr000.png", "", "#3x", 2, {"fr000#3x.png", "fr001#3x.png"}},
      {"f.png", "_2", "@2x", 2, {"f_2_0@2x.png", "f_2_1@2x.png"}},
      {"f9.png", "_big", "", 2, {"f_big_9.png", "f_big_10.png"}},
      {"a.b/f", "", "@2x", 2, {"a.b/f@2x", "a.b/f1@2x"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cli::DefaultOutputFiles(c.base, c.style, c.scale, c.frameFiles), c.files) << c.base;
}

// Style names keep every script; only what cannot stand in a file name is replaced.
TEST(StyleSuffix, KeepsLettersOfEveryScript) {
  const struct {
    QString name;
    QString suffix;
  } cases[] = {
      {QString::fromUtf16(u"Größe Ω 日本"), QString::fromUtf16(u"_Größe_Ω_日本")},
      {QString::fromUtf16(u"日本語"), QString::fromUtf16(u"_日本語")},
      {QString::fromUtf16(u"مرحبا नमस्ते 😀"), QString::fromUtf16(u"_مرحبا_नमस्ते_😀")},
      {QString::fromUtf16(u"v1.2 (dark) & big-dial_#3"), QString::fromUtf16(u"_v1.2_(dark)_&_big-dial_#3")},
      {"a/b\\c<d>e:f\"g|h?i*j", "_a_b_c_d_e_f_g_h_i_j"},
      {QString::fromUtf16(u"tab\tnbsp\u00a0ideo\u3000ls\u2028x"), "_tab_nbsp_ideo_ls_x"},
      {QString::fromUtf16(u"evil\u202egnp.exe"), "_evil_gnp.exe"},
      {QStringLiteral("lone") + QChar(0xD800) + QStringLiteral("x"), "_lone_x"},
      {"  ", "_4"},
      {"", "_4"},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::StyleSuffix(c.name, 4), c.suffix) << c.name.toStdString();
  // Names that differ only in case or in replaced characters still get files of their own.
  EXPECT_EQ(cli::StyleSuffixes({QString::fromUtf16(u"Öl"), QString::fromUtf16(u"öL"), "a b", "a_b"}),
            QStringList({QString::fromUtf16(u"_Öl"), QString::fromUtf16(u"_öL_2"), "_a_b", "_a_b_4"}));
}

TEST(NamePattern, ExpandsEveryField) {
  const struct {
    const char* pattern;
    cli::NameFields fields;
    const char* name;
  } cases[] = {
      {"{name}_{frame000}{scale}.png", {"dial", "1", 7, "@2x"}, "dial_007@2x.png"},
      {"{name}_{frame000}{scale}.png", {"dial", "1", 1234, ""}, "dial_1234.png"},
      {"{frame}.{name}.gif", {"d", "s", 0, ""}, "0.d.gif"},
      {"{style}-{frame0}.bmp32", {"d", "Dark", 3, ""}, "Dark-3.bmp32"},
      {"plain.png", {"d", "s", 3, "@2x"}, "plain.png"},
  };
  for (const auto& c : cases) {
    QString error;
    const auto p = cli::NamePattern::Parse(c.pattern, &error);
    ASSERT_TRUE(p) << c.pattern << ": " << error.toStdString();
    EXPECT_EQ(p->Expand(c.fields), c.name) << c.pattern;
  }
  const auto p = cli::NamePattern::Parse("{name}{frame00}.png", nullptr);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->UsesFrame());
  EXPECT_FALSE(p->UsesStyle());
  EXPECT_FALSE(p->UsesScale());
}

TEST(OutputFileType, ExtensionsChooseTheType) {
  using T = exports::ImageFileType;
  const struct {
    const char* name;
    std::optional<T> type;
    bool animation;
  } cases[] = {
      {"a.png", T::kPng, false},  {"a.APNG", T::kPng, true},        {"a.jpeg", T::kJpeg, false},
      {"a.jpg", T::kJpeg, false}, {"a.bmp", T::kBmp24, false},      {"a.bmp32", T::kBmp32, false},
      {"a.tga", T::kTga, false},  {"a.gif", T::kGif, false},        {"a.webp", std::nullopt, false},
      {"a", std::nullopt, false}, {"a.png/b", std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto t = cli::OutputFileTypeOf(c.name);
    ASSERT_EQ(t.has_value(), c.type.has_value()) << c.name;
    if (!t) continue;
    EXPECT_EQ(t->type, *c.type) << c.name;
    EXPECT_EQ(t->animation, c.animation) << c.name;
  }
  EXPECT_TRUE(cli::UnknownTypeMessage("a.webp").startsWith("Unknown File Type: a.webp"));
  EXPECT_TRUE(cli::UnknownTypeMessage("a").startsWith("Unknown File Type: a"));
  EXPECT_TRUE(
      cli::UnknownTypeMessage("a.webp").contains(".apng, .bmp, .bmp24, .bmp32, .tga, .jpg, .jpeg, .gif"));
}

// --grid auto keeps the design's layout where it fits, else stays within the limit.
TEST(AutoGridColumns, StaysWithinTheLimit) {
  const struct {
    int w, h, frames, maxSide;
    bool horizontal;
    int columns;
  } cases[] = {
      {64, 64, 100, 16384, true, 100},  // fits in one row
      {64, 64, 100, 16384, false, 1},   // fits in one column
      {64, 64, 300, 16384, true, 256},  // 256 x 64 = 16384 wide, 2 rows
      {64, 64, 300, 16384, false, 2},   // 256 rows fit: 2 columns of 150
      {128, 128, 16384, 16384, true, 128}, {128, 128, 16385, 16384, true, 0},  // 129 rows would be needed
      {200, 10, 3, 100, true, 0},                                              // a frame wider than the limit
      {10, 10, 7, 30, false, 3},  // 3 rows fit: 3 columns, 3 rows
  };
  for (const auto& c : cases) {
    const int columns = cli::AutoGridColumns(c.w, c.h, c.frames, c.maxSide, c.horizontal);
    EXPECT_EQ(columns, c.columns) << c.w << "x" << c.h << " x " << c.frames << " in " << c.maxSide;
    if (columns > 0) {
      const int rows = (c.frames + columns - 1) / columns;
      EXPECT_LE(int64_t{columns} * c.w, c.maxSide);
      EXPECT_LE(int64_t{rows} * c.h, c.maxSide);
    }
  }
}

}  // namespace
