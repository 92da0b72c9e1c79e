// Opening a document and rendering its preview frame, as a save does. Designs too large to
// render in a moment are skipped: the harness looks for faults, not for slow designs.
#include "core/prefs.h"
#include "fuzz/fuzz_support.h"
#include "render/effects/export_render.h"

namespace {
constexpr int kMaxLayers = 16;
constexpr int64_t kMaxStripPixels = int64_t{1} << 18;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::InitQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch& scratch = fuzz::TheScratch();
  scratch.Reset();
  fuzz::Design design;
  core::Document& doc = design.doc;
  if (fuzz::Open(design, scratch.Write(QStringLiteral("input.pvrl"), data, size)) !=
      storage::OpenResult::Opened)
    return 0;
  if (doc.LayerCount() > kMaxLayers) return 0;
  core::Prefs sizes = doc.prefs;
  sizes.RecomputeDerived(core::kViewRender);
  if (int64_t{sizes.WorkStripWidth} * sizes.WorkStripHeight > kMaxStripPixels) return 0;
  render::ExportRenderRequest request;
  request.frame = doc.TestFrameIndex();
  render::RenderForExport(doc, request);
  return 0;
}
