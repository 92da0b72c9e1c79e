#pragma once
// The export render in bands of frames: the frames of a design rendered, composed and
// reduced to output size one after another by a few workers, each with buffers of its own
// that serve every frame it takes, and handed to a sink as they are finished (which may
// encode them on the spot). What an export holds is so the layers' source rasters, a
// working set per worker sized to the part of a frame its layers reach, and what the sink
// keeps; never a whole oversampled strip per layer. The pixels are those of the strip
// render (every layer's strip, ComposeLayers, then the reduction).
#include <cstdint>

#include "core/layer_bitmap.h"
#include "render/effects/frame_sink.h"
#include "render/effects/render_settings.h"

namespace core {
class Document;
}

namespace render {

// Renders the document's frames as export does, at output size (2^OverSampling blocks
// averaged over their non-transparent pixels): every frame of FrameCount (frameIndex -1),
// laid out as the working strip is, into a StripWidth x StripHeight raster; or frame
// `frameIndex` alone into an OutputSizeX x OutputSizeY one. The document is in the view
// mode and style to render with its derived sizes computed, and the caller holds its lock.
// Its layers' primitives are drawn into their SourceBitmap (no StripBitmap is made) and
// their Enable refreshed, as a pass does.
//
// The frames are spread over `workers` threads: a worker renders each enabled layer of its
// frame in turn (the effect chain only over the part of the frame the layer can reach),
// composes it over the background (opaqueBackground) or over transparency there, and
// reduces that part into the output; the rest of the output is the background's (or the
// base's, below) reduced once. With the fast kernels a layer frame that several frames
// draw alike (see FrameSignature) is drawn once, before the frames (its rows spread over
// the workers), and kept while they need it, within `reuseBytes` (frames beyond it are
// drawn again); the layers that every frame shares from the bottom up are composed once,
// and each frame starts from that; a frame whose every layer is drawn like an earlier
// frame's is a copy of it. When fewer frames than workers are asked for, their layers are
// drawn on several workers (kept the same way) and then composed.
//
// The pixels are the same for every worker count, kernel choice and reuse budget.
// settings.stop is asked before each layer frame; once it answers true an empty raster is
// returned. settings.progress is told the frames finished of the frames asked for. Empty
// too when there is nothing to render (no frame, an empty frame size, a frame out of
// range). Throws std::bad_alloc when memory runs out.
core::LayerBitmap RenderInBands(core::Document& doc, bool opaqueBackground, int32_t frameIndex,
                                const RenderSettings& settings, int32_t workers, uint64_t reuseBytes);

// The same with the frames handed to `sink` as they are finished (numbered from 0; the one
// frame asked for is frame 0): the workers take the frames in order, so that they reach
// the sink about in order. False when there was nothing to render or the render was
// stopped (the sink may have had some frames); true once the sink has had every frame.
// Whatever the sink throws ends the render and is thrown on.
bool RenderInBands(core::Document& doc, bool opaqueBackground, int32_t frameIndex,
                   const RenderSettings& settings, int32_t workers, uint64_t reuseBytes, FrameSink& sink);

}  // namespace render
