#include "export/frame_sequence.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimationFrameSequence, ForwardAndBackAgain) {
  struct Case {
    int frames;
    bool bidirectional;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {4, true, {0, 1, 2, 3, 2, 1}},
      {4, false, {0, 1, 2, 3}},
      {3, true, {0, 1, 2, 1}},
      {2, true, {0, 1}},  // too short to come back
      {1, true, {0}},
      {0, true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exports::AnimationFrameSequence(c.frames, c.bidirectional), c.expected) << c.frames;
}

}  // namespace
