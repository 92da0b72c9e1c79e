#include "app/layer_preview_renderer.h"

#include <algorithm>

#include "core/document.h"
#include "core/edit_operations.h"
#include "render/primitives/render_primitive.h"

namespace app {

namespace {

// The parameters a primitive is drawn from: its type, colour and parameter block, and
// the antialias flag that Text reads.
core::LayerParams PrimitivePart(const core::LayerParams& p) {
  core::LayerParams out;
  core::CopyPrimitiveParams(out, p);
  out.Antialias = p.Antialias;
  return out;
}

}  // namespace

LayerPreviewRenderer::LayerPreviewRenderer() : m_copy(std::make_unique<core::Document>()) {
  m_copy->ClearLayers();
  m_copy->AppendLayer();
}

LayerPreviewRenderer::~LayerPreviewRenderer() = default;

render::LayerPreviewPanes LayerPreviewRenderer::Render(const core::Document& doc, const core::Layer& layer) {
  core::Document& copy = *m_copy;
  // Geometry: the frame only (one frame, so the copy's strip is one frame as well).
  core::Prefs& p = copy.prefs;
  p.OutputSizeX() = doc.prefs.OutputSizeX();
  p.OutputSizeY() = doc.prefs.OutputSizeY();
  p.OverSampling = doc.prefs.OverSampling;
  p.PreviewFrames = 1;
  p.RenderFrames = 1;
  p.AlignHorizontal = 0;
  copy.viewMode = core::kViewPreview;
  copy.RecomputeDerivedSizes();
  std::copy(std::begin(doc.curves), std::end(doc.curves), std::begin(copy.curves));
  copy.textures = doc.textures;
  copy.fontList = doc.fontList;

  core::Layer& l = *copy.layers.front();
  l.Params() = layer.Params();
  l.EmbeddedTexture = layer.EmbeddedTexture;
  const void* picture = layer.ImageSurface.pixels.data();
  if (picture != m_drawnPicture || l.ImageSurface.width != layer.ImageSurface.width ||
      l.ImageSurface.height != layer.ImageSurface.height) {
    l.ImageSurface = layer.ImageSurface;
  }
  l.ImageHasAlpha = layer.ImageHasAlpha;
  l.PictureFrameWidth = layer.PictureFrameWidth;
  l.PictureFrameHeight = layer.PictureFrameHeight;
  if (l.Primitive == core::kPrimImage) {
    // What loading the picture set (the render thread may be rewriting the layer's own).
    l.SourceWidth = layer.PictureFrameWidth;
    l.SourceHeight = layer.PictureFrameHeight;
  }

  const core::LayerParams primitive = PrimitivePart(l.Params());
  const bool redraw = l.SourceBitmap.Empty() || !(primitive == m_drawnPrimitive) ||
                      picture != m_drawnPicture || p.WorkFrameWidth != m_drawnWidth ||
                      p.WorkFrameHeight != m_drawnHeight;
  if (redraw) {
    render::RenderPrimitive(l, 0, 0);
    m_drawnPrimitive = primitive;
    m_drawnPicture = picture;
    m_drawnWidth = p.WorkFrameWidth;
    m_drawnHeight = p.WorkFrameHeight;
    ++m_primitiveDrawings;
  }
  return render::RenderLayerPreview(p, l);
}

}  // namespace app
