#pragma once
// How an animation plays: how long each frame is shown and how often it repeats.
namespace exports {

struct AnimationTiming {
  int durationMs = 100;  // per frame
  int loops = 0;          // number of plays; 0 = endless
};

}  // namespace exports
