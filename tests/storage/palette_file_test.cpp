#include "storage/palette_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/prompt.h"
#include "support/encoded_bytes.h"

namespace {

TEST(PaletteFileTest, BytesAreHeaderSectionAndTwentyFourKeys) {
  core::Palette pal;
  pal.Col[23] = -1;  // registers are written as signed 32-bit values
  QString text = "[Pal]\n";
  for (int i = 0; i < 23; ++i) text += QString("Col%1=%2\n").arg(i).arg(core::Palette::Defaults()[i]);
  text += "Col23=-1\n";
  EXPECT_EQ(storage::PaletteFileBytes(pal),
            QByteArray("\xFF\xFE\x0D\x00\x0A\x00", 6) + test_support::Utf16(text));
}

TEST(PaletteFileTest, SavedFileLoadsBackAndMissingKeysKeepRegisters) {
  QTemporaryDir dir;
  core::Palette saved;
  for (int i = 0; i < core::kPaletteSize; ++i) saved.Col[i] = 0x010203 * (i + 1);
  ASSERT_TRUE(storage::SavePaletteFile(dir.filePath("a.pvpal"), saved));
  core::Palette loaded;
  ASSERT_TRUE(storage::LoadPaletteFile(dir.filePath("a.pvpal"), loaded));
  EXPECT_EQ(loaded, saved);

  // Only Col3 present: register 3 changes, the others keep their values.
  QFile f(dir.filePath("b.pvpal"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\xFF\xFE", 2) + test_support::Utf16("\r\n[Pal]\nCol3=255\n"));
  f.close();
  core::Palette partial = saved;
  ASSERT_TRUE(storage::LoadPaletteFile(dir.filePath("b.pvpal"), partial));
  core::Palette expected = saved;
  expected.Col[3] = 255;
  EXPECT_EQ(partial, expected);
}

TEST(PaletteFileTest, FailuresChangeNothing) {
  QTemporaryDir dir;
  core::Palette pal;
  pal.Col[0] = 42;
  const core::Palette before = pal;
  EXPECT_FALSE(storage::LoadPaletteFile(dir.filePath("missing.pvpal"), pal));
  EXPECT_EQ(pal, before);

  core::RecordingPrompt prompt;
  EXPECT_FALSE(storage::SavePaletteFile(dir.filePath("no/such/dir/x.pvpal"), pal, &prompt));
  EXPECT_EQ(prompt.messages, QStringList{"File Open Error"});
}

}  // namespace
