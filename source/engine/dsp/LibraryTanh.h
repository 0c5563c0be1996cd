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

/** exp(x) - 1 for the finite x that tanh asks for, |x| below 44 (tanh leaves larger ones at ±1). */
[[gnu::always_inline]] inline float expm1 (float x) noexcept
{
    constexpr float ln2High = 6.9313812256e-01f, ln2Low = 9.0580006145e-06f, inverseLn2 = 1.4426950216e+00f;

    const std::uint32_t magnitude = bitsOf (x) & 0x7fffffffu;
    const bool negative = x < 0.0f;
    if (negative && magnitude >= 0x4195b844u) // below -27 ln 2 the result rounds to -1
        return 1.0e-30f - 1.0f;

    // Reduce to x = k ln2 + r with |r| <= ln2 / 2, r carried as x (high) less c (low).
    int k = 0;
    float c = 0.0f;
    if (magnitude > 0x3eb17218u)
    {
        float high, low;
        if (magnitude < 0x3f851592u)
        {
            k = negative ? -1 : 1;
            high = negative ? x + ln2High : x - ln2High;
            low = negative ? -ln2Low : ln2Low;
        }
        else
        {
            k = (int) (inverseLn2 * x + (negative ? -0.5f : 0.5f));
            const float t = (float) k;
            high = x - t * ln2High;
            low = t * ln2Low;
        }
        x = high - low;
        c = (high - x) - low;
    }
    else if (magnitude < 0x33000000u) // below 2^-25 the result is x itself
    {
        return x;
    }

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
    else if (magnitude >= 0x3f800000u)
        z = 1.0f - 2.0f / (expm1 (2.0f * std::fabs (x)) + 2.0f);
    else
    {
        const float t = expm1 (-2.0f * std::fabs (x));
        z = -t / (t + 2.0f);
    }
    return x < 0.0f ? -z : z;
}
