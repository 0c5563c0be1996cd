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

/** The straight line from one value to another: between neighbouring rows, and between tables. */
inline float towards (float from, float to, float amount) noexcept
{
    return from + amount * (to - from);
}

/** Weight q at `along` between a row's step and the next one, blended into a second table's row
    when `blended`. */
template <bool blended>
forcedinline float weightAt (const float* row, const float* nextTableRow, int q, float along, float blend) noexcept
{
    // A tap's slope is its next value minus this one, so this is `towards` between the two.
    constexpr int taps = SincPhaseRows::taps;
    const float w = row[q] + along * row[q + taps];
    if constexpr (blended)
        return towards (w, nextTableRow[q] + along * nextTableRow[q + taps], blend);
    else
        return w;
}

/** Adds the upper `width` values of both arrays onto their lower ones, and so on down to one. */
template <int width>
forcedinline void fold (float* lefts, float* rights) noexcept
{
    for (int i = 0; i < width; ++i)
    {
        lefts[i] += lefts[i + width];
        rights[i] += rights[i + width];
    }

    if constexpr (width > 1)
        fold<width / 2> (lefts, rights);
}

/** The two channels weighted by the 32 weights, and the weights' sum.

    The products are added up pairwise, halves folded onto halves: the first fold happens as the
    products are made, and every later one is a contiguous loop of independent additions, so all
    of it stays in vector registers. */
template <bool blended>
forcedinline TapSums sumTaps (const DrumSample::ReadSpeed& speed, int step, float along,
                              const float* left, const float* right) noexcept
{
    constexpr int half = SincPhaseRows::taps / 2;
    const float* row = speed.rows + step * SincPhaseRows::rowStride;
    const float* nextTableRow = blended ? speed.nextRows + step * SincPhaseRows::rowStride : row;

    float lefts[half], rights[half];
    for (int i = 0; i < half; ++i)
    {
        const float front = weightAt<blended> (row, nextTableRow, i, along, speed.blend);
        const float back = weightAt<blended> (row, nextTableRow, i + half, along, speed.blend);
        lefts[i] = front * left[i] + back * left[i + half];
        rights[i] = front * right[i] + back * right[i + half];
    }

    fold<half / 2> (lefts, rights);

    float weight = towards (speed.sums[step], speed.sums[step + 1], along);
    if constexpr (blended)
        weight = towards (weight, towards (speed.nextSums[step], speed.nextSums[step + 1], along), speed.blend);

    return { weight, lefts[0], rights[0] };
}
} // namespace

const DrumSample::Kernel& DrumSample::kernel()
{
    static const std::unique_ptr<const Kernel> table = buildKernel();
    return *table;
}

DrumSample::ReadSpeed DrumSample::ReadSpeed::of (double speed) noexcept
{
    // Faster playback needs a lower cutoff; two neighbouring tables are blended.
    const int last = kernelTables - 1;
    const double cutoff = juce::jlimit (1.0, (double) last, last / (speed > 1.0 ? speed : 1.0));
    int lower = juce::jmin ((int) cutoff, last - 1);
    float blend = (float) (cutoff - lower);
    if (blend >= 1.0f)
    {
        ++lower;
        blend = 0.0f;
    }

    const auto& rows = SincPhaseRows::get();
    ReadSpeed read;
    read.rows = rows.rows (lower);
    read.sums = rows.rowSums (lower);
    read.nextRows = rows.rows (juce::jmin (lower + 1, last));
    read.nextSums = rows.rowSums (juce::jmin (lower + 1, last));
    read.blend = blend > 0.0f ? blend : 0.0f;
    read.unity = std::abs (speed - 1.0) < 1e-9;
    return read;
}

DrumSample::StereoFrame DrumSample::read (double position, double speed, int start, int end) const noexcept
{
    return read (position, ReadSpeed::of (speed), start, end);
}

DrumSample::StereoFrame DrumSample::read (double position, const ReadSpeed& speed, int start, int end) const noexcept
{
    const int n = frames();
    start = juce::jmax (start, 0);
    end = juce::jmin (end, n);

    // Also keeps NaN and far-away positions from reaching the integer conversion below.
    if (! (position > -kernelHalfWidth - 1.0 && position < n + kernelHalfWidth + 1.0))
        return {};

    // The floor, from the truncation: the position is known to lie above -kernelHalfWidth - 1.
    int f = (int) position;
    f -= position < f ? 1 : 0;
    const double frac = position - f;
    const float* left = audio.getReadPointer (0);
    const float* right = audio.getReadPointer (channels() - 1);

    if (speed.unity && frac < 1e-9)
        return f >= start && f < end ? StereoFrame { left[f], right[f] } : StereoFrame {};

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

    const auto sums = speed.blend > 0.0f ? sumTaps<true> (speed, step, along, left, right)
                                         : sumTaps<false> (speed, step, along, left, right);

    if (std::abs (sums.weight) > 1e-6f)
        return { sums.left / sums.weight, sums.right / sums.weight };

    return {};
}
