#pragma once
// One frame ahead of a pass that renders every frame of a long strip, for the view that
// shows that frame (the frame view while a handle is dragged in Render mode): the layers
// whose values changed draw their primitive and that one frame into their strips (the pass
// that follows draws the frame again with the others), the frame is composed from every
// layer's strip and reduced to output size. An edit then shows in a few milliseconds
// instead of after the whole pass, which the next edit of a drag would stop.
#include <cstdint>
#include <memory>

#include "render/effects/published_frame.h"
#include "render/effects/render_all_frames.h"
#include "render/effects/render_scratch.h"
#include "render/effects/render_settings.h"

namespace core {
class Document;
}

namespace render {

// Strips of more frames than this get a frame ahead of their pass.
constexpr int32_t kPeekAboveFrames = 16;

// Frame `frame` (clamped to the sequence) of the document as the pass would compose it,
// published as a strip of that one frame with `peek` set; the document's buffers are set
// up for its geometry and the caller holds its lock. The layers it draws are left marked
// kDirtyFramesOnly (their primitive drawn, their other frames still due) and forgotten in
// `finished`. Null when nothing is dirty, when settings.stop answered true (the layers
// then stay dirty as they were) or when there is no frame to draw.
std::shared_ptr<const PublishedFrame> RenderPeekFrame(core::Document& doc, int32_t frame, uint64_t generation,
                                                      const RenderSettings& settings, RenderScratch& scratch,
                                                      FinishedFrames& finished);

}  // namespace render
