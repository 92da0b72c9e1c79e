#pragma once
// The command line's overrides written into the opened design, as if the design had
// been saved with them: frame count, size, layout, export kind, animation settings and
// background colour. A design saved with --save keeps them.
#include "cli/render_options.h"

namespace core {
class Document;
}

namespace cli {

void ApplyOverrides(const RenderOptions& options, core::Document& doc);

}  // namespace cli
