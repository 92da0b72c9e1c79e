#include "render/effects/projection.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <new>

#include "core/document.h"
#include "core/parallel_for.h"
#include "render/effects/alpha_bounds.h"
#include "render/effects/compose_layers.h"
#include "render/effects/compose_layers_parallel.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/frame_signature.h"
#include "render/effects/layer_frame.h"
#include "render/effects/pass_stop.h"
#include "render/primitives/render_primitive.h"

namespace render {

namespace {

// Layer frames drawn at once while the projection is built take at most this many bytes
// (as whole frames; they hold only the part their layer reaches).
constexpr uint64_t kDrawnBytes = uint64_t{256} << 20;

// A layer frame drawn once for every frame that draws it alike: its pixels inside `rect`
// (transparent outside).
struct Drawn {
  size_t layer = 0;   // index into the document's layers
  int32_t frame = 0;  // the first frame that draws it
  PixelRect rect;
  std::vector<uint32_t> pixels;  // rect.Width() x rect.Height()

  const uint32_t* Row(int32_t y) const {
    return pixels.data() + static_cast<size_t>(y - rect.y0) * static_cast<size_t>(rect.Width());
  }
};

// Whether the layer may keep its drawn primitive: marked so, and its raster has the size
// that drawing it would give it.
bool KeepsSource(const core::Document& doc, const core::Layer& layer) {
  if (layer.Dirty != kDirtyFramesOnly || layer.SourceBitmap.Empty()) return false;
  const RasterSize size = PrimitiveRasterSize(layer, doc);
  return size.width == layer.SourceWidth && size.height == layer.SourceHeight &&
         layer.SourceBitmap.width == size.width && layer.SourceBitmap.height == size.height;
}

// Lets the layer's drawn primitive go: it is drawn again when a pass needs it.
void Defer(const core::Document& doc, core::Layer& layer) {
  const RasterSize size = PrimitiveRasterSize(layer, doc);
  layer.SourceWidth = size.width;
  layer.SourceHeight = size.height;
  layer.SourceBitmap.Release();
  layer.SourceDeferred = size.width > 0 && size.height > 0 ? 1 : 0;
}

// Whether a pass draws the layer: enabled, with a primitive drawn or to draw.
bool Drawable(const core::Layer& layer) {
  return layer.Enable != 0 && (!layer.SourceBitmap.Empty() || layer.SourceDeferred != 0);
}

}  // namespace

// One pass: the document, the workers' buffers and the frame geometry.
struct Projection::Work {
  core::Document& doc;
  const RenderSettings& settings;
  RenderScratch& scratch;
  PassStop& stop;
  core::LayerBitmap& output;
  int32_t threads = 1;
  int32_t w = 0, h = 0, count = 0;
  std::vector<ScratchContent> contents;
  std::vector<std::vector<uint32_t>> canvases;
  std::map<size_t, AlphaBounds> bounds;  // of the sources of the layers drawn

  core::Layer& Layer(size_t i) { return *doc.layers[i]; }
  // Frames taken together: as many as the budget holds one layer frame of each of.
  size_t ChunkFrames() const {
    return static_cast<size_t>(std::max<uint64_t>(1, kDrawnBytes / std::max<uint64_t>(BufferBytes(w, h), 1)));
  }
  uint32_t* FrameIn(core::LayerBitmap& strip, int32_t frame) {
    const FrameOrigin o = FrameOriginOf(doc.prefs, frame);
    return strip.pixels.data() + static_cast<int64_t>(o.y) * strip.width + o.x;
  }

  // The frames of `layers` that `frames` need, each distinct one once: `items` gets them
  // and itemOf[i][k] the item of layers[i] in frames[k]; then they are all drawn.
  void Draw(const std::vector<size_t>& layers, const std::vector<int32_t>& frames, std::vector<Drawn>& items,
            std::vector<std::vector<size_t>>& itemOf) {
    items.clear();
    itemOf.assign(layers.size(), std::vector<size_t>(frames.size()));
    for (size_t i = 0; i < layers.size(); ++i) {
      std::map<std::vector<uint32_t>, size_t> seen;
      for (size_t k = 0; k < frames.size(); ++k) {
        const auto [it, fresh] =
            seen.try_emplace(FrameSignature(Layer(layers[i]), frames[k], count), items.size());
        if (fresh) items.push_back({layers[i], frames[k], {}, {}});
        itemOf[i][k] = it->second;
      }
    }
    if (items.empty()) return;
    const std::function<bool()> stopQuestion = stop.Function();
    // With fewer items than workers, the workers no item takes spread each item's rows.
    const int32_t spread = items.size() < static_cast<size_t>(threads)
                               ? std::max<int32_t>(1, threads / static_cast<int32_t>(items.size()))
                               : 1;
    core::ParallelFor(items.size(), threads, [&](size_t i, int32_t worker) {
      stop.Check();
      const size_t wk = static_cast<size_t>(worker);
      Drawn& d = items[i];
      EffectScratch& effects = scratch.effects[wk];
      effects.threads = spread;
      effects.stop = &stopQuestion;
      LayerFrameTools tools;
      tools.scratch = &scratch.rasters[wk];
      tools.kernels = settings.kernels;
      tools.effects = &effects;
      tools.content = &contents[wk];
      tools.sourceBounds = &bounds.at(d.layer);
      tools.sourceIsStatic = true;
      LayerPixels v;
      try {
        v = RenderLayerFrameOverTransparency(Layer(d.layer), w, h, d.frame, count, tools, canvases[wk]);
      } catch (...) {
        effects.threads = 1;
        effects.stop = nullptr;
        throw;
      }
      effects.threads = 1;
      effects.stop = nullptr;
      d.rect = v.rect;
      const int32_t width = v.rect.Width();
      d.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(v.rect.Height()));
      for (int32_t y = v.rect.y0; y < v.rect.y1; ++y)
        std::copy_n(v.Row(y), width, d.pixels.data() + static_cast<size_t>(y - v.rect.y0) * width);
    });
  }

  // The boxes of the non-transparent pixels of the layers' sources.
  void FindBounds(const std::vector<size_t>& layers) {
    std::vector<AlphaBounds> found(layers.size());
    core::ParallelFor(layers.size(), threads, [&](size_t i, int32_t) {
      stop.Check();
      const core::LayerBitmap& b = Layer(layers[i]).SourceBitmap;
      found[i] = FindAlphaBounds(b.pixels.data(), b.width, b.height);
    });
    for (size_t i = 0; i < layers.size(); ++i) bounds[layers[i]] = found[i];
  }
};

namespace {

// Puts a drawn layer frame over a frame whose rows are `stride` pixels apart.
void ComposeDrawn(uint32_t* frame, int32_t stride, const Drawn& d) {
  const size_t width = static_cast<size_t>(d.rect.Width());
  for (int32_t y = d.rect.y0; y < d.rect.y1; ++y)
    ComposeOverBlocks(frame + static_cast<int64_t>(y) * stride + d.rect.x0, d.Row(y), width);
}

}  // namespace

// The frames' compositions under the selected layer and the pixels over it that show,
// a group of layers at a time: the layers under it from the bottom up, then those over
// it from the top down, each group's layer frames drawn side by side and then taken in
// that order by every frame. Going down from the top, a frame notes where an opaque
// pixel lies, and a layer's pixel is kept only where it is not transparent and no layer
// over it is opaque.
void Projection::Build(Work& work, const std::vector<int32_t>& todo) {
  const int32_t sel = m_shape.selected;
  const size_t layerCount = work.doc.layers.size();
  std::vector<size_t> order;
  for (size_t i = 0; i < layerCount && static_cast<int64_t>(i) < (sel < 0 ? INT64_MAX : sel); ++i)
    if (Drawable(work.Layer(i))) order.push_back(i);
  const size_t belowCount = order.size();
  if (sel >= 0)
    for (size_t i = layerCount; i-- > static_cast<size_t>(sel) + 1;)
      if (Drawable(work.Layer(i))) order.push_back(i);

  const size_t n = static_cast<size_t>(work.w) * static_cast<size_t>(work.h);
  const size_t aboveSlots = sel < 0 ? 0 : layerCount - static_cast<size_t>(sel) - 1;
  const uint64_t frameBytes = std::max<uint64_t>(BufferBytes(work.w, work.h), 1);
  size_t next = 0;  // in todo
  for (;;) {
    if (m_building.empty()) {
      // The next frames to build, as many as the budget holds a layer frame of each of.
      while (next < todo.size() && m_building.size() < work.ChunkFrames()) m_building.push_back(todo[next++]);
      if (m_building.empty()) return;
      m_consumed.assign(m_building.size(), 0);
      m_opaque.assign(m_building.size(), {});
      for (size_t k = 0; k < m_building.size(); ++k) {
        const int32_t f = m_building[k];
        uint32_t* below = work.FrameIn(m_below, f);
        for (int32_t y = 0; y < work.h; ++y)
          std::fill_n(below + static_cast<int64_t>(y) * m_below.width, work.w, 0u);
        m_above[static_cast<size_t>(f)].assign(aboveSlots, Showing{});
        if (order.size() > belowCount) m_opaque[k].assign((n + 63) / 64, 0);
      }
    } else {
      // Frames a stopped pass was building: they are not in todo's part still to take.
      next = std::max(
          next,
          static_cast<size_t>(std::find(todo.begin(), todo.end(), m_building.back()) - todo.begin()) + 1);
    }
    const std::vector<int32_t>& frames = m_building;
    // Groups of layers whose frames are about twice as many as the workers (a pass that
    // stops keeps the groups it finished), within the budget.
    const size_t perGroup = std::max<size_t>(
        1, std::min<size_t>((2 * static_cast<size_t>(work.threads) + frames.size() - 1) / frames.size(),
                            static_cast<size_t>(kDrawnBytes / (frameBytes * frames.size()))));
    std::vector<Drawn> items;
    std::vector<std::vector<size_t>> itemOf;
    for (;;) {
      const size_t first = *std::min_element(m_consumed.begin(), m_consumed.end());
      if (first >= order.size()) break;
      const size_t end = std::min(order.size(), first + perGroup);
      const std::vector<size_t> group(order.begin() + static_cast<std::ptrdiff_t>(first),
                                      order.begin() + static_cast<std::ptrdiff_t>(end));
      std::vector<core::Layer*> sources;
      for (size_t i : group)
        if (work.Layer(i).SourceBitmap.Empty()) sources.push_back(&work.Layer(i));
      work.stop.Check();
      RenderSources(sources, work.threads, work.stop.Function());
      work.stop.Check();
      work.FindBounds(group);
      work.Draw(group, frames, items, itemOf);
      // Taken by every frame in order, each frame noting how far it got (a pass that
      // stops in between leaves frames at different places of the order).
      core::ParallelFor(frames.size(), work.threads, [&](size_t k, int32_t) {
        const int32_t f = frames[k];
        uint32_t* below = work.FrameIn(m_below, f);
        for (size_t g = m_consumed[k] - first; g < group.size(); ++g) {
          work.stop.Check();
          const Drawn& d = items[itemOf[g][k]];
          if (first + g < belowCount) {
            ComposeDrawn(below, m_below.width, d);
            m_consumed[k] = first + g + 1;
            continue;
          }
          Showing& show = m_above[static_cast<size_t>(f)][group[g] - static_cast<size_t>(sel) - 1];
          std::vector<uint64_t>& covered = m_opaque[k];
          for (int32_t y = d.rect.y0; y < d.rect.y1; ++y) {
            const uint32_t* row = d.Row(y);
            bool open = false;  // the last run of this row is being extended
            for (int32_t x = d.rect.x0; x < d.rect.x1; ++x) {
              const uint32_t px = row[x - d.rect.x0];
              const uint32_t a = px >> 24;
              const size_t bit =
                  static_cast<size_t>(y) * static_cast<size_t>(work.w) + static_cast<size_t>(x);
              if (a == 0 || (covered[bit >> 6] >> (bit & 63) & 1u) != 0) {
                open = false;
                continue;
              }
              if (a == 255) covered[bit >> 6] |= uint64_t{1} << (bit & 63);
              if (open)
                ++show.runs.back().n;
              else
                show.runs.push_back({y, x, 1});
              open = true;
              show.pixels.push_back(px);
            }
          }
          m_consumed[k] = first + g + 1;
        }
      });
      // Every frame of the chunk has its layer frames: their primitives may go.
      if (!m_keepPrimitives)
        for (size_t i : group) Defer(work.doc, work.Layer(i));
    }
    for (const int32_t f : frames) {
      for (Showing& show : m_above[static_cast<size_t>(f)]) {
        show.runs.shrink_to_fit();
        show.pixels.shrink_to_fit();
      }
      m_built[static_cast<size_t>(f)] = 1;
    }
    m_building.clear();
    m_consumed.clear();
    std::vector<std::vector<uint64_t>>().swap(m_opaque);
  }
}

// The frames of the output: the composition under the selected layer, the selected
// layer's frame over it, and the pixels of the layers over it that show.
void Projection::Compose(Work& work, const std::vector<int32_t>& allFrames) {
  for (size_t first = 0; first < allFrames.size();) {
    const size_t end = std::min(allFrames.size(), first + work.ChunkFrames());
    ComposeFrames(work, std::vector<int32_t>(allFrames.begin() + static_cast<std::ptrdiff_t>(first),
                                             allFrames.begin() + static_cast<std::ptrdiff_t>(end)));
    first = end;
  }
}

void Projection::ComposeFrames(Work& work, const std::vector<int32_t>& frames) {
  const int32_t sel = m_shape.selected;
  std::vector<Drawn> items;
  std::vector<std::vector<size_t>> itemOf;
  const bool drawSelected = sel >= 0 && work.Layer(static_cast<size_t>(sel)).Enable != 0 &&
                            !work.Layer(static_cast<size_t>(sel)).SourceBitmap.Empty();
  if (drawSelected) {
    work.FindBounds({static_cast<size_t>(sel)});
    work.Draw({static_cast<size_t>(sel)}, frames, items, itemOf);
  }
  core::ParallelFor(frames.size(), work.threads, [&](size_t k, int32_t) {
    work.stop.Check();
    const int32_t f = frames[k];
    uint32_t* out = work.FrameIn(work.output, f);
    const uint32_t* below = work.FrameIn(m_below, f);
    const int32_t stride = work.output.width;
    for (int32_t y = 0; y < work.h; ++y)
      std::copy_n(below + static_cast<int64_t>(y) * m_below.width, work.w,
                  out + static_cast<int64_t>(y) * stride);
    if (drawSelected) ComposeDrawn(out, stride, items[itemOf[0][k]]);
    for (const Showing& show : m_above[static_cast<size_t>(f)]) {
      const uint32_t* px = show.pixels.data();
      for (const Showing::Run& r : show.runs) {
        ComposeOverBlocks(out + static_cast<int64_t>(r.y) * stride + r.x0, px, static_cast<size_t>(r.n));
        px += r.n;
      }
    }
    m_composed[static_cast<size_t>(f)] = 1;
  });
}

PassEnd Projection::Render(core::Document& doc, core::LayerBitmap& output, const RenderSettings& settings,
                           RenderScratch& scratch, int32_t first, const std::function<void()>& firstComposed) {
  const core::Prefs& p = doc.prefs;
  PassStop stop(settings.stop);
  const int32_t threads = ResolveThreadCount(settings);
  Work work{doc,          settings, scratch, stop, output, threads, p.WorkFrameWidth, p.WorkFrameHeight,
            p.FrameCount, {},       {},      {}};
  const int32_t sel =
      doc.currentLayer >= 1 && doc.currentLayer <= doc.LayerCount() ? doc.currentLayer - 1 : -1;
  try {
    stop.Check();  // a pass told to stop before it begins leaves everything as it was
    // The selected layer's primitive is drawn now when it is dirty or let go; the other
    // dirty layers' primitives are drawn when the projection is built, a group of layers
    // at a time, and let go again when they take too much memory together.
    uint64_t primitiveBytes = 0;
    for (const auto& layer : doc.layers) {
      const RasterSize size = PrimitiveRasterSize(*layer, doc);
      primitiveBytes += BufferBytes(size.width, size.height);
    }
    m_keepPrimitives = primitiveBytes <= m_keptPrimitiveBytes;
    for (const auto& layer : doc.layers) {
      layer->StripBitmap.Release();
      if (layer->Dirty != 0 && layer->index != sel && !(m_keepPrimitives && KeepsSource(doc, *layer)))
        Defer(doc, *layer);
    }
    if (sel >= 0) {
      core::Layer& selected = *doc.layers[static_cast<size_t>(sel)];
      const bool draw = selected.Dirty != 0 ? !KeepsSource(doc, selected) : selected.SourceDeferred != 0;
      if (draw) {
        stop.Check();
        RenderSources({&selected}, threads, stop.Function());
        stop.Check();
      }
    }
    doc.ComputeAllEnable();

    // What the projection was built for; anything else than the selected layer changed,
    // and it is built again.
    Shape shape;
    shape.frameWidth = p.WorkFrameWidth;
    shape.frameHeight = p.WorkFrameHeight;
    shape.frames = p.FrameCount;
    shape.stripWidth = output.width;
    shape.stripHeight = output.height;
    shape.horizontal = p.AlignHorizontal;
    shape.selected = sel;
    bool otherDirty = false;
    for (const auto& layer : doc.layers) {
      const bool selected = layer->index == sel;
      shape.layers.push_back(layer.get());
      shape.enables.push_back(selected ? -1 : layer->Enable);
      if (layer->Dirty != 0 && !selected) otherDirty = true;
    }
    const int32_t frames = std::max(p.FrameCount, 0);
    const bool fits = output.width > 0 && output.height > 0 && p.WorkFrameWidth > 0 &&
                      p.WorkFrameHeight > 0 &&
                      static_cast<int64_t>(p.WorkFrameWidth) * p.WorkFrameHeight * frames ==
                          static_cast<int64_t>(output.pixels.size());
    if (!fits) {
      for (const auto& layer : doc.layers) layer->Dirty = 0;
      Clear();
      return PassEnd::kFinished;
    }
    if (!(shape == m_shape) || otherDirty) {
      m_shape = std::move(shape);
      m_built.assign(static_cast<size_t>(frames), 0);
      m_composed.assign(static_cast<size_t>(frames), 0);
      m_above.assign(static_cast<size_t>(frames), {});
      m_building.clear();
      m_consumed.clear();
      std::vector<std::vector<uint64_t>>().swap(m_opaque);
      if (m_below.width != output.width || m_below.height != output.height) {
        m_below.Release();
        if (!m_below.Allocate(output.width, output.height)) throw std::bad_alloc();
      }
    }
    if (sel >= 0 && doc.layers[static_cast<size_t>(sel)]->Dirty != 0) m_composed.assign(m_composed.size(), 0);
    for (const auto& layer : doc.layers) layer->Dirty = 0;

    work.contents.resize(static_cast<size_t>(threads));
    work.canvases.resize(static_cast<size_t>(threads));
    if (scratch.rasters.size() < static_cast<size_t>(threads))
      scratch.rasters.resize(static_cast<size_t>(threads));
    if (scratch.effects.size() < static_cast<size_t>(threads))
      scratch.effects.resize(static_cast<size_t>(threads));

    std::vector<int32_t> todo;
    for (int32_t f = 0; f < frames; ++f)
      if (m_built[static_cast<size_t>(f)] == 0) todo.push_back(f);
    if (!todo.empty()) Build(work, todo);
    todo.clear();
    if (first >= 0 && first < frames && m_composed[static_cast<size_t>(first)] == 0) {
      Compose(work, {first});
      if (firstComposed) firstComposed();
    }
    for (int32_t f = 0; f < frames; ++f)
      if (m_composed[static_cast<size_t>(f)] == 0) todo.push_back(f);
    if (!todo.empty()) Compose(work, todo);
  } catch (const PassStop::Stopped&) {
    return PassEnd::kStopped;
  } catch (...) {
    Clear();
    throw;
  }
  return PassEnd::kFinished;
}

void Projection::Clear() {
  m_shape = Shape{};
  m_built.clear();
  m_composed.clear();
  m_below.Release();
  std::vector<std::vector<Showing>>().swap(m_above);
  m_building.clear();
  m_consumed.clear();
  std::vector<std::vector<uint64_t>>().swap(m_opaque);
}

size_t Projection::Bytes() const {
  size_t total = m_below.pixels.capacity() * sizeof(uint32_t);
  for (const auto& frame : m_above)
    for (const Showing& s : frame)
      total += s.pixels.capacity() * sizeof(uint32_t) + s.runs.capacity() * sizeof(Showing::Run);
  return total;
}

}  // namespace render
