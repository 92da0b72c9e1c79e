#pragma once
// The preview pictures that a saved document carries: one frame per style, the one that
// the test position selects, rendered as for export and encoded as PNG with alpha.
#include "storage/document_writer.h"

namespace exports {

// Renders on the copy of the design that the document writer hands over (never on the
// editor's document), with a renderer of its own for each picture.
class RenderedPreviewSource : public storage::PreviewSource {
 public:
  QByteArray PreviewPng(core::Document& copy, int style) override;
};

}  // namespace exports
