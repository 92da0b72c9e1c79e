#pragma once
// The machine-specific forms of the hottest kernels, chosen once when first asked for: the
// AVX-512 forms where the processor has AVX-512, else the AVX2 forms where it has AVX2
// (and the build could compile them), the plain forms otherwise. Every form gives the same pixels as the
// plain one; the tests hold each against it.
#include <cstddef>
#include <cstdint>

#include "render/effects/color_adjust.h"
#include "render/effects/downsample.h"
#include "render/effects/sample_rows.h"

namespace render {

struct KernelTable {
  const char* name = "scalar";
  void (*adjustRow)(const ColorAdjust& adjust, uint32_t* px, size_t n) = AdjustRowScalar;
  void (*bilinearRow)(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1,
                      uint32_t edge, uint32_t* out) = SampleBilinearRowScalar;
  void (*boxRow)(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1, int32_t r,
                 uint32_t* out) = SampleBoxRowScalar;
  void (*downsampleBlocks)(const uint32_t* src, int32_t srcStride, uint32_t* dst, int32_t dstStride,
                           int32_t outW, int32_t outH, int32_t f) = DownsampleBlocksScalar;
};

// The plain forms.
const KernelTable& ScalarKernels();
// The AVX2 forms; null when the build has none or the processor lacks AVX2.
const KernelTable* Avx2Kernels();
// The AVX-512 forms (the AVX2 ones where there is none of its own); null when the build
// has none or the processor lacks AVX-512 (foundation, vector length, byte-word and
// double-word).
const KernelTable* Avx512Kernels();
// What this machine runs.
const KernelTable& Kernels();

}  // namespace render
