#pragma once
// The preview pictures that a saved document carries: one frame per style, the one that
// the test position selects, rendered as for export and encoded as PNG with alpha.
#include "storage/document_writer.h"

namespace render {
class Renderer;
}

namespace exports {

class RenderedPreviewSource : public storage::PreviewSource {
 public:
  // With the editor's renderer the preview is rendered through it; without one a
  // temporary renderer is set up for each picture.
  explicit RenderedPreviewSource(render::Renderer* renderer = nullptr) : m_renderer(renderer) {}
  QByteArray PreviewPng(core::Document& doc, int style) override;

 private:
  render::Renderer* m_renderer;
};

}  // namespace exports
