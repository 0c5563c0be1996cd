#include "engine/samples/DrumSample.h"
#include "engine/samples/SincPhaseRows.h"

#include <cmath>

namespace
{
std::unique_ptr<const DrumSample::Kernel> buildKernel()
{
    auto kernel = std::make_unique<DrumSample::Kernel>();
    const double pi = juce::MathConstants<double>::pi;
    const int last = DrumSample::kernelTables - 1;

    for (int i = 0; i < DrumSample::kernelTables; ++i)
    {
        // Tables 0 and 1 are equal: the lowest cutoff is 1/64 of the band.
        const double cutoff = juce::jmax ((double) i, 1.0) / last;
        auto& table = kernel->tables[i];
        table[0] = (float) cutoff;

        for (int k = 1; k < DrumSample::kernelPoints; ++k)
        {
            const double x = (double) k / DrumSample::kernelSteps;
            const double window = 0.5 + 0.5 * std::cos (pi * x / DrumSample::kernelHalfWidth);
            table[k] = (float) (std::sin (pi * cutoff * x) / (pi * x) * window);
        }
    }

    return kernel;
}

struct TapSums
{
    float weight = 0.0f, left = 0.0f, right = 0.0f;
};

/** Adds up the values of a tap array pairwise, halves folded onto halves: every step is one
    contiguous loop of independent additions, which the compiler turns into vector arithmetic. */
template <int half = SincPhaseRows::taps / 2>
float foldedSum (float* values) noexcept
{
    for (int i = 0; i < half; ++i)
        values[i] += values[i + half];

    if constexpr (half > 1)
        return foldedSum<half / 2> (values);
    else
        return values[0];
}

/** The straight line from one value to another: between neighbouring rows, and between tables. */
inline float towards (float from, float to, float amount) noexcept
{
    return from + amount * (to - from);
}

/** The two channels weighted by the 32 weights at `along` between a row and the next one
    (blended into a second table's rows when `blended`), and the weights' sum. */
template <bool blended>
TapSums sumTaps (const SincPhaseRows& rows, int table, int step, float along, float blend,
                 const float* left, const float* right) noexcept
{
    constexpr int taps = SincPhaseRows::taps;
    const float* lower = rows.row (table, step);
    const float* upper = blended ? rows.row (table + 1, step) : lower;
    alignas (16) float lefts[taps], rights[taps];

    for (int i = 0; i < taps; ++i)
    {
        float w = towards (lower[i], lower[i + taps], along);
        if constexpr (blended)
            w = towards (w, towards (upper[i], upper[i + taps], along), blend);
        lefts[i] = w * left[i];
        rights[i] = w * right[i];
    }

    const auto sumAt = [&] (int t) { return towards (rows.rowSum (t, step), rows.rowSum (t, step + 1), along); };
    float weight = sumAt (table);
    if constexpr (blended)
        weight = towards (weight, sumAt (table + 1), blend);

    return { weight, foldedSum (lefts), foldedSum (rights) };
}
} // namespace

const DrumSample::Kernel& DrumSample::kernel()
{
    static const std::unique_ptr<const Kernel> table = buildKernel();
    return *table;
}

DrumSample::StereoFrame DrumSample::read (double position, double speed, int start, int end) const noexcept
{
    const int n = frames();
    start = juce::jmax (start, 0);
    end = juce::jmin (end, n);

    // Also keeps NaN and far-away positions from reaching the integer conversion below.
    if (! (position > -kernelHalfWidth - 1.0 && position < n + kernelHalfWidth + 1.0))
        return {};

    const int f = (int) std::floor (position);
    const double frac = position - f;
    const float* left = audio.getReadPointer (0);
    const float* right = audio.getReadPointer (channels() - 1);

    if (std::abs (speed - 1.0) < 1e-9 && frac < 1e-9)
        return f >= start && f < end ? StereoFrame { left[f], right[f] } : StereoFrame {};

    // Faster playback needs a lower cutoff; two neighbouring tables are blended.
    const int last = kernelTables - 1;
    const double cutoff = juce::jlimit (1.0, (double) last, last / (speed > 1.0 ? speed : 1.0));
    const int lower = juce::jmin ((int) cutoff, last - 1);
    const float blend = (float) (cutoff - lower);

    // Between two steps of the fractional position the weights are the blend of two rows. A
    // fraction that rounded up to 1 reads the far end of the last step.
    const double phase = frac * kernelSteps;
    const int step = juce::jmin ((int) phase, kernelSteps - 1);
    const float along = (float) (phase - step);

    // Frames outside the region are silence, but their weights still count: near an edge the
    // taps read a copy with zeros in place of the missing frames.
    const int first = f + SincPhaseRows::firstTap;
    float paddedLeft[SincPhaseRows::taps], paddedRight[SincPhaseRows::taps];
    if (first < start || first + SincPhaseRows::taps > end)
    {
        for (int q = 0; q < SincPhaseRows::taps; ++q)
        {
            const int k = first + q;
            const bool inside = k >= start && k < end;
            paddedLeft[q] = inside ? left[k] : 0.0f;
            paddedRight[q] = inside ? right[k] : 0.0f;
        }
        left = paddedLeft;
        right = paddedRight;
    }
    else
    {
        left += first;
        right += first;
    }

    const auto& rows = SincPhaseRows::get();
    TapSums sums;
    if (blend <= 0.0f)
        sums = sumTaps<false> (rows, lower, step, along, 0.0f, left, right);
    else if (blend >= 1.0f)
        sums = sumTaps<false> (rows, lower + 1, step, along, 0.0f, left, right);
    else
        sums = sumTaps<true> (rows, lower, step, along, blend, left, right);

    if (std::abs (sums.weight) > 1e-6f)
        return { sums.left / sums.weight, sums.right / sums.weight };

    return {};
}
