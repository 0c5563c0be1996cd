#include "engine/samples/StretchedKernel.h"

#include "engine/dsp/WideVectors.h"

#include <cmath>
#include <memory>

namespace
{
/** A weight from a point, its slope and how far the distance lies past the point. */
forcedinline float weightAt (float point, float slope, float along) noexcept
{
    return point + slope * along;
}

/** The sums tap after tap, as the plain reader makes them. */
forcedinline StretchedKernel::Sums sumInOrder (const float* weights, int frames, const float* left,
                                               const float* right) noexcept
{
    StretchedKernel::Sums sums;
    for (int q = 0; q < frames; ++q)
    {
        const float w = weights[q];
        sums.weight += w;
        sums.left += (double) w * left[q];
        sums.right += (double) w * right[q];
    }
    return sums;
}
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

    for (int p = 0; p <= steps; ++p)
        for (int j = 0; j < reach; ++j)
        {
            phaseRows[p][0][j] = points[p + steps * j];
            phaseRows[p][1][j] = slopes[p + steps * j];
        }

    wide = wideVectorsAvailable();
}

const StretchedKernel& StretchedKernel::get()
{
    static const std::unique_ptr<const StretchedKernel> kernel (new StretchedKernel());
    return *kernel;
}

bool StretchedKernel::phasesExact (double frac, double stretch) noexcept
{
    // Unstretched, a tap's distance is |i - frac| · steps. When frac is a whole number of 2^-47
    // (as it is for every position 32 or more frames into a level), every |i - frac| with
    // |i| <= 32 needs at most 53 bits, so all of them, and their floors and fractions, are
    // exact: the taps on each side then share one fraction and lie whole periods apart.
    const double units = frac * 0x1p47;
    return stretch == 1.0 && units == std::floor (units);
}

void StretchedKernel::weighUnstretched (double frac, float* weights) const noexcept
{
    // Taps 0, -1, .., 1 - reach lie frac, 1 + frac, .. periods back; taps 1 .. reach lie
    // 1 - frac, 2 - frac, .. ahead (the last one reaches the zero point when frac is 0).
    const double behind = frac * steps, ahead = steps - behind;
    const int behindPhase = (int) behind, aheadPhase = (int) ahead;
    const float behindAlong = (float) (behind - behindPhase), aheadAlong = (float) (ahead - aheadPhase);

    const auto& back = phaseRows[behindPhase];
    const auto& front = phaseRows[aheadPhase];
    for (int j = 0; j < reach; ++j)
    {
        weights[reach - 1 - j] = weightAt (back[0][j], back[1][j], behindAlong);
        weights[reach + j] = weightAt (front[0][j], front[1][j], aheadAlong);
    }
}

void StretchedKernel::weighNarrow (double frac, double stretch, int n, float* weights) const noexcept
{
    if (phasesExact (frac, stretch))
    {
        weighUnstretched (frac, weights);
        return;
    }

    const double lastDistance = lastPoint;
    const int frames = framesRead (n);
    for (int q = 0; q < frames; ++q)
    {
        double x = std::abs ((q + 1 - n) - frac) / stretch * steps;
        x = x < lastDistance ? x : lastDistance;
        const int o = (int) x;
        weights[q] = weightAt (points[o], slopes[o], (float) (x - o));
    }
}

StretchedKernel::Sums StretchedKernel::sumNarrow (double frac, double stretch, int n, const float* left,
                                                  const float* right) const noexcept
{
    alignas (32) float weights[maxFramesRead];
    weighNarrow (frac, stretch, n, weights);
    return sumInOrder (weights, framesRead (n), left, right);
}

#if ZURE_WIDE_VECTORS
[[gnu::target ("avx2")]] void StretchedKernel::weighWide (double frac, double stretch, int n, float* weights) const noexcept
{
    if (phasesExact (frac, stretch))
    {
        weighUnstretched (frac, weights);
        return;
    }

    // The same operations as weighNarrow, four taps to a vector: the packed conversions truncate
    // and round as the casts do, and the packed minimum picks what the comparison picks.
    const __m256d fracs = _mm256_set1_pd (frac), stretches = _mm256_set1_pd (stretch);
    const __m256d stepsWide = _mm256_set1_pd (steps), last = _mm256_set1_pd (lastPoint);
    const __m256d signBits = _mm256_set1_pd (-0.0), four = _mm256_set1_pd (4.0);
    __m256d taps = _mm256_setr_pd (1 - n, 2 - n, 3 - n, 4 - n);

    const int frames = framesRead (n);
#pragma GCC unroll 2
    for (int q = 0; q < frames; q += 4)
    {
        __m256d x = _mm256_andnot_pd (signBits, _mm256_sub_pd (taps, fracs));
        x = _mm256_min_pd (_mm256_mul_pd (_mm256_div_pd (x, stretches), stepsWide), last);
        const __m128i o = _mm256_cvttpd_epi32 (x);
        const __m128 along = _mm256_cvtpd_ps (_mm256_sub_pd (x, _mm256_cvtepi32_pd (o)));
        _mm_store_ps (weights + q, _mm_add_ps (_mm_i32gather_ps (points, o, 4),
                                               _mm_mul_ps (_mm_i32gather_ps (slopes, o, 4), along)));
        taps = _mm256_add_pd (taps, four);
    }
}

[[gnu::target ("avx2")]] StretchedKernel::Sums StretchedKernel::sumWide (double frac, double stretch, int n,
                                                                          const float* left, const float* right) const noexcept
{
    alignas (32) float weights[maxFramesRead];
    weighWide (frac, stretch, n, weights);

    // Lanes: left, right, weight, and a spare lane. Each of the first three takes its four terms
    // one after another, as sumInOrder does.
    __m256d sums = _mm256_setzero_pd();

    const int frames = framesRead (n);
#pragma GCC unroll 2
    for (int q = 0; q < frames; q += 4)
    {
        const __m256d w = _mm256_cvtps_pd (_mm_load_ps (weights + q));
        const __m256d lefts = _mm256_mul_pd (w, _mm256_cvtps_pd (_mm_loadu_ps (left + q)));
        const __m256d rights = _mm256_mul_pd (w, _mm256_cvtps_pd (_mm_loadu_ps (right + q)));

        const __m256d evenPairs = _mm256_unpacklo_pd (lefts, rights); // l0 r0 | l2 r2
        const __m256d oddPairs = _mm256_unpackhi_pd (lefts, rights);  // l1 r1 | l3 r3
        const __m256d swapped = _mm256_permute_pd (w, 0b0101);        // w1 w0 | w3 w2
        sums = _mm256_add_pd (sums, _mm256_insertf128_pd (evenPairs, _mm256_castpd256_pd128 (w), 1));
        sums = _mm256_add_pd (sums, _mm256_insertf128_pd (oddPairs, _mm256_castpd256_pd128 (swapped), 1));
        sums = _mm256_add_pd (sums, _mm256_permute2f128_pd (evenPairs, w, 0x31));
        sums = _mm256_add_pd (sums, _mm256_permute2f128_pd (oddPairs, swapped, 0x31));
    }

    alignas (32) double lanes[4];
    _mm256_store_pd (lanes, sums);
    return { lanes[2], lanes[0], lanes[1] };
}
#else
void StretchedKernel::weighWide (double frac, double stretch, int n, float* weights) const noexcept
{
    weighNarrow (frac, stretch, n, weights);
}

StretchedKernel::Sums StretchedKernel::sumWide (double frac, double stretch, int n, const float* left,
                                                const float* right) const noexcept
{
    return sumNarrow (frac, stretch, n, left, right);
}
#endif
