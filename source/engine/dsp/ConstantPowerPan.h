#pragma once

#include <cmath>

/** Gains of a constant-power pan at position -1 (left) .. 1 (right): both channels at the square
    root of one half in the centre, so that a sound keeps its power wherever it is placed. */
template <typename Value>
Value leftPanGain (Value pan) noexcept
{
    return std::sqrt ((Value (1) - pan) * Value (0.5));
}

template <typename Value>
Value rightPanGain (Value pan) noexcept
{
    return std::sqrt ((Value (1) + pan) * Value (0.5));
}
