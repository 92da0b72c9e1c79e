#pragma once
// What one design's part of a run writes, worked out before anything is rendered: every
// image output (a style at a scale) with its files and layout, the JSON sidecars and the
// saved design. The usage errors that only show with the design at hand (a style it
// does not have, frames it does not have, an output type that cannot hold what is asked)
// are found here, so that a run refuses before it writes anything.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "cli/output_names.h"
#include "cli/render_options.h"
#include "export/animation_timing.h"
#include "export/strip_layout.h"
#include "render/effects/export_render.h"

namespace core {
class Document;
}

namespace cli {

enum class OutputKind { kStrip = 0, kFrames = 1, kAnimation = 2 };

struct ImageJob {
  int style = 0;  // 0-based
  QString styleName;
  int scale = 1;
  OutputKind kind = OutputKind::kStrip;
  OutputFileType type;
  int jpegQuality = 90;                // JPEG: 1 to 100
  std::optional<uint32_t> background;  // 0xRRGGBB the frames are composed on; none: transparent
  int designFrameWidth = 0;            // the style's frame size
  int designFrameHeight = 0;
  int frameWidth = 0;  // at this scale
  int frameHeight = 0;
  int firstFrame = 0;               // of the design's sequence
  int frameCount = 0;               // frames taken from firstFrame on
  int columns = 1;                  // strips: frames in a row
  bool horizontal = false;          // the design's alignment
  std::vector<int> sequence;        // the design's frame in each frame of the output (animations: as played)
  QStringList files;                // strips and animations: one; frames: one per frame
  exports::AnimationTiming timing;  // as an animation's file holds it; else as the design says
  bool bidirectional = false;
  QString jsonPath;  // --json-format aseprite: this output's own JSON

  exports::StripLayout Layout() const;
};

struct DesignPlan {
  QString design;
  std::vector<ImageJob> jobs;
  QString jsonPath;  // the pivarel JSON of the design; "-": standard output; empty: none
  QString savePath;  // empty: not saved
  QStringList warnings;
};

struct PlanError {
  int exitCode = 2;
  QString message;
};

// Plans the outputs of `design`, opened into `doc` with the overrides applied. False and
// *error set when the design cannot be rendered as asked.
bool PlanDesign(const RenderOptions& options, const core::Document& doc, const QString& design,
                DesignPlan* plan, PlanError* error);

// How the run renders its frames: in bands, or (--kernels reference) every layer's whole
// strip as the reference does.
render::ExportMethod RenderMethod(const RenderOptions& options);

// Whether the path names a folder: an existing one, or any path ending in "/".
bool NamesFolder(const QString& path);

}  // namespace cli
