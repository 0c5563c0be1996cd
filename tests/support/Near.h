#pragma once

#include <algorithm>
#include <cmath>

/** Plain parameter values pass through the normalised range and back; that round trip may move
    the last digits, nothing more. */
inline bool nearlyEqual (float actual, float expected)
{
    return std::abs (actual - expected) <= 1.0e-4f * std::max (1.0f, std::abs (expected));
}
