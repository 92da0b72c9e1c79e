#pragma once
// Every form of the kernel table this machine runs, the plain one first: the tests of a
// kernel hold each against the per-pixel functions.
#include <vector>

#include "render/effects/kernel_table.h"

namespace render {

inline std::vector<const KernelTable*> KernelForms() {
  std::vector<const KernelTable*> forms = {&ScalarKernels()};
  if (Avx2Kernels() != nullptr) forms.push_back(Avx2Kernels());
  if (Avx512Kernels() != nullptr) forms.push_back(Avx512Kernels());
  return forms;
}

}  // namespace render
