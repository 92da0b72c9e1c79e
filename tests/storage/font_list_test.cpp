#include "storage/font_list.h"

#include <gtest/gtest.h>

namespace {

TEST(FontList, SortedScalableWithoutVerticalVariantsOrRepeats) {
  const auto list = storage::BuildFontList();
  ASSERT_FALSE(list.empty());
  bool dejaVu = false;
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_FALSE(list[i].faceName.startsWith('@'));
    EXPECT_EQ(list[i].faceName, list[i].family);
    if (i > 0) {
      EXPECT_LT(QString::compare(list[i - 1].faceName, list[i].faceName, Qt::CaseSensitive), 0);
    }
    dejaVu = dejaVu || list[i].faceName == "DejaVu Sans";
  }
  EXPECT_TRUE(dejaVu);
  EXPECT_EQ(storage::FontListNames().size(), static_cast<qsizetype>(list.size()));
}

TEST(FontList, CapacityStopsEnumeration) {
  EXPECT_EQ(storage::BuildFontList(1).size(), 1u);
  EXPECT_TRUE(storage::BuildFontList(0).empty());
}

TEST(FontIsInstalled, InstalledFamiliesAndMetricCompatibleAliases) {
  const struct {
    const char* name;
    bool installed;
  } cases[] = {
      {"DejaVu Sans", true},
      {"dejavu sans", true},
      {"Liberation Sans", true},
      {"Arial", true},            // Liberation Sans stands in
      {"Times New Roman", true},  // Liberation Serif
      {"Courier New", true},      // Liberation Mono
      {"No Such Font Family 12345", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(storage::FontIsInstalled(c.name), c.installed) << c.name;
}

}  // namespace
