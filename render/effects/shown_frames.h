#pragma once
// The frames a view shows, for a design whose whole strip is too large to hold: rendered
// one after another as an export renders them (band_export.h), each at output size, and
// published as a short strip of their own (PublishedFrame::firstFrame, sequenceFrames).
#include <cstdint>
#include <memory>

#include "render/effects/published_frame.h"
#include "render/effects/render_settings.h"

namespace core {
class Document;
}

namespace render {

// At most this many frames are rendered for one view.
constexpr int32_t kMaxShownFrames = 64;

// Frames first .. first + count - 1 of the document's sequence (clamped to it and to
// kMaxShownFrames), laid out as the strip lays them out, premultiplied. The document is
// in its view mode with its derived sizes computed and the caller holds its lock. Null
// when settings.stop answered true; a frame that cannot be had in memory throws
// std::bad_alloc.
std::shared_ptr<const PublishedFrame> RenderShownFrames(core::Document& doc, int32_t first, int32_t count,
                                                        uint64_t generation, const RenderSettings& settings);

}  // namespace render
