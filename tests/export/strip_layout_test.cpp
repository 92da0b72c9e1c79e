#include "export/strip_layout.h"

#include <gtest/gtest.h>

namespace {

using exports::FrameFileName;
using exports::StripLayout;

TEST(StripLayout, SizesAndFramePlaces) {
  struct Case {
    StripLayout layout;
    int width, height, frame, x, y;
  };
  const Case cases[] = {
      {StripLayout::Horizontal(64, 48, 3), 192, 48, 2, 128, 0},
      {StripLayout::Vertical(64, 48, 3), 64, 144, 2, 0, 96},
      {StripLayout::Grid(10, 20, 7, 3), 30, 60, 4, 10, 20},  // rows of 3: 3 + 3 + 1
      {StripLayout::Grid(10, 20, 7, 3), 30, 60, 6, 0, 40},
      {StripLayout::Grid(10, 20, 2, 5), 20, 20, 1, 10, 0},  // more columns than frames
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.layout.Valid());
    EXPECT_EQ(c.layout.Width(), c.width);
    EXPECT_EQ(c.layout.Height(), c.height);
    EXPECT_EQ(c.layout.FrameX(c.frame), c.x);
    EXPECT_EQ(c.layout.FrameY(c.frame), c.y);
  }
}

TEST(StripLayout, RefusesEmptyAndOverflowingLayouts) {
  EXPECT_FALSE(StripLayout::Horizontal(0, 10, 3).Valid());
  EXPECT_FALSE(StripLayout::Vertical(10, 10, 0).Valid());
  EXPECT_FALSE(StripLayout::Horizontal(70000, 10, 40000).Valid());
  EXPECT_FALSE(StripLayout::Vertical(10, 70000, 40000).Valid());
}

TEST(FrameFileName, IncrementsTrailingDigits) {
  struct Case {
    const char* path;
    int frame;
    const char* expected;
  };
  const Case cases[] = {
      {"dial.png", 0, "dial.png"},
      {"dial.png", 1, "dial1.png"},
      {"dial.png", 2, "dial2.png"},
      {"dial000.png", 1, "dial001.png"},
      {"dial000.png", 12, "dial012.png"},
      {"f99.png", 1, "f100.png"},
      {"f09.png", 1, "f10.png"},
      {"f0999.png", 1, "f1000.png"},
      {"a.tga", 2, "a2.tga"},
      {"frame7", 3, "frame10"},  // no extension: digits at the very end
      {"noext", 2, "noext2"},
      {"out.v2/dial.png", 1, "out.v2/dial1.png"},  // a dot in a folder name is not an extension
      {"out/12.png", 1, "out/13.png"},
      {"x.tar.gz", 1, "x.tar1.gz"},
      {"big99999999999999999999.png", 1, "big100000000000000000000.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FrameFileName(QString::fromUtf8(c.path), c.frame), QString::fromUtf8(c.expected)) << c.path;
}

}  // namespace
