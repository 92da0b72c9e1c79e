#pragma once
// Animated PNG container built from single PNGs (8-bit RGBA), one per rendered frame:
// IHDR, acTL, then per output frame an fcTL (delay duration/1000 s, dispose to
// background, blend source) and the frame's compressed data - in IDAT for the first
// frame, in fdAT with its sequence number after that - and IEND. All of a frame's IDAT
// data is carried, however the encoder split it. Frames keep their alpha.
#include <QByteArray>
#include <vector>

#include "export/animation_timing.h"

namespace exports {

// frames[j] is rendered frame j encoded as a PNG of width x height, 8-bit RGBA, not
// interlaced; order lists the rendered frame shown at each output frame. Empty on
// failure: a frame that does not parse or has another header, an index outside frames.
QByteArray AssembleAnimatedPng(const std::vector<QByteArray>& frames, const std::vector<int>& order,
                               int width, int height, const AnimationTiming& timing);

}  // namespace exports
