#pragma once
// Draws the "Layer Preview" panes of a layer from a copy of it, so that the panel never
// waits for the render thread: the copy is taken on the editing thread from what only
// that thread writes (the layer's parameters, its decoded picture and embedded texture,
// the curves, the output size and oversampling) and rendered in a small document of its
// own, under that document's lock. The copy keeps its drawn primitive while the
// primitive's parameters, the frame size and the picture stay the same, so an edit of an
// effect draws only the two frames again.
#include <memory>

#include "core/layer.h"
#include "render/effects/layer_preview.h"

namespace core {
class Document;
}

namespace app {

class LayerPreviewRenderer {
 public:
  LayerPreviewRenderer();
  ~LayerPreviewRenderer();
  LayerPreviewRenderer(const LayerPreviewRenderer&) = delete;
  LayerPreviewRenderer& operator=(const LayerPreviewRenderer&) = delete;

  // The panes of `layer` of `doc` (call on the thread that edits the document).
  render::LayerPreviewPanes Render(const core::Document& doc, const core::Layer& layer);
  // How often the copy's primitive was drawn.
  int PrimitiveDrawings() const { return m_primitiveDrawings; }

 private:
  std::unique_ptr<core::Document> m_copy;
  core::LayerParams m_drawnPrimitive;  // the primitive parameters last drawn
  const void* m_drawnPicture = nullptr;
  int m_drawnWidth = -1;
  int m_drawnHeight = -1;
  int m_primitiveDrawings = 0;
};

}  // namespace app
