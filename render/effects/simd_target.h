#pragma once
// Marks a function to be compiled for AVX2 alone, where the compiler can do so: the
// *_avx2.cpp files define their kernels with it instead of being compiled with -mavx2 as a
// whole, so that the inline functions of the headers they include (shared with every other
// file) are never compiled for AVX2 and run on processors without it. Only functions
// defined with the mark may use AVX2 intrinsics; kernel_table.cpp calls them only where the
// processor has AVX2.
#if defined(PIVAREL_AVX2_KERNELS) && (defined(__x86_64__) || defined(__i386__)) && \
    (defined(__GNUC__) || defined(__clang__))
#define PIVAREL_HAS_AVX2_TARGET 1
#define PIVAREL_AVX2 __attribute__((target("avx2")))
// The same for the AVX-512 forms (*_avx512.cpp), which kernel_table.cpp calls only where
// the processor has the foundation and the vector-length, byte-word and double-word
// extensions.
#define PIVAREL_HAS_AVX512_TARGET 1
#define PIVAREL_AVX512 __attribute__((target("avx2,avx512f,avx512vl,avx512bw,avx512dq")))
#endif
