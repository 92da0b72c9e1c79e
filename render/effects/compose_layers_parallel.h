#pragma once
// Composition of the layer strips on several threads: the same pixels as ComposeLayers.
#include <cstdint>

#include "render/effects/compose_layers.h"

namespace render {

// ComposeLayers with the strip cut into bands of rows, each band filled, composed layer
// by layer and written to DisplayStrip by one worker. Every output pixel depends only on
// the pixels at its own place, so the bands are independent.
void ComposeLayersParallel(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t threads);

// Sets n pixels to v on up to `threads` workers.
void FillParallel(uint32_t* pixels, size_t n, uint32_t v, int32_t threads);

}  // namespace render
