#pragma once

#include <cmath>

/** A choice that arrives as a float: rounded to the nearest index (halves to even) and held to
    0..last. */
inline int choiceIndex (float value, int last) noexcept
{
    const float rounded = std::nearbyint (value);
    if (! (rounded > 0.0f))
        return 0;
    return rounded < static_cast<float> (last) ? static_cast<int> (rounded) : last;
}
