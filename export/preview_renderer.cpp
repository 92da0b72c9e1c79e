#include "export/preview_renderer.h"

#include "core/document.h"
#include "render/effects/export_render.h"
#include "storage/image_io.h"

namespace exports {

QByteArray RenderedPreviewSource::PreviewPng(core::Document& copy, int style) {
  render::ExportRenderRequest request;
  request.opaqueBackground = false;
  request.frame = copy.TestFrameIndex();
  request.style = style;
  const core::LayerBitmap frame = render::RenderCopyForExport(copy, request);
  QByteArray png;
  if (frame.Empty() || !storage::EncodeImage(frame, QStringLiteral("image/png"), png)) return {};
  return png;
}

}  // namespace exports
