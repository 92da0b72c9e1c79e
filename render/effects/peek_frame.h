#pragma once
// One frame ahead of a pass that renders every frame of a long strip, for the view that
// shows that frame (the frame view while a handle is dragged in Render mode): the pass
// composes that frame first and publishes it alone, with `peek` set, before the others.
// An edit then shows in a few milliseconds instead of after the whole pass, which the next
// edit of a drag would stop.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/layer_bitmap.h"
#include "render/effects/published_frame.h"

namespace core {
class Document;
}

namespace render {

// Strips of more frames than this get a frame ahead of their pass.
constexpr int32_t kPeekAboveFrames = 16;

// Frame `frame` of the working strip `strip` (the document's geometry), reduced to output
// size and published as a strip of that one frame with `peek` set. Null when stop
// answered true or when there is no such frame.
std::shared_ptr<const PublishedFrame> PeekFrameOf(const core::Document& doc, const core::LayerBitmap& strip,
                                                  int32_t frame, uint64_t generation,
                                                  const std::function<bool()>& stop);

}  // namespace render
