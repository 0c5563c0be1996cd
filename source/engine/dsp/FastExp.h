#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/** e^x without a library call, within 1e-11 of the exact value relative to it, for x from -700 to
    700 (below, the result is 0 for what a voice does with it). The drum models' decays and sweeps
    need one or two per sample, where the library's call and its care for the last bit dominate. */
inline double fastExp (double x) noexcept
{
    if (x < -700.0)
        return 0.0;

    // x = k ln 2 + r with |r| <= ln 2 / 2: the rounding shift picks k, the split ln 2 keeps r exact.
    constexpr double roundingShift = 6755399441055744.0;
    const double k = ((x * 1.4426950408889634 + roundingShift) - roundingShift);
    const double r = (x - k * 0.6931471803691238) - k * 1.9082149292705877e-10;

    // e^r by its Taylor series to the ninth power, whose remainder stays below 7e-12 there.
    const double p = 1.0 + r * (1.0 + r * (1.0 / 2.0 + r * (1.0 / 6.0 + r * (1.0 / 24.0 + r * (1.0 / 120.0
                   + r * (1.0 / 720.0 + r * (1.0 / 5040.0 + r * (1.0 / 40320.0 + r * (1.0 / 362880.0)))))))));

    // 2^k straight into the exponent's bits.
    const auto bits = (uint64_t) ((int64_t) k + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return p * scale;
}

/** e^x from the library where its last bits matter (a crusher ahead rounds to its steps), else
    fastExp. */
inline double exponential (double x, bool exact) noexcept
{
    return exact ? std::exp (x) : fastExp (x);
}
