#include "render/effects/kernel_table.h"

#include "render/effects/simd_target.h"

namespace render {

const KernelTable& ScalarKernels() {
  static const KernelTable table;
  return table;
}

const KernelTable* Avx2Kernels() {
#if defined(PIVAREL_HAS_AVX2_TARGET)
  static const KernelTable table = [] {
    KernelTable t;
    t.name = "avx2";
    t.adjustRow = AdjustRowAvx2;
    t.bilinearRow = SampleBilinearRowAvx2;
    t.boxRow = SampleBoxRowAvx2;
    return t;
  }();
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &table : nullptr;
#else
  return nullptr;
#endif
}

const KernelTable* Avx512Kernels() {
#if defined(PIVAREL_HAS_AVX512_TARGET)
  if (Avx2Kernels() == nullptr) return nullptr;
  static const KernelTable table = [] {
    KernelTable t = *Avx2Kernels();
    t.name = "avx512";
    t.adjustRow = AdjustRowAvx512;
    t.bilinearRow = SampleBilinearRowAvx512;
    t.downsampleBlocks = DownsampleBlocksAvx512;
    return t;
  }();
  static const bool supported = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                                __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
  return supported ? &table : nullptr;
#else
  return nullptr;
#endif
}

const KernelTable& Kernels() {
  static const KernelTable& chosen = Avx512Kernels() != nullptr ? *Avx512Kernels()
                                     : Avx2Kernels() != nullptr ? *Avx2Kernels()
                                                                : ScalarKernels();
  return chosen;
}

}  // namespace render
