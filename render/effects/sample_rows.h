#pragma once
// The resample pass's sampling of a row of the frame: every pixel x of a span sampled at
// the source position m(x + 0.5, y + 0.5), bilinear or by the box filter. The plain forms
// here; the AVX2 and AVX-512 forms, several pixels at a time, beside them
// (sample_rows_avx2.cpp, sample_rows_avx512.cpp).
// Both give every sample exactly as SampleSource does wherever its alpha is not 0 (a
// transparent sample may come out as 0).
#include <cstdint>

#include "render/effects/matrix3.h"
#include "render/effects/sampling.h"

namespace render {

// out[i] = the bilinear sample of frame pixel (x0 + i, y), for x0 <= x < x1.
void SampleBilinearRowScalar(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1,
                             uint32_t edge, uint32_t* out);
void SampleBilinearRowAvx2(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1,
                           uint32_t edge, uint32_t* out);
void SampleBilinearRowAvx512(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1,
                             uint32_t edge, uint32_t* out);

// out[i] = the box-filter sample of radius r >= 2 of frame pixel (x0 + i, y).
void SampleBoxRowScalar(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1, int32_t r,
                        uint32_t* out);
void SampleBoxRowAvx2(const SourceView& src, const Matrix3& m, int32_t y, int32_t x0, int32_t x1, int32_t r,
                      uint32_t* out);

}  // namespace render
