#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// The C library's single-precision tanh, operation for operation, inline.
//
// Where a crusher follows a saturation, or a feedback loop carries it round, a one-bit change of
// its tanh can become a whole quantiser step, so these stages need the library's exact bits.
// The library reaches them through an out-of-line expm1f; each call also made the caller spill
// every vector register it held. The method and its constants are those of fdlibm, which this
// platform's C library uses for these two functions; the test compares the bits against it.
//
// fdlibm: Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved. Developed at
// SunSoft, a Sun Microsystems, Inc. business. Permission to use, copy, modify, and distribute
// this software is freely granted, provided that this notice is preserved.

namespace libraryTanhDetail
{
[[gnu::always_inline]] inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

[[gnu::always_inline]] inline float floatOf (std::uint32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

constexpr float ln2High = 6.9313812256e-01f, ln2Low = 9.0580006145e-06f, inverseLn2 = 1.4426950216e+00f;

/** The last steps of expm1 for the reduced argument r (less its low part c) and the chosen k. */
[[gnu::always_inline]] inline float expm1Reduced (float x, float c, int k) noexcept
{
    const float halfX = 0.5f * x;
    const float halfSquare = x * halfX;
    const float r1 = 1.0f + halfSquare * (-3.3333335072e-02f + halfSquare * (1.5873016091e-03f
                     + halfSquare * (-7.9365076090e-05f + halfSquare * (4.0082177293e-06f
                     + halfSquare * -2.0109921195e-07f))));
    float t = 3.0f - r1 * halfX;
    float e = halfSquare * ((r1 - t) / (6.0f - x * t));
    if (k == 0)
        return x - (x * e - halfSquare);

    e = x * (e - c) - c;
    e -= halfSquare;
    if (k == -1)
        return 0.5f * (x - e) - 0.5f;
    if (k == 1)
        return x < -0.25f ? -2.0f * (e - (x + 0.5f)) : 1.0f + 2.0f * (x - e);

    // 2^k (1 + r) - 1, the power added straight into the exponent bits.
    const auto scaled = [k] (float y) { return floatOf (bitsOf (y) + ((std::uint32_t) k << 23)); };
    if (k <= -2 || k > 56)
        return scaled (1.0f - (e - x)) - 1.0f;
    if (k < 23)
    {
        t = floatOf (0x3f800000u - (0x1000000u >> k)); // 1 - 2^-k
        return scaled (t - (e - x));
    }
    t = floatOf ((std::uint32_t) (0x7f - k) << 23); // 2^-k
    return scaled (x - (e + t) + 1.0f);
}

/** Reduces x = k ln2 + r for the general k, rounded from x / ln2. */
[[gnu::always_inline]] inline float expm1General (float x, float half) noexcept
{
    const int k = (int) (inverseLn2 * x + half);
    const float t = (float) k;
    const float high = x - t * ln2High, low = t * ln2Low;
    const float r = high - low;
    return expm1Reduced (r, (high - r) - low, k);
}

/** expm1 of -2|x| for |x| below 1, the argument in (-2, 0): the branches that tanh reaches there. */
[[gnu::always_inline]] inline float expm1OfNegative (float x) noexcept
{
    const std::uint32_t magnitude = bitsOf (x) & 0x7fffffffu;
    if (magnitude <= 0x3eb17218u)
        return magnitude < 0x33000000u ? x : expm1Reduced (x, 0.0f, 0); // below 2^-25 it is x itself
    if (magnitude < 0x3f851592u)
    {
        const float high = x + ln2High, low = -ln2Low;
        const float r = high - low;
        return expm1Reduced (r, (high - r) - low, -1);
    }
    return expm1General (x, -0.5f);
}
} // namespace libraryTanhDetail

/** std::tanh of a float, with the same bits for every input, without a call. */
[[gnu::always_inline]] inline float libraryTanh (float x) noexcept
{
    using namespace libraryTanhDetail;
    const std::uint32_t magnitude = bitsOf (x) & 0x7fffffffu;
    if (magnitude >= 0x7f800000u) // ±infinity to ±1; NaN stays NaN
        return x < 0.0f ? 1.0f / x - 1.0f : 1.0f / x + 1.0f;

    float z;
    if (magnitude >= 0x41b00000u) // |x| >= 22
        z = 1.0f - 1.0e-30f;
    else if (magnitude < 0x24000000u) // |x| < 2^-55, zero included
        return x * (1.0f + x);
    else if (magnitude >= 0x3f800000u) // 2|x| in [2, 44): past the band around ln 2
        z = 1.0f - 2.0f / (expm1General (2.0f * std::fabs (x), 0.5f) + 2.0f);
    else
    {
        const float t = expm1OfNegative (-2.0f * std::fabs (x));
        z = -t / (t + 2.0f);
    }
    return x < 0.0f ? -z : z;
}
