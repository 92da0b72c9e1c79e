#pragma once
// Composition of the layer strips on several threads: the same pixels as ComposeLayers.
#include <cstdint>
#include <functional>

#include "render/effects/compose_layers.h"

namespace render {

// ComposeLayers with the strip cut into bands of rows, each band filled, composed layer
// by layer and written to DisplayStrip by one worker. Every output pixel depends only on
// the pixels at its own place, so the bands are independent. `stop`, when given, is asked
// before each band; once it answers true the remaining bands are left as they were and
// false is returned (the strip is then incomplete). True when every band was composed.
bool ComposeLayersParallel(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t threads,
                           const std::function<bool()>& stop = {});

// ComposeOver with the same pixels, faster where whole blocks of the layer are transparent
// or opaque (most of a typical frame).
void ComposeOverBlocks(uint32_t* dst, const uint32_t* src, size_t n);

// Sets n pixels to v on up to `threads` workers.
void FillParallel(uint32_t* pixels, size_t n, uint32_t v, int32_t threads);

}  // namespace render
