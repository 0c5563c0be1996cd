#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/** Several fractional delays held to 1 .. longest and split into whole samples and fractions,
    as a single interpolated tap splits its one delay, two at a time where the processor allows.
    The delays must be finite and longest below 2^31. */
template <std::size_t count>
struct DelaySplit
{
    int wholes[count];
    float fractions[count];

    DelaySplit (const std::array<double, count>& delays, double longest) noexcept
    {
        std::size_t i = 0;
#if defined(__SSE2__)
        // The same operations as below, in pairs: for finite delays the packed maximum and
        // minimum pick what std::max and std::min pick, and the conversions truncate and round
        // as the casts do.
        const __m128d one = _mm_set1_pd (1.0), most = _mm_set1_pd (longest);
        for (; i + 2 <= count; i += 2)
        {
            const __m128d held = _mm_min_pd (_mm_max_pd (_mm_loadu_pd (delays.data() + i), one), most);
            const __m128i whole = _mm_cvttpd_epi32 (held);
            const __m128 fraction = _mm_cvtpd_ps (_mm_sub_pd (held, _mm_cvtepi32_pd (whole)));
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (wholes + i), whole);
            _mm_storel_pi (reinterpret_cast<__m64*> (fractions + i), fraction);
        }
#endif
        for (; i < count; ++i)
        {
            const double held = std::min (std::max (delays[i], 1.0), longest);
            wholes[i] = static_cast<int> (held);
            fractions[i] = static_cast<float> (held - static_cast<double> (wholes[i]));
        }
    }

    /** The positions of a circular line of `length` that lie each whole number of writes before
        the write position. */
    void positionsBack (int writePosition, int length, int (&positions)[count]) const noexcept
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const int position = writePosition - wholes[i];
            positions[i] = position + (position < 0 ? length : 0);
        }
    }
};

/** The position in a circular line of `length` written `distance` writes before the write
    position, for a distance in 1..length. */
inline std::size_t positionBack (std::size_t writePosition, std::size_t length, std::size_t distance) noexcept
{
    return writePosition >= distance ? writePosition - distance : writePosition + length - distance;
}
