#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

/** Several fractional delays held to 1 .. longest and split into whole samples and fractions,
    as a single interpolated tap splits its one delay. Side by side the work vectorises. The
    delays must be finite and longest below 2^31. */
template <std::size_t count>
struct DelaySplit
{
    int wholes[count];
    float fractions[count];

    DelaySplit (const std::array<double, count>& delays, double longest) noexcept
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const double delay = std::min (std::max (delays[i], 1.0), longest);
            wholes[i] = static_cast<int> (delay);
            fractions[i] = static_cast<float> (delay - static_cast<double> (wholes[i]));
        }
    }
};
