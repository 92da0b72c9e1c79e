#include "export/preview_renderer.h"

#include "core/document.h"
#include "render/effects/renderer.h"
#include "storage/image_io.h"

namespace exports {

QByteArray RenderedPreviewSource::PreviewPng(core::Document& doc, int style) {
  render::ExportRenderRequest request;
  request.opaqueBackground = false;
  request.frame = doc.TestFrameIndex();
  request.style = style;
  const core::LayerBitmap frame =
      m_renderer ? render::RenderForExport(*m_renderer, request) : render::RenderForExport(doc, request);
  QByteArray png;
  if (frame.Empty() || !storage::EncodeImage(frame, QStringLiteral("image/png"), png)) return {};
  return png;
}

}  // namespace exports
