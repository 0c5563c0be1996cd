#include "engine/samples/DrumSample.h"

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
    const float* below = kernel().tables[lower];
    const float* above = kernel().tables[lower + 1];

    const int firstTap = 1 - kernelHalfWidth;
    const bool allInside = f + firstTap >= start && f + kernelHalfWidth < end;
    float weightSum = 0.0f, sumLeft = 0.0f, sumRight = 0.0f;

    for (int j = firstTap; j <= kernelHalfWidth; ++j)
    {
        const double x = std::abs (j - frac) * kernelSteps;
        const int a = juce::jmin ((int) x, kernelPoints - 2);
        const float t = (float) (x - a);
        const float low = below[a] + t * (below[a + 1] - below[a]);
        const float high = above[a] + t * (above[a + 1] - above[a]);
        const float w = low + blend * (high - low);
        weightSum += w;

        // A frame outside the region is silence, but its weight still counts.
        const int k = f + j;
        if (allInside || (k >= start && k < end))
        {
            sumLeft += w * left[k];
            sumRight += w * right[k];
        }
    }

    if (std::abs (weightSum) > 1e-6f)
        return { sumLeft / weightSum, sumRight / weightSum };

    return {};
}
