#include "core/primitive_table.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(PrimitiveTableTest, LookupsByNameAndLegacyCode) {
  struct Case {
    int code;
    const char* name;
    int32_t legacy;
  };
  const Case cases[] = {{0, "None", 1315925605},      {1, "Image", 4812135},  {5, "WaveCircle", 22339},
                        {12, "H-Lines", 18508},       {13, "V-Lines", 22092}, {15, "Shape", 21320},
                        {3, "CircleFill", 1178823026}};
  for (const Case& c : cases) {
    EXPECT_EQ(PrimitiveByName(QString(c.name)), c.code);
    EXPECT_EQ(PrimitiveByLegacyCode(c.legacy), c.code);
    EXPECT_EQ(PrimitiveName(c.code), c.name);
  }
  // Every entry round-trips and sits at its own index.
  for (int i = 0; i < kPrimitiveCount; ++i) {
    EXPECT_EQ(PrimitiveTable()[static_cast<size_t>(i)].code, i);
    EXPECT_EQ(PrimitiveByName(PrimitiveName(i)), i);
  }
  EXPECT_EQ(PrimitiveByName(u"circle"), -1) << "exact, case-sensitive";
  EXPECT_EQ(PrimitiveByName(u""), -1);
  EXPECT_EQ(PrimitiveByLegacyCode(0), -1);
  EXPECT_EQ(PrimitiveName(16), "");
  EXPECT_EQ(PrimitiveName(-1), "");
}

}  // namespace
}  // namespace core
