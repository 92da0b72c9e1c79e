#include "cli/design_overrides.h"

#include "core/document.h"

namespace cli {

void ApplyOverrides(const RenderOptions& o, core::Document& doc) {
  core::Prefs& p = doc.prefs;
  if (o.frames) p.RenderFrames = *o.frames;
  if (o.oversampling) p.OverSampling = *o.oversampling;
  if (o.horizontal) p.AlignHorizontal = *o.horizontal ? 1 : 0;
  if (o.imageType) p.ImageType = *o.imageType;
  if (o.style) p.styles.CurrentStyle = *o.style - 1;
  if (o.width && o.height) {
    // The size applies to every style that is rendered.
    for (int s = 0; s < p.styles.Styles; ++s) {
      if (!o.allStyles && s != p.styles.Current()) continue;
      p.styles.OutputSizeX[s] = *o.width;
      p.styles.OutputSizeY[s] = *o.height;
    }
  }
  if (o.delayMs) p.AnimDuration = *o.delayMs;
  if (o.loops) p.AnimLoop = *o.loops;
  if (o.bidirectional) p.AnimBiDir = *o.bidirectional ? 1 : 0;
  if (o.background) {
    p.BkColorR = static_cast<int32_t>((*o.background >> 16) & 0xFF);
    p.BkColorG = static_cast<int32_t>((*o.background >> 8) & 0xFF);
    p.BkColorB = static_cast<int32_t>(*o.background & 0xFF);
  }
  // Nothing here shows the preview: rendering for export straight from render mode
  // spares the set-up of preview buffers before and after each output.
  doc.viewMode = core::kViewRender;
  doc.RecomputeDerivedSizes();
  doc.MarkAllDirty();
}

}  // namespace cli
