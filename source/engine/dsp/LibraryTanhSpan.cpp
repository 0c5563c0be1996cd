/*
 * Fills a buffer with libraryTanh of each input, taking blocks of eight where wide vectors are
 * available and finishing with the scalar function. Each block forms 2|x| or -2|x|, reduces it to
 * a small remainder and a power of two, takes expm1 of that and turns the result into tanh by a
 * quotient. The exceptional ranges are blended in last, over whatever the main path left in those
 * lanes. No state is kept between calls, so blocks are independent of each other.
 */
#include "engine/dsp/LibraryTanhSpan.h"

#include "engine/dsp/LibraryTanh.h"
#include "engine/dsp/WideVectors.h"

#include <cstdint>

#if ZURE_WIDE_VECTORS
namespace
{
using namespace libraryTanhDetail;

// Each step below is libraryTanh's, lane by lane: every lane works out each of the scalar
// function's branches and keeps the one its own value takes. Only single additions,
// multiplications and divisions are used, none fused, so each lane rounds as the scalar code does.

[[gnu::target ("avx2")]] inline __m256 splat (float value) noexcept { return _mm256_set1_ps (value); }

[[gnu::target ("avx2")]] inline __m256 pick (__m256 when, __m256 yes, __m256 no) noexcept
{
    // The blend looks only at the top bit of each mask lane and takes its second operand where
    // that is set, hence `no` before `yes`.
    return _mm256_blendv_ps (no, yes, when);
}

[[gnu::target ("avx2")]] inline __m256 pickInt (__m256i when, __m256 yes, __m256 no) noexcept
{
    return _mm256_blendv_ps (no, yes, _mm256_castsi256_ps (when));
}

/** -value as C++ negates a float: the sign bit flipped. */
[[gnu::target ("avx2")]] inline __m256 flipSign (__m256 value) noexcept
{
    // Subtracting from zero would give +0 for an input of +0, where the scalar minus gives -0.
    return _mm256_xor_ps (value, _mm256_castsi256_ps (_mm256_set1_epi32 (INT32_MIN)));
}

/** 2^k (1 + y) added into the exponent bits, as expm1Reduced's `scaled`. */
[[gnu::target ("avx2")]] inline __m256 scaled (__m256 y, __m256i k) noexcept
{
    // A negative k works too, since the shifted value wraps and lowers the exponent. With y = 1.5
    // and k = 3, 0x3fc00000 + 0x01800000 = 0x41400000, which is 12.
    return _mm256_castsi256_ps (_mm256_add_epi32 (_mm256_castps_si256 (y), _mm256_slli_epi32 (k, 23)));
}

/** expm1Reduced for each lane's x, c and k, for the k that tanh reaches: 0, -1, -2, -3 and 3..63. */
[[gnu::target ("avx2")]] inline __m256 expm1Reduced8 (__m256 x, __m256 c, __m256i k) noexcept
{
    const __m256 halfX = _mm256_mul_ps (splat (0.5f), x);
    const __m256 halfSquare = _mm256_mul_ps (x, halfX);
    // Innermost coefficient first, in the scalar's order of operations; regrouping the terms would
    // change the rounding.
    __m256 poly = _mm256_mul_ps (halfSquare, splat (-2.0109921195e-07f));
    poly = _mm256_mul_ps (halfSquare, _mm256_add_ps (splat (4.0082177293e-06f), poly));
    poly = _mm256_mul_ps (halfSquare, _mm256_add_ps (splat (-7.9365076090e-05f), poly));
    poly = _mm256_mul_ps (halfSquare, _mm256_add_ps (splat (1.5873016091e-03f), poly));
    const __m256 r1 = _mm256_add_ps (splat (1.0f), _mm256_mul_ps (halfSquare, _mm256_add_ps (splat (-3.3333335072e-02f), poly)));
    const __m256 t = _mm256_sub_ps (splat (3.0f), _mm256_mul_ps (r1, halfX));
    const __m256 e0 = _mm256_mul_ps (halfSquare, _mm256_div_ps (_mm256_sub_ps (r1, t), _mm256_sub_ps (splat (6.0f), _mm256_mul_ps (x, t))));

    const __m256 atZero = _mm256_sub_ps (x, _mm256_sub_ps (_mm256_mul_ps (x, e0), halfSquare));

    const __m256 e = _mm256_sub_ps (_mm256_sub_ps (_mm256_mul_ps (x, _mm256_sub_ps (e0, c)), c), halfSquare);
    const __m256 atMinusOne = _mm256_sub_ps (_mm256_mul_ps (splat (0.5f), _mm256_sub_ps (x, e)), splat (0.5f));
    const __m256 eLessX = _mm256_sub_ps (e, x);
    const __m256 outer = _mm256_sub_ps (scaled (_mm256_sub_ps (splat (1.0f), eLessX), k), splat (1.0f));
    // 1 - 2^-k as bits: k = 3 gives 0x3f800000 - 0x200000 = 0x3f600000, or 0.875. A negative k
    // counts as a huge shift and yields 0, and such lanes are replaced below.
    const __m256 low = _mm256_castsi256_ps (_mm256_sub_epi32 (_mm256_set1_epi32 (0x3f800000),
                                                              _mm256_srlv_epi32 (_mm256_set1_epi32 (0x1000000), k)));
    const __m256 belowTwentyThree = scaled (_mm256_sub_ps (low, eLessX), k);
    const __m256 high = _mm256_castsi256_ps (_mm256_slli_epi32 (_mm256_sub_epi32 (_mm256_set1_epi32 (0x7f), k), 23));
    const __m256 fromTwentyThree = scaled (_mm256_add_ps (_mm256_sub_ps (x, _mm256_add_ps (e, high)), splat (1.0f)), k);

    const __m256i kIsZero = _mm256_cmpeq_epi32 (k, _mm256_setzero_si256());
    const __m256i kIsMinusOne = _mm256_cmpeq_epi32 (k, _mm256_set1_epi32 (-1));
    const __m256i kOutside = _mm256_or_si256 (_mm256_cmpgt_epi32 (_mm256_set1_epi32 (-1), k),
                                              _mm256_cmpgt_epi32 (k, _mm256_set1_epi32 (56)));
    const __m256i kBelowTwentyThree = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (23), k);

    // The order matters: k below 23 also holds for 0, -1 and less, so the narrower cases must
    // overwrite it afterwards.
    __m256 result = pickInt (kBelowTwentyThree, belowTwentyThree, fromTwentyThree);
    result = pickInt (kOutside, outer, result);
    result = pickInt (kIsMinusOne, atMinusOne, result);
    return pickInt (kIsZero, atZero, result);
}

/** expm1General's reduction of x for the rounding offset `half`: the reduced argument, its low
    part and k. */
[[gnu::target ("avx2")]] inline void reduce (__m256 x, __m256 half, __m256& r, __m256& c, __m256i& k) noexcept
{
    // The conversion truncates towards zero like the scalar cast, so `half` must carry the sign of
    // x to round to nearest: 2 gives 3.39 and k = 3, -1.5 gives -2.66 and k = -2.
    k = _mm256_cvttps_epi32 (_mm256_add_ps (_mm256_mul_ps (splat (inverseLn2), x), half));
    const __m256 t = _mm256_cvtepi32_ps (k);
    const __m256 high = _mm256_sub_ps (x, _mm256_mul_ps (t, splat (ln2High)));
    const __m256 low = _mm256_mul_ps (t, splat (ln2Low));
    r = _mm256_sub_ps (high, low);
    // What rounding lost in high - low, which expm1Reduced8 feeds back as its correction.
    c = _mm256_sub_ps (_mm256_sub_ps (high, r), low);
}

// Bit patterns of non-negative floats sort as their values do, with infinity and then NaN on top,
// so a NaN lane fails each of these tests.
[[gnu::target ("avx2")]] inline __m256i below (__m256i magnitude, std::uint32_t bits) noexcept
{
    // Magnitudes stay below 2^31, so the signed comparison orders them as unsigned ones.
    return _mm256_cmpgt_epi32 (_mm256_set1_epi32 ((int) bits), magnitude);
}

[[gnu::target ("avx2")]] __m256 libraryTanh8 (__m256 x) noexcept
{
    const __m256i signMask = _mm256_set1_epi32 (0x7fffffff);
    const __m256i magnitude = _mm256_and_si256 (_mm256_castps_si256 (x), signMask);
    const __m256 absX = _mm256_castsi256_ps (magnitude);
    // False for NaN and for -0, as the scalar `x < 0.0f` is.
    const __m256 negative = _mm256_cmp_ps (x, _mm256_setzero_ps(), _CMP_LT_OQ);
    const __m256i belowOne = below (magnitude, 0x3f800000u);

    // One expm1 per lane: of 2|x| from 1 up, else of y = -2|x| by expm1OfNegative's three ranges
    // (which 2|x| from 1 up never enters).
    const __m256 y = pickInt (belowOne, _mm256_mul_ps (splat (-2.0f), absX), _mm256_mul_ps (splat (2.0f), absX));
    const __m256i yMagnitude = _mm256_and_si256 (_mm256_castps_si256 (y), signMask);
    __m256 r, c;
    __m256i k;
    reduce (y, pickInt (belowOne, splat (-0.5f), splat (0.5f)), r, c, k);

    // The reduction with k fixed at -1, adding ln 2 once: x = 0.4 gives y = -0.8 and a remainder
    // near -0.107.
    const __m256 yHigh = _mm256_add_ps (y, splat (ln2High)), yLow = splat (-ln2Low);
    const __m256 rNear = _mm256_sub_ps (yHigh, yLow);
    const __m256 cNear = _mm256_sub_ps (_mm256_sub_ps (yHigh, rNear), yLow);
    const __m256i near = below (yMagnitude, 0x3f851592u);
    r = pickInt (near, rNear, r);
    c = pickInt (near, cNear, c);
    k = _mm256_blendv_epi8 (k, _mm256_set1_epi32 (-1), near);

    // These lanes also passed the `near` test, so this choice has to come after it.
    const __m256i small = below (yMagnitude, 0x3eb17219u); // up to 0x3eb17218
    r = pickInt (small, y, r);
    c = pickInt (small, _mm256_setzero_ps(), c);
    k = _mm256_blendv_epi8 (k, _mm256_setzero_si256(), small);

    const __m256 t = pickInt (below (yMagnitude, 0x33000000u), y, expm1Reduced8 (r, c, k));
    // For x = 1, t is e^2 - 1, about 6.389, and 1 - 2 / 8.389 is about 0.7616.
    const __m256 fromOne = _mm256_sub_ps (splat (1.0f), _mm256_div_ps (splat (2.0f), _mm256_add_ps (t, splat (2.0f))));
    const __m256 underOne = _mm256_div_ps (flipSign (t), _mm256_add_ps (t, splat (2.0f)));

    constexpr float nearlyOne = 1.0f - 1.0e-30f;
    __m256 z = pickInt (belowOne, underOne, fromOne);
    // From 22 up, k may lie outside what expm1Reduced8 handles, so z is dropped there for a
    // constant that rounds to 1.
    z = pickInt (below (magnitude, 0x41b00000u), z, splat (nearlyOne));
    __m256 result = pick (negative, flipSign (z), z);

    // Covers zero as well and keeps its sign, which the sign choice above would lose for -0.
    const __m256 tiny = _mm256_mul_ps (x, _mm256_add_ps (splat (1.0f), x));
    result = pickInt (below (magnitude, 0x24000000u), tiny, result);

    // Infinity gives 0 here and so ±1 below, while NaN carries through. Zero lanes divide to
    // infinity, but the last pick discards that.
    const __m256 inverse = _mm256_div_ps (splat (1.0f), x);
    const __m256 unbounded = pick (negative, _mm256_sub_ps (inverse, splat (1.0f)), _mm256_add_ps (inverse, splat (1.0f)));
    return pickInt (below (magnitude, 0x7f800000u), result, unbounded);
}

// Handles whole blocks only and returns how many floats it wrote: 16 for n = 19, 0 for n below 8.
[[gnu::target ("avx2")]] int libraryTanhWide (const float* in, float* out, int n) noexcept
{
    int i = 0;
    // Each block is loaded whole before it is stored, so `out` may equal `in`; the unaligned forms
    // accept any float address.
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps (out + i, libraryTanh8 (_mm256_loadu_ps (in + i)));
    return i;
}
} // namespace
#endif

void libraryTanhSpan (const float* in, float* out, int n) noexcept
{
    int done = 0;
#if ZURE_WIDE_VECTORS
    // The wide code uses AVX2 instructions, so the check has to come before the call.
    if (wideVectorsAvailable())
        done = libraryTanhWide (in, out, n);
#endif
    // Takes the remainder, or the whole buffer when `done` is still 0.
    for (int i = done; i < n; ++i)
        out[i] = libraryTanh (in[i]);
}
