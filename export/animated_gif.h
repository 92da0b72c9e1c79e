#pragma once
// Animated GIF container (GIF89a with the looping application extension) built from
// single-image GIFs, one per rendered frame. Each output frame gets a graphic control
// extension (no transparency, no disposal, delay in hundredths), a full-size image
// descriptor with a 256-entry local colour table, and the encoded frame's compressed
// image data. Frames carry no transparency.
#include <QByteArray>
#include <vector>

#include "export/animation_timing.h"

namespace exports {

// frames[j] is rendered frame j encoded as a GIF of width x height; order lists the
// rendered frame shown at each output frame. Empty on failure: a frame that does not
// parse, has another size or position, or an index outside frames.
QByteArray AssembleAnimatedGif(const std::vector<QByteArray>& frames, const std::vector<int>& order,
                               int width, int height, const AnimationTiming& timing);

}  // namespace exports
