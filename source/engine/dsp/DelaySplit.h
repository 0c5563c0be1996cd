#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/dsp/WideVectors.h"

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
    int farthest = 0; // the largest whole: a read needs that many samples and one more written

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
        for (int whole : wholes)
            farthest = std::max (farthest, whole);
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

#if ZURE_WIDE_VECTORS
/** Eight delays split as DelaySplit splits them, four at a time, with the positions back from the
    write position that DelaySplit::positionsBack finds; only for code built for AVX2. */
struct WideDelaySplit
{
    __m256i positions;
    __m256 fractions;
    int farthest; // as DelaySplit::farthest

    [[gnu::target ("avx2")]] inline WideDelaySplit (const double* delays, double longest,
                                                                     int writePosition, int length) noexcept
    {
        const __m256d one = _mm256_set1_pd (1.0), most = _mm256_set1_pd (longest);
        const __m256d low = _mm256_min_pd (_mm256_max_pd (_mm256_loadu_pd (delays), one), most);
        const __m256d high = _mm256_min_pd (_mm256_max_pd (_mm256_loadu_pd (delays + 4), one), most);
        const __m128i wholeLow = _mm256_cvttpd_epi32 (low), wholeHigh = _mm256_cvttpd_epi32 (high);
        fractions = _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_sub_pd (high, _mm256_cvtepi32_pd (wholeHigh))),
                                     _mm256_cvtpd_ps (_mm256_sub_pd (low, _mm256_cvtepi32_pd (wholeLow))));

        __m128i wholeMost = _mm_max_epi32 (wholeLow, wholeHigh);
        wholeMost = _mm_max_epi32 (wholeMost, _mm_shuffle_epi32 (wholeMost, 0x4e));
        farthest = _mm_cvtsi128_si32 (_mm_max_epi32 (wholeMost, _mm_shuffle_epi32 (wholeMost, 0xb1)));

        // A position before the start wraps: the sign of the difference masks in the length.
        const __m256i back = _mm256_sub_epi32 (_mm256_set1_epi32 (writePosition), _mm256_set_m128i (wholeHigh, wholeLow));
        positions = _mm256_add_epi32 (back, _mm256_and_si256 (_mm256_srai_epi32 (back, 31), _mm256_set1_epi32 (length)));
    }

    /** Interpolated reads of the samples at `later` and `earlier` for each position (an index in
        units of floats from each base), as the scalar reads interpolate. */
    [[gnu::target ("avx2")]] inline __m256 interpolate (const float* later, const float* earlier,
                                                                         __m256i index) const noexcept
    {
        const __m256 a = _mm256_i32gather_ps (later, index, 4);
        const __m256 b = _mm256_i32gather_ps (earlier, index, 4);
        return _mm256_add_ps (a, _mm256_mul_ps (fractions, _mm256_sub_ps (b, a)));
    }
};
#endif

/** The position in a circular line of `length` written `distance` writes before the write
    position, for a distance in 1..length. */
inline std::size_t positionBack (std::size_t writePosition, std::size_t length, std::size_t distance) noexcept
{
    return writePosition >= distance ? writePosition - distance : writePosition + length - distance;
}
