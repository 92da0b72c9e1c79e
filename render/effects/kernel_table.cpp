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

const KernelTable& Kernels() {
  static const KernelTable& chosen = Avx2Kernels() != nullptr ? *Avx2Kernels() : ScalarKernels();
  return chosen;
}

}  // namespace render
