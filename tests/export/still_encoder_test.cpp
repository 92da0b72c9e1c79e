#include "export/still_encoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "export/image_file_type.h"
#include "external_tools.h"
#include "storage/atomic_file.h"

namespace {

using exports::ImageFileType;
using exports::PixelView;

TEST(ImageFileType, ExtensionsAndBackgrounds) {
  struct Case {
    const char* ext;
    std::optional<ImageFileType> type;
  };
  const Case cases[] = {{"bmp", ImageFileType::kBmp24},   {"BMP24", ImageFileType::kBmp24},
                        {"bmp32", ImageFileType::kBmp32}, {"Png", ImageFileType::kPng},
                        {"tga", ImageFileType::kTga},     {"jpg", ImageFileType::kJpeg},
                        {"gif", ImageFileType::kGif},     {"jpeg", std::nullopt},
                        {"tiff", std::nullopt},           {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(exports::ImageFileTypeFromExtension(c.ext), c.type) << c.ext;
  EXPECT_TRUE(exports::NeedsOpaqueBackground(ImageFileType::kBmp24));
  EXPECT_TRUE(exports::NeedsOpaqueBackground(ImageFileType::kJpeg));
  EXPECT_TRUE(exports::NeedsOpaqueBackground(ImageFileType::kGif));
  EXPECT_FALSE(exports::NeedsOpaqueBackground(ImageFileType::kPng));
  EXPECT_FALSE(exports::NeedsOpaqueBackground(ImageFileType::kBmp32));
  EXPECT_FALSE(exports::NeedsOpaqueBackground(ImageFileType::kTga));
}

TEST(ComposeOverBlack, BlendsByAlphaAndMakesOpaque) {
  const uint32_t px[4] = {0xFF123456u, 0x80FFFFFFu, 0x00FFFFFFu, 0x40FF8000u};
  const core::LayerBitmap out = exports::ComposeOverBlack({px, 4, 1, 4});
  EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0xFF123456u, 0xFF808080u, 0xFF000000u, 0xFF402000u}));
}

// Every type decodes (by an independent reader) to the right size and pixel; the
// types with alpha keep a half-transparent pixel, the others do not.
TEST(EncodeStill, EveryTypeDecodesWithItsDepth) {
  REQUIRE_TOOL("convert");
  std::vector<uint32_t> px(6 * 4, 0xFF2040C0u);
  px[0] = 0x80FF0000u;
  const PixelView image{px.data(), 6, 4, 6};
  struct Case {
    ImageFileType type;
    const char* ext;
    bool alpha;
  };
  const Case cases[] = {{ImageFileType::kBmp32, "bmp", true}, {ImageFileType::kBmp24, "bmp", false},
                        {ImageFileType::kPng, "png", true},   {ImageFileType::kTga, "tga", true},
                        {ImageFileType::kJpeg, "jpg", false}, {ImageFileType::kGif, "gif", false}};
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString("image.%1").arg(c.ext));
    ASSERT_TRUE(storage::WriteFileAtomically(path, exports::EncodeStill(image, c.type))) << c.ext;
    // ImageMagick prints width, height and then the pixel at (5, 3) and the alpha at (0, 0).
    auto r = testing_tools::RunTool(
        "convert", {path, "-format",
                    "%w %h %[fx:int(255*p{5,3}.r)] "
                    "%[fx:int(255*p{5,3}.g)] %[fx:int(255*p{5,3}.b)] %[fx:int(255*p{0,0}.a)]",
                    "info:"});
    ASSERT_EQ(r.exit_code, 0) << r.err.constData();
    const QStringList f = QString::fromUtf8(r.out).split(' ');
    ASSERT_EQ(f.size(), 6) << r.out.constData();
    EXPECT_EQ(f[0], "6");
    EXPECT_EQ(f[1], "4");
    const int tolerance = c.type == ImageFileType::kJpeg ? 12 : 1;
    EXPECT_NEAR(f[2].toInt(), 0x20, tolerance) << c.ext;
    EXPECT_NEAR(f[3].toInt(), 0x40, tolerance) << c.ext;
    EXPECT_NEAR(f[4].toInt(), 0xC0, tolerance) << c.ext;
    if (c.alpha)
      EXPECT_NEAR(f[5].toInt(), 0x80, 1) << c.ext;
    else
      EXPECT_EQ(f[5].toInt(), 255) << c.ext;
  }
}

TEST(AtomicFile, FailedWriteLeavesThePreviousFileAndNoTemporaries) {
  QTemporaryDir dir;
  const QString path = dir.filePath("strip.png");
  ASSERT_TRUE(storage::WriteFileAtomically(path, "old"));
  // A target inside a folder that does not exist cannot be written.
  EXPECT_FALSE(storage::WriteFilesAtomically({{path, "new"}, {dir.filePath("missing/x.png"), "new"}}));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"strip.png"});

  EXPECT_TRUE(storage::WriteFilesAtomically({{path, "new"}, {dir.filePath("strip1.png"), "one"}}));
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "new");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"strip.png", "strip1.png"}));
}

TEST(AtomicFile, NameNearTheFileSystemLimitCanBeWritten) {
  QTemporaryDir dir;
  // 251 + 4 bytes: a legal name, too long to take a temporary suffix as well.
  const QString name = QString(251, u'a') + QStringLiteral(".png");
  EXPECT_TRUE(storage::WriteFilesAtomically({{dir.filePath(name), "data"}}));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

}  // namespace
