#pragma once

/** The processor's 256-bit vectors (AVX2), for the effects' heaviest per-sample work.

    The build's baseline is plain x86-64, so each such piece of work has a second build for
    processors that have the wider vectors, chosen once at prepare. Both builds do the same
    arithmetic in the same order (and without fused multiply-adds), so they give the same bits;
    the wider one only does more of it per instruction. */
#if defined(__x86_64__) && defined(__GNUC__)
#define ZURE_WIDE_VECTORS 1
#include <immintrin.h>
#else
#define ZURE_WIDE_VECTORS 0
#endif

inline bool wideVectorsAvailable() noexcept
{
#if ZURE_WIDE_VECTORS
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}
