#include "render/primitives/texture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <thread>

#include "core/document.h"
#include "core/layer.h"
#include "render/primitives/texture_list.h"

namespace {

using render::BuildTextureList;
using render::SampleTexture;

void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

TEST(BuildTextureList, PatternOrderThenNameWithExtensionsInAnyCase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name :
       {"b.PNG", "a.png", "c.bmp", "z.JPG", "y.jpeg", "x.gif", "notes.txt", "d.png.bak", "A.Gif"})
    Touch(dir.filePath(QString::fromLatin1(name)));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));

  const core::TextureList list = BuildTextureList(dir.path());
  QStringList names, extensions;
  for (const auto& e : list) {
    names << e->Name;
    extensions << e->Extension;
    EXPECT_EQ(e->Path, dir.path() + QLatin1Char('/') + e->Name + e->Extension);
    EXPECT_FALSE(e->Loaded);
  }
  EXPECT_EQ(names, (QStringList{"c", "a", "b", "z", "y", "A", "x"}));
  EXPECT_EQ(extensions, (QStringList{".bmp", ".png", ".PNG", ".JPG", ".jpeg", ".Gif", ".gif"}));
  EXPECT_TRUE(BuildTextureList(dir.filePath(QStringLiteral("missing"))).empty());
  EXPECT_EQ(render::TextureByIndex(list, 1)->Name, QStringLiteral("a"));
  EXPECT_EQ(render::TextureByIndex(list, -1), nullptr);
  EXPECT_EQ(render::TextureByIndex(list, 7), nullptr);
}

TEST(LoadTextureHeights, WeighsTheChannelsAndAlpha) {
  QTemporaryDir dir;
  QImage img(3, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(10, 20, 30, 255));     // 255 * (120 + 30 + 30) / 2550 = 18
  img.setPixel(1, 0, qRgba(255, 255, 255, 128));  // 128 * 2550 / 2550 = 128
  img.setPixel(2, 0, qRgba(255, 255, 255, 0));    // 0
  const QString path = dir.filePath(QStringLiteral("t.png"));
  ASSERT_TRUE(img.save(path));
  core::TextureEntry e;
  e.Path = path;
  render::LoadTextureHeights(e);
  ASSERT_TRUE(e.Loaded);
  ASSERT_EQ(e.Width, 3);
  ASSERT_EQ(e.Height, 1);
  EXPECT_EQ(e.Heights, (std::vector<uint32_t>{18, 128, 0}));
}

TEST(SampleTexture, TruncatesTowardZeroThenWraps) {
  core::TextureEntry e;
  e.Width = 4;
  e.Height = 1;
  e.Heights = {10, 20, 30, 40};
  e.Loaded = true;  // filled in directly: nothing to decode
  struct {
    float x;
    int expected;
  } cases[] = {
      {-0.5f, 20},  // 1.5 -> 1
      {-2.5f, 10},  // -0.5 -> 0
      {-3.5f, 40},  // -1.5 -> -1 -> 3
      {0.0f, 30},   // the centre of the raster samples the centre of the texture
      {6.0f, 10},   // 8 wraps to 0
      {-400.25f, 30},
  };
  for (const auto& c : cases) EXPECT_EQ(SampleTexture(e, c.x, 0, 100), c.expected) << c.x;
  EXPECT_EQ(SampleTexture(e, 1.0f, 0, 50), 10) << "zoom 50 doubles the offset: 2 + 2 = 4 -> 0";
  EXPECT_EQ(SampleTexture(e, 1.0f, 0, 0), 128) << "zoom 0 has no effect";
}

TEST(SampleTexture, UnreadableFileReadsAsNoTexture) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("broken.png"));
  Touch(path);
  core::TextureEntry e;
  e.Path = path;
  EXPECT_EQ(SampleTexture(e, 3, 4, 100), 128);
  EXPECT_TRUE(e.Loaded);
  EXPECT_EQ(e.Width, 0);
}

QString ShippedTextures() {
  return QStringLiteral(PIVAREL_SOURCE_DIR "/data/Texture");
}

TEST(SampleTexture, FirstSamplesFromSeveralThreadsLoadOnce) {
  core::TextureEntry e;
  e.Path = ShippedTextures() + QStringLiteral("/Sand.png");
  std::vector<int> results(8, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { results[static_cast<size_t>(i)] = SampleTexture(e, 5, 7, 100); });
  for (auto& t : threads) t.join();
  ASSERT_EQ(e.Width, 128);
  for (int r : results) EXPECT_EQ(r, results[0]);
  EXPECT_EQ(e.Heights.size(), 128u * 128u);
}

TEST(ShippedTextures, AreListedAndCarryRelief) {
  for (const QString& folder :
       {ShippedTextures(), QStringLiteral(PIVAREL_BINARY_DIR "/share/pivarel/Texture")}) {
    const core::TextureList list = BuildTextureList(folder);
    QStringList names;
    for (const auto& e : list) {
      names << e->Name;
      render::LoadTextureHeights(*e);
      ASSERT_GT(e->Width, 0) << e->Name.toStdString();
      uint32_t lo = 255, hi = 0;
      uint64_t sum = 0;
      for (uint32_t v : e->Heights) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
      }
      EXPECT_GT(hi - lo, 100u) << e->Name.toStdString();
      EXPECT_NEAR(static_cast<double>(sum) / static_cast<double>(e->Heights.size()), 128.0, 20.0)
          << e->Name.toStdString();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Hairline"))) << folder.toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Sand"))) << folder.toStdString();
  }
}

TEST(TextureOffset, UsesTheListEntryOrTheEmbeddedTexture) {
  auto flat = [](uint32_t v) {
    auto e = std::make_shared<core::TextureEntry>();
    e->Width = e->Height = 2;
    e->Heights.assign(4, v);
    e->Loaded = true;
    return e;
  };
  core::Document doc;
  doc.textures = std::make_shared<const core::TextureList>(core::TextureList{flat(200), flat(28)});
  core::Layer layer;
  layer.document = &doc;
  layer.PrimTexture = 50;
  struct {
    int index;
    bool embedded;
    int depth, zoom;
    int expected;
  } cases[] = {
      {0, false, 50, 100, 36},   // (200 - 128) * 50 / 100
      {1, false, 50, 100, -50},  // (28 - 128) * 50 / 100
      {1, false, 33, 100, -33},  // truncates toward zero
      {2, false, 50, 100, 0},    // past the end of the list
      {-1, true, 50, 100, 63},   // embedded (255 - 128) * 50 / 100
      {-1, false, 50, 100, 0},   // no embedded texture
      {0, false, 0, 100, 0},     // depth 0
      {0, false, 50, 0, 0},      // zoom 0
  };
  for (const auto& c : cases) {
    layer.TextureIndex = c.index;
    layer.EmbeddedTexture = c.embedded ? flat(255) : nullptr;
    layer.PrimTexture = c.depth;
    layer.PrimTexZoom = c.zoom;
    EXPECT_EQ(render::TextureOffset(layer, 1.5f, -2.5f), c.expected) << c.index;
    EXPECT_EQ(render::ResolveLayerTexture(layer, doc.textures.get()).Offset(1.5f, -2.5f), c.expected)
        << c.index;
  }
}

}  // namespace
