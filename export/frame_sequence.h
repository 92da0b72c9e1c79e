#pragma once
// The order in which rendered frames are played in an animation: 0 .. N-1, and with
// back-and-forth playing (and at least 3 frames) back down again: N-2 .. 1, so that
// neither end frame is shown twice in a row when the animation loops.
#include <cstddef>
#include <vector>

namespace exports {

std::vector<int> AnimationFrameSequence(int frames, bool bidirectional);

}  // namespace exports
