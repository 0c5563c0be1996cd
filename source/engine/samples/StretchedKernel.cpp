#include "engine/samples/StretchedKernel.h"

#include "engine/dsp/WideVectors.h"

#include <cmath>
#include <memory>

namespace
{
constexpr int lastPoint = HighQualitySample::kernelPoints - 1;

/** A distance in kernel points, held at the last point: from there on a tap weighs nothing. */
constexpr double reach = lastPoint;
} // namespace

StretchedKernel::StretchedKernel()
{
    const auto& kernel = HighQualitySample::kernel();
    for (int o = 0; o < lastPoint; ++o)
    {
        points[o] = kernel[(size_t) o];
        slopes[o] = kernel[(size_t) o + 1] - kernel[(size_t) o];
    }
    points[lastPoint] = slopes[lastPoint] = 0.0f;
    wide = wideVectorsAvailable();
}

const StretchedKernel& StretchedKernel::get()
{
    static const std::unique_ptr<const StretchedKernel> kernel (new StretchedKernel());
    return *kernel;
}

StretchedKernel::Sums StretchedKernel::sumNarrow (double frac, double stretch, int n, const float* left,
                                                  const float* right) const noexcept
{
    Sums sums;
    const int frames = framesRead (n);
    for (int q = 0; q < frames; ++q)
    {
        double x = std::abs ((q + 1 - n) - frac) / stretch * HighQualitySample::kernelSteps;
        x = x < reach ? x : reach;
        const int o = (int) x;
        const float w = points[o] + slopes[o] * (float) (x - o);

        sums.weight += w;
        sums.left += (double) w * left[q];
        sums.right += (double) w * right[q];
    }
    return sums;
}

#if ZURE_WIDE_VECTORS
[[gnu::target ("avx2")]] StretchedKernel::Sums StretchedKernel::sumWide (double frac, double stretch, int n,
                                                                          const float* left, const float* right) const noexcept
{
    // The same operations as sumNarrow, four taps to a vector; the packed conversions truncate
    // and round as the casts do, and the packed minimum picks what the comparison picks.
    const __m256d fracs = _mm256_set1_pd (frac), stretches = _mm256_set1_pd (stretch);
    const __m256d steps = _mm256_set1_pd (HighQualitySample::kernelSteps), reaches = _mm256_set1_pd (reach);
    const __m256d signBits = _mm256_set1_pd (-0.0), four = _mm256_set1_pd (4.0), zero = _mm256_setzero_pd();
    __m256d taps = _mm256_setr_pd (1 - n, 2 - n, 3 - n, 4 - n);

    // Lanes: left, right, weight, and a lane that stays zero. Each lane takes its four terms one
    // after another, as the narrow sums do.
    __m256d sums = zero;

    const int frames = framesRead (n);
    for (int q = 0; q < frames; q += 4)
    {
        __m256d x = _mm256_andnot_pd (signBits, _mm256_sub_pd (taps, fracs));
        x = _mm256_min_pd (_mm256_mul_pd (_mm256_div_pd (x, stretches), steps), reaches);
        const __m128i o = _mm256_cvttpd_epi32 (x);
        const __m128 along = _mm256_cvtpd_ps (_mm256_sub_pd (x, _mm256_cvtepi32_pd (o)));
        const __m128 w = _mm_add_ps (_mm_i32gather_ps (points, o, 4), _mm_mul_ps (_mm_i32gather_ps (slopes, o, 4), along));
        taps = _mm256_add_pd (taps, four);

        const __m256d weights = _mm256_cvtps_pd (w);
        const __m256d lefts = _mm256_mul_pd (weights, _mm256_cvtps_pd (_mm_loadu_ps (left + q)));
        const __m256d rights = _mm256_mul_pd (weights, _mm256_cvtps_pd (_mm_loadu_ps (right + q)));

        const __m256d evenPairs = _mm256_unpacklo_pd (lefts, rights);   // l0 r0 | l2 r2
        const __m256d oddPairs = _mm256_unpackhi_pd (lefts, rights);    // l1 r1 | l3 r3
        const __m256d evenWeights = _mm256_unpacklo_pd (weights, zero); // w0 0 | w2 0
        const __m256d oddWeights = _mm256_unpackhi_pd (weights, zero);  // w1 0 | w3 0
        sums = _mm256_add_pd (sums, _mm256_permute2f128_pd (evenPairs, evenWeights, 0x20));
        sums = _mm256_add_pd (sums, _mm256_permute2f128_pd (oddPairs, oddWeights, 0x20));
        sums = _mm256_add_pd (sums, _mm256_permute2f128_pd (evenPairs, evenWeights, 0x31));
        sums = _mm256_add_pd (sums, _mm256_permute2f128_pd (oddPairs, oddWeights, 0x31));
    }

    alignas (32) double lanes[4];
    _mm256_store_pd (lanes, sums);
    return { lanes[2], lanes[0], lanes[1] };
}
#else
StretchedKernel::Sums StretchedKernel::sumWide (double frac, double stretch, int n, const float* left,
                                                const float* right) const noexcept
{
    return sumNarrow (frac, stretch, n, left, right);
}
#endif
