// Four doubles as one value, for the products that sum every element strictly in sample order:
// the element-wise operations round exactly as the scalar ones do, so a kernel written on Vec4
// gives the scalar kernel's sums bit for bit on any instruction set it is compiled for. Kernels
// built on it are compiled twice (`ZQ_VECTOR_CLONES`), for AVX2 and for the baseline, and the
// loader picks the one the processor runs. Neither target has fused multiply-add, so neither clone
// fuses a multiplication into an addition.
#pragma once

#include <cstring>

namespace ritmova::zq {

typedef double Vec4 __attribute__((vector_size(32)));

// Vectors go by reference: a Vec4 passed by value would change the calling convention between
// the two clones.
inline void loadVec4(Vec4& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

inline void storeVec4(double* p, const Vec4& v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace ritmova::zq

// Sanitizer builds keep the baseline only: the clones' load-time resolvers run before a
// sanitizer's runtime is ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(VANTALINE_SANITIZER_BUILD)
#define ZQ_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZQ_VECTOR_CLONES
#endif
