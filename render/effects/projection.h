#pragma once
// What the editor's renderer keeps between passes instead of every layer's strip: for the
// selected layer, the composition of the enabled layers under it, and for each enabled
// layer over it the pixels of its frames that can still show. A pass after an edit of the
// selected layer draws only that layer's frames and puts them between the two; any other
// change (another layer, the layer array, which layers take part, the frame geometry,
// the selection) builds both again, frame by frame, without holding a strip per layer.
//
// The frames are those of the strip pass (RenderAllFrames, ComposeLayers) wherever they
// are not transparent, which is all a published frame shows: composing is not
// associative, but under an opaque pixel nothing shows, and a transparent pixel of a
// layer changes nothing but the colour bytes of a transparent output pixel. So a layer's
// pixels are kept only where they are not transparent and no layer over it is opaque.
// That is about what one or two frames hold, however many layers there are.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/layer.h"
#include "core/layer_bitmap.h"
#include "render/effects/render_all_frames.h"
#include "render/effects/render_scratch.h"
#include "render/effects/render_settings.h"

namespace core {
class Document;
}

namespace render {

class Projection {
 public:
  // Renders the document's frames into `output` (the working strip of its geometry), as
  // RenderAllFrames with a transparent background would where they are not transparent.
  // The caller holds the document lock. The selected layer is the document's current one
  // (none: every layer lies under it). The dirty layers' primitives are drawn into their
  // SourceBitmap (kDirtyFramesOnly keeps a drawn one whose raster has the right size),
  // Enable recomputed for every layer, every StripBitmap let go and every Dirty cleared.
  // Then what the projection lacks is built and the frames that changed composed.
  //
  // settings.stop is asked before each primitive, each layer frame, each band of the
  // stages (through the effect scratch) and each frame composed; a pass that stops
  // returns kStopped and the next one goes on from what this one finished. Throws
  // std::bad_alloc when memory runs out (what is half built is then forgotten).
  //
  // With `first` a frame of the sequence that changed, that frame is composed before the
  // others and `firstComposed` called then (output holds it).
  PassEnd Render(core::Document& doc, core::LayerBitmap& output, const RenderSettings& settings,
                 RenderScratch& scratch, int32_t first = -1, const std::function<void()>& firstComposed = {});

  // Forgets everything (also the memory): the next pass builds it all again.
  void Clear();

  // The layers' drawn primitives are kept between passes while all of them together take
  // at most this many bytes; beyond it each is let go once the projection holds its
  // frames and drawn again when a pass needs it (a big design then holds about one
  // group of them at a time).
  static constexpr size_t kKeptPrimitiveBytes = size_t{64} << 20;
  void SetKeptPrimitiveBytes(size_t bytes) { m_keptPrimitiveBytes = bytes; }

  // Bytes held: the composition under the selected layer and the pixels kept over it.
  size_t Bytes() const;

 private:
  // Runs of pixels of one frame, row by row.
  struct Showing {
    struct Run {
      int32_t y, x0, n;
    };
    std::vector<Run> runs;
    std::vector<uint32_t> pixels;  // the runs' pixels one after another
  };
  // What the projection was built for.
  struct Shape {
    int32_t frameWidth = 0, frameHeight = 0, frames = 0, stripWidth = 0, stripHeight = 0, horizontal = 0;
    std::vector<const core::Layer*> layers;
    std::vector<int32_t> enables;  // of every layer but the selected one
    int32_t selected = -1;         // index; -1: none
    bool operator==(const Shape&) const = default;
  };
  struct Work;

  void Build(Work& work, const std::vector<int32_t>& frames);
  void Compose(Work& work, const std::vector<int32_t>& frames);
  void ComposeFrames(Work& work, const std::vector<int32_t>& frames);

  size_t m_keptPrimitiveBytes = kKeptPrimitiveBytes;
  bool m_keepPrimitives = true;  // this pass's choice
  Shape m_shape;
  std::vector<char> m_built;     // per frame: `m_below` and `m_above` hold it
  std::vector<char> m_composed;  // per frame: the output holds it with the selected layer as it is
  core::LayerBitmap m_below;     // the working strip's frames under the selected layer
  std::vector<std::vector<Showing>> m_above;  // [frame][layer index - selected - 1]
  // The frames being built, how far along the order of layers each is, and where an
  // opaque pixel over the selected layer lies in each: kept when a pass stops.
  std::vector<int32_t> m_building;
  std::vector<size_t> m_consumed;
  std::vector<std::vector<uint64_t>> m_opaque;
};

}  // namespace render
