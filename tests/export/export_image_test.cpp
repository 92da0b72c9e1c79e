#include "export/export_image.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <mutex>

#include "core/document.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "export/export_dialog_filters.h"
#include "export/png_chunks.h"
#include "export/preview_renderer.h"
#include "external_tools.h"
#include "gif_test_decoder.h"
#include "storage/image_io.h"

namespace {

using exports::ExportStatus;

// A red disc that fades in over three frames of 8 x 6, over a blue background colour.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc_));
    doc_.prompt = &prompt_;
    doc_.NewDesign();
    core::Prefs& p = doc_.prefs;
    p.OutputSizeX() = 8;
    p.OutputSizeY() = 6;
    p.RenderFrames = 3;
    p.PreviewFrames = 2;
    p.OverSampling = 1;
    p.BkColorR = 0;
    p.BkColorG = 0;
    p.BkColorB = 255;
    core::Layer& disc = *doc_.layers[0];
    disc.Primitive = core::kPrimCircleFill;
    disc.Zoom = {60.0f, 60.0f, 0, 0};
    disc.Alpha = {20, 100, 1, 0};
    doc_.RecomputeDerivedSizes();
    doc_.MarkAllDirty();
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }
  core::LayerBitmap Decode(const QString& name) const {
    storage::DecodedImage image;
    EXPECT_TRUE(storage::DecodeImageFile(Path(name), image)) << name.toStdString();
    return std::move(image.bitmap);
  }

  QTemporaryDir dir_;
  core::RecordingPrompt prompt_;
  core::Document doc_;
};

TEST_F(ExportTest, StripOfEveryTypeHasTheStripSizeAndItsBackground) {
  struct Case {
    const char* name;
    int align;  // AlignHorizontal: only 1 puts the frames side by side
    bool opaque;
  };
  const Case cases[] = {{"s.png", 1, false}, {"s.bmp", 0, true},  {"s.jpg", 1, true},  {"s.gif", 0, true},
                        {"s.tga", 1, false}, {"S.PNG", 0, false}, {"s2.png", 2, false}};
  for (const Case& c : cases) {
    doc_.prefs.AlignHorizontal = c.align;
    const bool horizontal = c.align == 1;
    ASSERT_EQ(exports::Export(doc_, Path(c.name)), ExportStatus::kWritten) << c.name;
    if (QString(c.name).endsWith(".tga")) {
      QFile f(Path(c.name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray header = f.read(18);
      EXPECT_EQ(header.mid(12, 4), QByteArray("\x18\x00\x06\x00", 4));  // 24 x 6
      continue;
    }
    const core::LayerBitmap image = Decode(c.name);
    EXPECT_EQ(image.width, horizontal ? 24 : 8) << c.name;
    EXPECT_EQ(image.height, horizontal ? 6 : 18) << c.name;
    // The corner lies outside the disc: background colour for the types without alpha.
    const uint32_t corner = image.At(0, 0);
    if (c.opaque) {
      EXPECT_EQ(corner >> 24, 0xFFu) << c.name;
      EXPECT_GT(corner & 0xFF, 0xE0u) << c.name;
      EXPECT_LT((corner >> 16) & 0xFF, 0x20u) << c.name;
    } else {
      EXPECT_EQ(corner >> 24, 0u) << c.name;
    }
  }
  EXPECT_TRUE(prompt_.messages.isEmpty());
}

TEST_F(ExportTest, BmpWithAlphaThroughTheForcedType) {
  ASSERT_EQ(exports::Export(doc_, Path("a.bmp"), ".bmp32"), ExportStatus::kWritten);
  QFile f(Path("a.bmp"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bmp = f.readAll();
  ASSERT_GT(bmp.size(), 30);
  EXPECT_EQ(static_cast<int>(bmp[28]), 32);  // bits per pixel
}

TEST_F(ExportTest, IndividualFramesGetNumberedNamesAndTheirOwnPixels) {
  doc_.prefs.ImageType = 1;
  QStringList written;
  ASSERT_EQ(exports::Export(doc_, Path("a.png"), {}, &written), ExportStatus::kWritten);
  EXPECT_EQ(written, (QStringList{Path("a.png"), Path("a1.png"), Path("a2.png")}));
  doc_.prefs.ImageType = 0;
  ASSERT_EQ(exports::Export(doc_, Path("strip.png")), ExportStatus::kWritten);
  const core::LayerBitmap strip = Decode("strip.png");
  for (int j = 0; j < 3; ++j) {
    const core::LayerBitmap frame = Decode(j == 0 ? "a.png" : QString("a%1.png").arg(j));
    ASSERT_EQ(frame.width, 8);
    ASSERT_EQ(frame.height, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(frame.At(x, y), strip.At(x, 6 * j + y)) << j << " " << x << "," << y;
  }
  // The disc fades in, so the centre's alpha grows from frame to frame.
  EXPECT_LT(strip.At(4, 3) >> 24, strip.At(4, 9) >> 24);
  EXPECT_LT(strip.At(4, 9) >> 24, strip.At(4, 15) >> 24);
}

TEST_F(ExportTest, AnimationsInGifAndPng) {
  doc_.prefs.ImageType = 2;
  doc_.prefs.AnimBiDir = 1;
  doc_.prefs.AnimDuration = 25;
  ASSERT_EQ(exports::Export(doc_, Path("anim.png")), ExportStatus::kWritten);
  QFile png(Path("anim.png"));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  const auto chunks = exports::ParsePngChunks(png.readAll());
  ASSERT_TRUE(chunks.has_value());
  ASSERT_EQ((*chunks)[1].type, "acTL");
  EXPECT_EQ(exports::ReadBigEndian32((*chunks)[1].data.constData()), 4u);  // 0 1 2 1

  ASSERT_EQ(exports::Export(doc_, Path("anim.gif")), ExportStatus::kWritten);
  QFile gif(Path("anim.gif"));
  ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
  const auto decoded = testing_tools::DecodeGif(gif.readAll());
  ASSERT_TRUE(decoded.ok);
  ASSERT_EQ(decoded.frames.size(), 4u);
  EXPECT_EQ(decoded.frames[1], decoded.frames[3]);
  EXPECT_NE(decoded.frames[0], decoded.frames[2]);
  EXPECT_EQ(decoded.frames[0][0], 0x0000FFu);  // composed on the background colour
}

TEST_F(ExportTest, RefusalsShowTheirMessageAndWriteNothing) {
  struct Case {
    const char* name;
    const char* forced;
    int image_type;
    const char* message;
  };
  const Case cases[] = {
      {"noext", "", 0, "Unknown File Type"},
      {"strip.jpeg", "", 0, "Unknown File Type"},
      {"strip.pvrl", "", 0, "Unknown File Type"},
      {"anim.bmp", "", 2, "Only .gif/.png support Animation"},
      {"anim.png", ".tga", 2, "Only .gif/.png support Animation"},
  };
  for (const Case& c : cases) {
    prompt_.messages.clear();
    doc_.prefs.ImageType = c.image_type;
    EXPECT_EQ(exports::Export(doc_, Path(c.name), c.forced), ExportStatus::kRefused) << c.name;
    EXPECT_EQ(prompt_.messages, QStringList{c.message}) << c.name;
  }
  EXPECT_TRUE(Files().isEmpty());
  // The forced type wins over the name's extension.
  doc_.prefs.ImageType = 0;
  ASSERT_EQ(exports::Export(doc_, Path("strip.jpeg"), ".jpg"), ExportStatus::kWritten);
  QFile f(Path("strip.jpeg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(3), QByteArray("\xFF\xD8\xFF", 3));
}

TEST_F(ExportTest, FailedWriteLeavesThePreviousFileAlone) {
  ASSERT_EQ(exports::Export(doc_, Path("strip.tga")), ExportStatus::kWritten);
  QFile f(Path("strip.tga"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  // 3 frames of 30000 pixels side by side do not fit the TGA header's 16-bit width.
  doc_.prefs.OutputSizeX() = 30000;
  doc_.prefs.OutputSizeY() = 1;
  doc_.prefs.OverSampling = 0;
  doc_.prefs.AlignHorizontal = 1;
  EXPECT_EQ(exports::Export(doc_, Path("strip.tga")), ExportStatus::kNotWritten);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  EXPECT_EQ(Files(), QStringList{"strip.tga"});
  EXPECT_EQ(exports::Export(doc_, Path("missing/strip.png")), ExportStatus::kNotWritten);
}

TEST_F(ExportTest, ViewModeAndFrameCountAreRestored) {
  ASSERT_EQ(doc_.viewMode, core::kViewPreview);
  ASSERT_EQ(exports::Export(doc_, Path("s.png")), ExportStatus::kWritten);
  EXPECT_EQ(doc_.viewMode, core::kViewPreview);
  EXPECT_EQ(doc_.prefs.FrameCount, 2);
}

TEST_F(ExportTest, PreviewPictureIsTheTestPositionFrameAtOutputSize) {
  doc_.TestPos = 10000;  // the last frame: the disc fully opaque
  exports::RenderedPreviewSource previews;
  storage::DecodedImage image;
  ASSERT_TRUE(storage::DecodeImageData(previews.PreviewPng(doc_, 0), image));
  EXPECT_EQ(image.bitmap.width, 8);
  EXPECT_EQ(image.bitmap.height, 6);
  EXPECT_EQ(image.bitmap.At(4, 3) >> 24, 0xFFu);
  EXPECT_EQ(image.bitmap.At(0, 0) >> 24, 0u);
}

}  // namespace

namespace {

TEST(DialogExportType, FiltersForceTypesOrCheckTheExtension) {
  struct Case {
    int filter;
    const char* name;
    std::optional<exports::ImageFileType> type;
    const char* forced;
  };
  using T = exports::ImageFileType;
  const Case cases[] = {
      {1, "strip.jpeg", std::nullopt, ""},  // refused with "Unknown File Type"
      {6, "strip.jpeg", T::kJpeg, ".jpg"},   {1, "strip.BMP", T::kBmp24, ""},
      {1, "strip.bmp32", std::nullopt, ""},  // the dialog's own list is the five plain names
      {2, "strip.bmp", T::kBmp32, ".bmp32"}, {3, "strip.bmp", T::kBmp24, ".bmp24"},
      {7, "anything", T::kGif, ".gif"},      {8, "strip.tga", T::kTga, ""},
      {8, "strip.tiff", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    QString forced;
    const exports::TypeChoice choice = exports::DialogExportType(c.filter, c.name, &forced);
    EXPECT_EQ(choice.type, c.type) << c.filter << " " << c.name;
    EXPECT_EQ(forced, QString(c.forced)) << c.filter << " " << c.name;
    if (!c.type) {
      EXPECT_EQ(choice.message, "Unknown File Type");
    }
  }
  int count = 0;
  const exports::ExportDialogFilter* filters = exports::ExportDialogFilters(&count);
  ASSERT_EQ(count, 8);
  EXPECT_STREQ(filters[0].label, "All Image(Depends on ext)");
  EXPECT_STREQ(filters[5].patterns, "*.jpg;*.jpeg");
}

}  // namespace
