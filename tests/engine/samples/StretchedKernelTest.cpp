#include "engine/dsp/WideVectors.h"
#include "engine/samples/StretchedKernel.h"

#include "support/TestSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// A high-quality read is the weighted sum of the level's frames, tap after tap, with each weight
// interpolated in the kernel table at the tap's stretched distance. The reader takes shortcuts
// (a table of slopes, zero points past the kernel's reach, zero-padded copies at the edges, four
// taps to a vector): none of them may move a single bit of what the plain sum gives.

namespace
{
using testSamples::make;

struct TapSums
{
    double weight = 0.0, left = 0.0, right = 0.0;
};

/** The plain sum: taps 1 - n .. n, a tap beyond the kernel's reach left out, a frame outside the
    level silent but weighed. */
TapSums plainSum (double frac, double r, int n, int h, const float* left, const float* right, int length)
{
    const auto& K = HighQualitySample::kernel();
    TapSums sums;
    for (int i = 1 - n; i <= n; ++i)
    {
        const double x = std::abs (i - frac) / r * HighQualitySample::kernelSteps;
        if (x >= HighQualitySample::kernelPoints - 1)
            continue;

        const int o = (int) x;
        const float w = K[(size_t) o] + (K[(size_t) o + 1] - K[(size_t) o]) * (float) (x - o);
        sums.weight += w;
        const int k = h + i;
        if (k >= 0 && k < length)
        {
            sums.left += (double) w * left[k];
            sums.right += (double) w * right[k];
        }
    }
    return sums;
}

/** readLevel as the plain sum gives it. */
DrumSample::StereoFrame plainRead (const HighQualitySample& cache, double position, double speed, int level)
{
    const double scale = std::ldexp (1.0, -level);
    const double r = juce::jlimit (1.0, 2.0, speed * scale);
    const int n = (int) std::ceil (HighQualitySample::kernelReach * r);
    const double a = (position - cache.trim.start) * scale;
    const int h = (int) std::floor (a);

    const auto& audio = level == 0 ? cache.source->audio : cache.levels[(size_t) level - 1];
    const int offset = level == 0 ? cache.trim.start : 0;
    const auto sums = plainSum (a - h, r, n, h, audio.getReadPointer (0) + offset,
                                audio.getReadPointer (audio.getNumChannels() - 1) + offset, cache.levelLength (level));
    if (std::abs (sums.weight) > 1e-9)
        return { (float) (sums.left / sums.weight), (float) (sums.right / sums.weight) };
    return {};
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

/** Fractions and stretches that put taps exactly on table points, exactly on the kernel's
    reach and just either side of both, besides random ones on grids coarse and fine. */
std::vector<std::pair<double, double>> fractionsAndStretches()
{
    std::vector<std::pair<double, double>> cases;
    // Fractions just off the grid of 2^-47 leave some distances inexact, so those reads must not
    // take the phase rows; those on it may.
    for (double frac : { 0.0, 1e-300, 1e-12, 0.25, 0.5, 0.5 + 1e-16, 1.0 / 256, 1.0 - 1e-16, 0.999, 0x1p-53, 0x1p-50,
                         3 * 0x1p-49, 1.0 - 0x1p-52, 1.0 - 0x1p-48, 0x1p-47, 5 * 0x1p-47, 1.0 - 0x1p-47 })
        for (double r : { 1.0, 1.0 + 1e-15, 1.03125, 1.5, 1.999999, 2.0 })
            cases.emplace_back (frac, r);

    // Unstretched, a fraction on a grid of 2^-47 or coarser (a position 32 or more frames into a
    // level) takes the phase rows; a finer one, as near a level's start, the taps one by one.
    juce::Random random (43);
    const int gridBits[] = { 8, 20, 47, 48, 53 };
    for (int i = 0; i < 4000; ++i)
    {
        const double grid = std::ldexp (1.0, -gridBits[i % 5]);
        const double frac = std::floor (random.nextDouble() / grid) * grid;
        cases.emplace_back (frac, i % 3 == 0 ? 1.0 + random.nextDouble() : 1.0);
    }
    return cases;
}
} // namespace

TEST (StretchedKernel, bothBuildsGiveTheBitsOfThePlainSum)
{
    const auto& kernel = StretchedKernel::get();
    const bool wide = wideVectorsAvailable();
    if (! wide)
        std::cout << "this processor has no 256-bit vectors: only the narrow build is compared\n";

    juce::Random random (11);
    float left[StretchedKernel::maxFramesRead], right[StretchedKernel::maxFramesRead];
    for (int q = 0; q < StretchedKernel::maxFramesRead; ++q)
    {
        left[q] = 2.0f * random.nextFloat() - 1.0f;
        right[q] = (float) std::ldexp (random.nextFloat() - 0.5f, random.nextInt (40) - 20);
    }

    for (const auto& [frac, r] : fractionsAndStretches())
    {
        const int n = (int) std::ceil (HighQualitySample::kernelReach * r);
        const auto expected = plainSum (frac, r, n, n - 1, left, right, StretchedKernel::maxFramesRead);

        for (const bool useWide : { false, true })
        {
            if (useWide && ! wide)
                continue;

            const auto sums = useWide ? kernel.sumWide (frac, r, n, left, right) : kernel.sumNarrow (frac, r, n, left, right);
            ASSERT_TRUE (sameBits (sums.weight, expected.weight)) << "wide " << useWide << " frac " << frac << " r " << r;
            ASSERT_TRUE (sameBits (sums.left, expected.left)) << "wide " << useWide << " frac " << frac << " r " << r;
            ASSERT_TRUE (sameBits (sums.right, expected.right)) << "wide " << useWide << " frac " << frac << " r " << r;
        }
    }
}

TEST (StretchedKernel, readLevelGivesTheBitsOfThePlainSumInsideAndAtTheEdges)
{
    juce::Random random (5);
    const auto sample = make (2, 3000, [&] (int) { return random.nextFloat() - 0.5f; });
    const DrumSample::Trim trim { 100, 2900 };
    const auto cache = HighQualitySample::build (sample, trim, [] { return false; });
    ASSERT_NE (cache, nullptr);

    // Positions across the whole region and beyond both ends, where some or all taps fall outside.
    for (int level : { 0, 1, 3, 12 })
        for (double speed : { 0.5, 1.0, 1.2993, 1.9, 3.7, 12.0, 5000.0 })
            for (int step = -400; step < 3400; ++step)
            {
                const double position = trim.start + (step + random.nextDouble()) * std::ldexp (1.0, level) / 8.0;
                const auto frame = cache->readLevel (position, speed, level);
                const auto expected = plainRead (*cache, position, speed, level);
                ASSERT_TRUE (sameBits (frame.left, expected.left) && sameBits (frame.right, expected.right))
                    << "level " << level << " speed " << speed << " position " << position;
            }
}
