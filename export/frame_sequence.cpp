#include "export/frame_sequence.h"

namespace exports {

std::vector<int> AnimationFrameSequence(int frames, bool bidirectional) {
  std::vector<int> order;
  if (frames <= 0) return order;
  const int m = (bidirectional && frames >= 3) ? 2 * frames - 2 : frames;
  order.reserve(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) order.push_back(k < frames ? k : 2 * frames - k - 2);
  return order;
}

}  // namespace exports
