#include "shell_preview/preview_extract.h"

#include <gtest/gtest.h>

#include <random>

#include "shell_preview/fixtures.h"

using namespace shellpreview;

namespace {

QSize DecodedSize(const std::optional<QByteArray>& bytes) {
  if (!bytes) return QSize();
  return QImage::fromData(*bytes).size();
}

TEST(PreviewExtract, DocumentGivesItsFirstPictureWithTheSignatureRestored) {
  const QByteArray doc = fixtures::Document({fixtures::Png(40, 20, Qt::red), fixtures::Png(7, 9, Qt::blue)});
  const auto png = ExtractImageBytes(doc);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(DecodedSize(png), QSize(40, 20));
}

TEST(PreviewExtract, PngFileIsTakenAsAWhole) {
  const QByteArray png = fixtures::Png(5, 6, Qt::green);
  EXPECT_EQ(ExtractImageBytes(png), png);
}

TEST(PreviewExtract, BadStartsAndLengthsGiveNoImage) {
  QByteArray doc = fixtures::Document({fixtures::Png(4, 4, Qt::red)});
  QByteArray shortV = doc, longV = doc;
  fixtures::PutLe32(shortV, 2, 5);
  fixtures::PutLe32(longV, 2, static_cast<uint32_t>(doc.size() + 1));
  const struct {
    const char* name;
    QByteArray file;
  } cases[] = {
      {"empty", QByteArray()},
      {"one byte", QByteArray("P")},
      {"no magic", QByteArray("hello world")},
      {"truncated length", QByteArray("PV\x10", 3)},
      {"V below 6", shortV},
      {"V beyond the end", longV},
      {"skin without the tag", fixtures::Utf16(QString(QChar(0xFEFF)) + "\r\n[Nope]\r\n")},
  };
  for (const auto& c : cases) EXPECT_FALSE(ExtractImageBytes(c.file).has_value()) << c.name;
  // V exactly at the end is fine.
  QByteArray exact = fixtures::Document({fixtures::Png(4, 4, Qt::red)}, "");
  EXPECT_EQ(DecodedSize(ExtractImageBytes(exact)), QSize(4, 4));
}

TEST(SkinValue, DecodesMarkedGroupsAndPlainUnits) {
  // 56 payload bits 0x01..0x07 packed into four 14-bit units with the 10 marker.
  const uint64_t bits = 0x01020304050607ULL;
  char16_t units[6];
  for (int k = 0; k < 4; ++k) units[k] = static_cast<char16_t>(0x8000 | ((bits >> (14 * (3 - k))) & 0x3FFF));
  units[4] = 0x0141;  // plain: low byte 0x41
  units[5] = 0x7F42;  // below 0x8000: plain 0x42
  EXPECT_EQ(DecodeSkinValue(units, 6), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x41\x42", 9));

  const char16_t plain[] = {0x0031, 0x0032, 0x1233};
  EXPECT_EQ(DecodeSkinValue(plain, 3), QByteArray("123"));

  std::vector<char16_t> many(600, 0x0041);
  EXPECT_EQ(DecodeSkinValue(many.data(), 600).size(), kSkinBytesPerLine);
}

TEST(SkinFile, ThumbnailSectionAfterTheStartIsFound) {
  const QByteArray png = fixtures::Png(12, 8, Qt::red);
  QStringList lines{"Name=dial"};
  lines << fixtures::ThumbnailSection(png) << "[End]";
  EXPECT_EQ(ExtractImageBytes(fixtures::Skin(lines)), png);
}

TEST(SkinFile, RewindingSearchFindsTheSectionUntilEnd) {
  // The forward search stops at the first other section; the second search reads again
  // from the start of the file and stops at "[End]".
  const QByteArray png = fixtures::Png(3, 3, Qt::blue);
  const QStringList section = fixtures::ThumbnailSection(png);
  QStringList found{"[Other]", "A=1"};
  found << section << "[End]";
  EXPECT_EQ(ExtractImageBytes(fixtures::Skin(found)), png);

  QStringList afterEnd{"[Other]", "[End]"};
  afterEnd << section;
  EXPECT_FALSE(ExtractImageBytes(fixtures::Skin(afterEnd)).has_value());
}

TEST(SkinFile, T0IsLookedUpAnywhereInTheSectionWhenNotFirst) {
  const QByteArray png = fixtures::Png(2, 5, Qt::green);
  QStringList section = fixtures::ThumbnailSection(png);
  section.insert(1, "Comment=x");
  // T0 is not the first line, so it is searched for; T1.. follow it.
  EXPECT_EQ(ExtractImageBytes(fixtures::Skin(section)), png);
}

TEST(SkinFile, LongLinesAndValuesStayInBounds) {
  QString longValue(5000, QChar(0x0141));
  const QByteArray file = fixtures::Skin({"[Thumbnail]", "T0=" + longValue, "T1=" + longValue});
  const auto bytes = ExtractImageBytes(file);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 2 * kSkinBytesPerLine);
  EXPECT_EQ(bytes->at(0), 'A');
}

TEST(PreviewExtract, RandomAndMutatedInputsNeverFail) {
  std::mt19937 rng(1234);
  const QByteArray doc = fixtures::Document({fixtures::Png(16, 16, Qt::red)});
  const QByteArray skin = fixtures::Skin(fixtures::ThumbnailSection(fixtures::Png(4, 4, Qt::red)));
  const QByteArray seeds[] = {doc, skin, fixtures::Png(3, 3, Qt::blue)};
  for (int i = 0; i < 3000; ++i) {
    QByteArray input;
    if (i % 3 == 0) {
      input.resize(static_cast<qsizetype>(rng() % 200));
      for (auto& c : input) c = static_cast<char>(rng());
      if (i % 6 == 0 && input.size() >= 2) input[0] = 'P', input[1] = 'V';
    } else {
      input = seeds[rng() % 3];
      const int edits = 1 + static_cast<int>(rng() % 8);
      for (int e = 0; e < edits; ++e) {
        const qsizetype at = static_cast<qsizetype>(rng() % static_cast<uint32_t>(input.size()));
        input[at] = static_cast<char>(rng());
      }
      if (rng() % 4 == 0) input.truncate(static_cast<qsizetype>(rng() % static_cast<uint32_t>(input.size())));
    }
    const auto out = ExtractImageBytes(input);
    if (out) (void)QImage::fromData(*out);
  }
}

}  // namespace
