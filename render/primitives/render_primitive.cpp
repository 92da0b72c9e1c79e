#include "render/primitives/render_primitive.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/field_table.h"
#include "core/parallel_for.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "render/primitives/circle_primitive.h"
#include "render/primitives/draw_region.h"
#include "render/primitives/image_primitive.h"
#include "render/primitives/line_primitive.h"
#include "render/primitives/line_set_primitive.h"
#include "render/primitives/prim_canvas.h"
#include "render/primitives/radiate_line_primitive.h"
#include "render/primitives/rect_fill_primitive.h"
#include "render/primitives/rect_primitive.h"
#include "render/primitives/round_face_primitive.h"
#include "render/primitives/shape_primitive.h"
#include "render/primitives/text_primitive.h"
#include "render/primitives/texture.h"
#include "render/primitives/triangle_primitive.h"
#include "render/primitives/wave_circle_primitive.h"

namespace render {
namespace {

// The procedural primitives' parameters within bounds that keep their integer arithmetic
// from overflowing: colours 0..255, every other number within +-1 000 000 (far beyond
// any meaningful percentage), and a step angle that is not a number reads as 0.
core::LayerParams BoundedParams(const core::LayerParams& in) {
  core::LayerParams p = in;
  for (const core::LayerField& f : core::LayerFields()) {
    if (f.type != core::FieldType::kInt) continue;
    if (f.paste == core::PasteGroup::kColour)
      *f.intOf(p) = std::clamp(*f.intOf(p), 0, 255);
    else if (f.paste == core::PasteGroup::kPrimitive)
      *f.intOf(p) = std::clamp(*f.intOf(p), -1000000, 1000000);
  }
  if (!std::isfinite(p.PrimAngleStep)) p.PrimAngleStep = 0.0f;
  return p;
}

bool SizeAcceptable(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w * h <= kMaxRasterPixels;
}

void DrawPrimitive(PrimCanvas& canvas, const core::Layer& layer, const core::TextureList* textures, int frame,
                   int frameCount, int threads = 1) {
  const int type = layer.Primitive;
  switch (type) {
    case core::kPrimImage:
      DrawImagePrimitive(canvas, layer, frame, frameCount);
      return;
    case core::kPrimText:
      DrawTextPrimitive(canvas, layer, frame, frameCount, layer.Antialias != 0);
      return;
    case core::kPrimShape:
      DrawShape(canvas, layer);
      return;
    default:
      break;
  }
  if (type < core::kPrimCircle || type > core::kPrimVLines) return;  // None and unknown codes

  const core::LayerParams p = BoundedParams(layer);
  const bool textured = type == core::kPrimCircleFill || type == core::kPrimMetalCircle ||
                        type == core::kPrimSphere || type == core::kPrimWaveCircle ||
                        type == core::kPrimRectFill || type == core::kPrimTriangle;
  const LayerTexture texture = textured ? ResolveLayerTexture(layer, textures) : LayerTexture{};
  switch (type) {
    case core::kPrimCircle:
      DrawCircle(canvas, p, threads);
      break;
    case core::kPrimCircleFill:
      DrawRoundFace(canvas, p, texture, kRoundFaceFlat, threads);
      break;
    case core::kPrimMetalCircle:
      DrawRoundFace(canvas, p, texture, kRoundFaceMetal, threads);
      break;
    case core::kPrimSphere:
      DrawRoundFace(canvas, p, texture, kRoundFaceSphere, threads);
      break;
    case core::kPrimWaveCircle:
      DrawWaveCircle(canvas, p, texture, threads);
      break;
    case core::kPrimRect:
      DrawRect(canvas, p, threads);
      break;
    case core::kPrimRectFill:
      DrawRectFill(canvas, p, texture, threads);
      break;
    case core::kPrimTriangle:
      DrawTriangle(canvas, p, texture, threads);
      break;
    case core::kPrimLine:
      DrawLine(canvas, p, threads);
      break;
    case core::kPrimRadiateLine:
      DrawRadiateLine(canvas, p, threads);
      break;
    case core::kPrimHLines:
      DrawLineSet(canvas, p, false, threads);
      break;
    case core::kPrimVLines:
      DrawLineSet(canvas, p, true, threads);
      break;
    default:
      break;
  }
}

PrimCanvas CanvasFor(core::LayerBitmap& raster, const core::Layer& layer) {
  PrimCanvas canvas;
  canvas.source = &raster;
  // The Image primitive only reads the decoded picture; the canvas type has no const form.
  canvas.imageSurface = const_cast<core::LayerBitmap*>(&layer.ImageSurface);
  canvas.pixels = raster.pixels.data();
  canvas.width = raster.width;
  canvas.height = raster.height;
  return canvas;
}

const core::TextureList* TexturesOf(const core::Document& doc) {
  return doc.textures ? doc.textures.get() : nullptr;
}

}  // namespace

RasterSize PrimitiveRasterSize(const core::Layer& layer, const core::Document& doc) {
  RasterSize s;
  if (layer.Primitive == core::kPrimImage) {
    s.width = layer.SourceWidth;
    s.height = layer.SourceHeight;
  } else {
    s.width = doc.prefs.WorkFrameWidth;
    s.height = doc.prefs.WorkFrameHeight;
  }
  s.width = std::max(s.width, 0);
  s.height = std::max(s.height, 0);
  return s;
}

bool PreparePrimitiveRaster(const core::Layer& layer, const core::Document& doc, core::LayerBitmap& target) {
  const RasterSize size = PrimitiveRasterSize(layer, doc);
  if (!SizeAcceptable(size.width, size.height)) {
    target.Release();
    return false;
  }
  if (target.width != size.width || target.height != size.height || target.Empty()) {
    if (!target.Allocate(size.width, size.height)) return false;
  } else {
    target.Fill(0);
  }
  return true;
}

bool RenderPrimitiveInto(const core::Layer& layer, const core::Document& doc, core::LayerBitmap& target,
                         int frame, int frameCount, int threads, const DrawRegion* region) {
  if (!PreparePrimitiveRaster(layer, doc, target)) return false;
  PrimCanvas canvas = CanvasFor(target, layer);
  if (region != nullptr && region->Width() == target.width && region->Height() == target.height)
    canvas.region = region;
  DrawPrimitive(canvas, layer, TexturesOf(doc), frame, frameCount, threads);
  return true;
}

bool DrawnByRows(const core::Layer& layer) {
  return layer.Primitive >= core::kPrimCircle && layer.Primitive <= core::kPrimVLines &&
         layer.Primitive != core::kPrimText;
}

void RenderPrimitiveRows(const core::Layer& layer, const core::Document& doc, core::LayerBitmap& target,
                         int32_t first, int32_t end, const DrawRegion* region) {
  if (target.Empty() || !DrawnByRows(layer)) return;
  PrimCanvas canvas = CanvasFor(target, layer);
  if (region != nullptr && region->Width() == target.width && region->Height() == target.height)
    canvas.region = region;
  canvas.firstRow = first;
  canvas.endRow = end;
  DrawPrimitive(canvas, layer, TexturesOf(doc), 0, 0, 1);
}

namespace {

// Sizes the layer's rasters for a render of `frameCount` frames (0: static): when the
// target size differs from SourceWidth x SourceHeight, or the source raster (or on a
// static render the strip) does not match the current geometry, both are released and
// allocated again, so that nothing downstream ever indexes a raster of the wrong size.
// The strip is checked on static renders only: per-frame re-renders (Image, Text) run
// while the caller writes that frame into the strip, which must then stay where it is.
// Returns false when a raster was too large or could not be had: the caller tells the
// user "Err". Touches nothing but the layer.
bool PrepareRasters(core::Layer& layer, const core::Document& doc, int frameCount) {
  const RasterSize size = PrimitiveRasterSize(layer, doc);
  const int32_t stripW = std::max(doc.prefs.WorkStripWidth, 0);
  const int32_t stripH = std::max(doc.prefs.WorkStripHeight, 0);
  const bool sizeChanged = size.width != layer.SourceWidth || size.height != layer.SourceHeight;
  const bool sourceMismatch =
      layer.SourceBitmap.width != size.width || layer.SourceBitmap.height != size.height;
  const bool stripMismatch =
      frameCount == 0 && (layer.StripBitmap.width != stripW || layer.StripBitmap.height != stripH);
  if (!sizeChanged && !sourceMismatch && !stripMismatch) return true;
  layer.SourceBitmap.Release();
  layer.StripBitmap.Release();
  layer.SourceWidth = size.width;
  layer.SourceHeight = size.height;
  const bool anyZero = size.width == 0 || size.height == 0 || stripW == 0 || stripH == 0;
  if (anyZero) return true;
  if (!SizeAcceptable(size.width, size.height) || !layer.SourceBitmap.Allocate(size.width, size.height))
    return false;
  if (!SizeAcceptable(stripW, stripH) || !layer.StripBitmap.Allocate(stripW, stripH)) {
    layer.StripBitmap.Release();
    return false;
  }
  return true;
}

// Clears the layer's source raster and draws its primitive into it. Touches nothing else
// of the layer or the document.
void DrawSource(core::Layer& layer, const core::Document& doc, int frame, int frameCount, int threads) {
  if (layer.SourceBitmap.Empty()) return;
  layer.SourceBitmap.Fill(0);
  PrimCanvas canvas = CanvasFor(layer.SourceBitmap, layer);
  DrawPrimitive(canvas, layer, TexturesOf(doc), frame, frameCount, threads);
}

void RefreshEnable(core::Layer& layer, const core::Document& doc) {
  doc.ComputeEnable(layer);
  if (layer.SourceBitmap.Empty()) layer.Enable = 0;
}

}  // namespace

void RenderPrimitive(core::Layer& layer, int frame, int frameCount, int threads) {
  core::Document* doc = layer.document;
  if (doc == nullptr) {
    layer.Enable = 0;
    return;
  }
  layer.SourceDeferred = 0;
  if (!PrepareRasters(layer, *doc, frameCount)) doc->GetPrompt().Message(QStringLiteral("Err"));
  DrawSource(layer, *doc, frame, frameCount, threads);
  RefreshEnable(layer, *doc);
}

void RenderPrimitives(const std::vector<core::Layer*>& layers, int threads,
                      const std::function<bool()>& stop) {
  std::vector<core::Layer*> drawn;
  for (core::Layer* layer : layers) {
    if (layer->document == nullptr) {
      layer->Enable = 0;
      continue;
    }
    drawn.push_back(layer);
  }
  // Allocating a strip also clears it, which takes as long as drawing on large ones.
  std::vector<char> failed(drawn.size(), 0);
  std::vector<char> skipped(drawn.size(), 0);
  core::ParallelFor(drawn.size(), threads, [&](size_t i, int32_t) {
    if (stop && stop()) {
      skipped[i] = 1;
      return;
    }
    drawn[i]->SourceDeferred = 0;
    failed[i] = PrepareRasters(*drawn[i], *drawn[i]->document, 0) ? 0 : 1;
    DrawSource(*drawn[i], *drawn[i]->document, 0, 0, threads);
  });
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (skipped[i] != 0) continue;
    if (failed[i] != 0) drawn[i]->document->GetPrompt().Message(QStringLiteral("Err"));
    RefreshEnable(*drawn[i], *drawn[i]->document);
  }
}

std::vector<char> RenderSources(const std::vector<core::Layer*>& layers, int threads,
                                const std::function<bool()>& stop) {
  std::vector<char> failed(layers.size(), 0);
  std::vector<char> skipped(layers.size(), 0);
  core::ParallelFor(layers.size(), threads, [&](size_t i, int32_t) {
    core::Layer& layer = *layers[i];
    if (stop && stop()) {
      skipped[i] = 1;
      return;
    }
    layer.StripBitmap.Release();
    layer.SourceDeferred = 0;
    if (layer.document == nullptr) {
      layer.SourceBitmap.Release();
      return;
    }
    const RasterSize size = PrimitiveRasterSize(layer, *layer.document);
    layer.SourceWidth = size.width;
    layer.SourceHeight = size.height;
    if (size.width == 0 || size.height == 0) {
      layer.SourceBitmap.Release();
      return;
    }
    if (!RenderPrimitiveInto(layer, *layer.document, layer.SourceBitmap, 0, 0, threads)) {
      layer.SourceBitmap.Release();
      failed[i] = 1;
    }
  });
  for (size_t i = 0; i < layers.size(); ++i) {
    core::Layer& layer = *layers[i];
    if (skipped[i] != 0) continue;
    if (failed[i] != 0) layer.document->GetPrompt().Message(QStringLiteral("Err"));
    if (layer.document != nullptr)
      RefreshEnable(layer, *layer.document);
    else
      layer.Enable = 0;
  }
  for (char& s : skipped) s = s != 0 ? 0 : 1;
  return skipped;
}

}  // namespace render
