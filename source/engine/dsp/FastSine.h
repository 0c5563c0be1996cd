#pragma once

#include <cmath>

/** sin(2π · cycles) without a library call, within 1e-8 of the exact value for phases below
    2^50 cycles. The modulated effects need sines of phases in cycles per sample, where the
    library's range reduction would dominate their cost; the body has no branch, so loops over
    many phases vectorise. */
inline double sineOfCycles (double cycles) noexcept
{
    // Adding and removing 1.5 · 2^52 rounds to the nearest whole cycle, leaving [-0.5, 0.5];
    // sin(π - θ) = sin θ then folds that onto [-0.25, 0.25].
    constexpr double roundingShift = 6755399441055744.0;
    const double x = cycles - ((cycles + roundingShift) - roundingShift);
    const double magnitude = std::abs (x);
    const double mirrored = 0.5 - magnitude;
    const double folded = std::copysign (magnitude < mirrored ? magnitude : mirrored, x);

    // Near-minimax odd polynomial in the folded phase (Chebyshev fit of degree 9, error < 1e-8).
    const double u = folded * folded;
    return folded * (6.2831852801544065 + u * (-41.341680613346515 + u * (81.602476368925180
                     + u * (-76.581172644278724 + u * 39.759827085319101))));
}

/** cos(2π · cycles), by the same polynomial a quarter cycle on. */
inline double cosineOfCycles (double cycles) noexcept
{
    return sineOfCycles (cycles + 0.25);
}
