#include "engine/samples/DrumSample.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
std::shared_ptr<const DrumSample> sampleOf (int channels, int frames, const std::function<float (int, int)>& value)
{
    juce::AudioBuffer<float> audio (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int f = 0; f < frames; ++f)
            audio.setSample (ch, f, value (ch, f));
    juce::String error;
    auto sample = DrumSample::create (std::move (audio), 48000.0, "x", error);
    EXPECT_NE (sample, nullptr) << error;
    return sample;
}

/** The largest magnitude read over a stretch of output at a given speed, well inside the sample. */
float amplitudeAt (const DrumSample& sample, double speed)
{
    float largest = 0.0f;
    for (double position = 2000.37; position < 6000.0; position += speed)
        largest = juce::jmax (largest, std::abs (sample.read (position, speed, 0, sample.frames()).left));
    return largest;
}
/** The reader's definition, tap by tap: each weight interpolated from the kernel tables at its
    own distance, frames outside the region counted as silence, the sum normalised. */
DrumSample::StereoFrame definedRead (const DrumSample& sample, double position, double speed, int start, int end)
{
    const int f = (int) std::floor (position);
    const double frac = position - f;
    const auto& tables = DrumSample::kernel().tables;
    const int last = DrumSample::kernelTables - 1;
    const double cutoff = juce::jlimit (1.0, (double) last, last / juce::jmax (speed, 1.0));
    const int lower = juce::jmin ((int) cutoff, last - 1);
    const double blend = cutoff - lower;

    double weightSum = 0.0, sumLeft = 0.0, sumRight = 0.0;
    for (int j = 1 - DrumSample::kernelHalfWidth; j <= DrumSample::kernelHalfWidth; ++j)
    {
        const double x = std::abs (j - frac) * DrumSample::kernelSteps;
        const int a = juce::jmin ((int) x, DrumSample::kernelPoints - 2);
        const double t = x - a;
        const double low = tables[lower][a] + t * (tables[lower][a + 1] - tables[lower][a]);
        const double high = tables[lower + 1][a] + t * (tables[lower + 1][a + 1] - tables[lower + 1][a]);
        const double w = low + blend * (high - low);
        weightSum += w;

        const int k = f + j;
        if (k >= start && k < end)
        {
            sumLeft += w * sample.audio.getSample (0, k);
            sumRight += w * sample.audio.getSample (sample.channels() - 1, k);
        }
    }
    return { (float) (sumLeft / weightSum), (float) (sumRight / weightSum) };
}
} // namespace

TEST (DrumSampleReader, returnsStoredValuesExactlyAtSpeedOneOnWholeFrames)
{
    const auto stereo = sampleOf (2, 64, [] (int ch, int f) { return (float) f / 64.0f * (ch == 0 ? 1.0f : -1.0f) + 0.013f; });
    const auto mono = sampleOf (1, 64, [] (int, int f) { return std::sin ((float) f); });

    for (int f : { 0, 1, 20, 63 })
    {
        const auto frame = stereo->read (f, 1.0, 0, 64);
        EXPECT_EQ (frame.left, stereo->audio.getSample (0, f));
        EXPECT_EQ (frame.right, stereo->audio.getSample (1, f));

        const auto monoFrame = mono->read (f + 0.25, 0.8, 0, 64);
        EXPECT_EQ (monoFrame.left, monoFrame.right) << "a mono sample sounds in both channels";
    }

    // Just outside the region the exact path gives silence.
    for (int f : { 9, 30 })
    {
        const auto frame = stereo->read (f, 1.0, 10, 30);
        EXPECT_EQ (frame.left, 0.0f);
        EXPECT_EQ (frame.right, 0.0f);
    }
}

TEST (DrumSampleReader, countsFramesOutsideTheRegionAsSilence)
{
    const auto ones = sampleOf (1, 400, [] (int, int) { return 1.0f; });

    // Deep inside the region the normalised kernel reproduces a constant.
    EXPECT_NEAR (ones->read (200.5, 1.0, 100, 300).left, 1.0f, 1e-5f);
    EXPECT_NEAR (ones->read (200.5, 3.7, 100, 300).left, 1.0f, 1e-5f);

    // Halfway across the region's edge about half of the kernel sees audio.
    const float atStart = ones->read (99.5, 1.0, 100, 300).left;
    const float atEnd = ones->read (299.5, 1.0, 100, 300).left;
    EXPECT_NEAR (atStart, 0.5f, 0.05f);
    EXPECT_NEAR (atEnd, 0.5f, 0.05f);

    // The whole kernel outside the region, or nonsense positions: silence.
    for (double position : { 50.5, 340.25, -1.0e9, 1.0e12, std::numeric_limits<double>::quiet_NaN() })
    {
        const auto frame = ones->read (position, 1.5, 100, 300);
        EXPECT_EQ (frame.left, 0.0f) << position;
        EXPECT_EQ (frame.right, 0.0f) << position;
    }

    // A region beyond the sample's own frames reads only what exists.
    EXPECT_EQ (ones->read (398.0, 1.0, 0, 100000).left, 1.0f);
    EXPECT_EQ (ones->read (400.0, 1.0, -50, 100000).left, 0.0f);
}

// The reader takes its weights from rows laid out per fractional step; whatever the speed, the
// position between steps or the region's edges, it must give the kernel's own result far below
// audibility.
TEST (DrumSampleReader, matchesTheTapByTapDefinitionWithin120Decibels)
{
    // Full-scale noise-like content, different in the two channels.
    const auto sample = sampleOf (2, 3000, [] (int ch, int f) { return std::sin (0.7f * (float) f * (float) (f % 13 + ch + 1)); });

    const double speeds[] = { 0.3, 0.91875, 1.0, 1.0905, 1.2968, 2.0, 3.7, 63.5, 64.0, 200.0 };
    const int regions[][2] = { { 0, 3000 }, { 100, 180 }, { 1500, 1503 } };
    const double maxError = std::pow (10.0, -120.0 / 20.0);

    for (double speed : speeds)
        for (const auto& region : regions)
            for (double position = region[0] - 20.0; position < region[1] + 20.0; position += 0.2371)
            {
                const auto read = sample->read (position, speed, region[0], region[1]);
                const auto defined = definedRead (*sample, position, speed, region[0], region[1]);
                ASSERT_NEAR (read.left, defined.left, maxError) << speed << " at " << position;
                ASSERT_NEAR (read.right, defined.right, maxError) << speed << " at " << position;
            }
}

// Faster playback lowers the cutoff: what would alias is removed, the low band stays.
TEST (DrumSampleReader, bandLimitsForTheSpeed)
{
    const auto low = sampleOf (1, 8000, [] (int, int f) { return 0.5f * std::sin (0.02f * juce::MathConstants<float>::twoPi * f); });
    const auto high = sampleOf (1, 8000, [] (int, int f) { return 0.5f * std::sin (0.4f * juce::MathConstants<float>::twoPi * f); });

    struct Case
    {
        double speed;
        float lowAmplitude, highAmplitude, tolerance;
    };
    const Case cases[] = {
        { 1.0, 0.5f, 0.5f, 0.03f },    // full band between frames
        { 0.5, 0.5f, 0.5f, 0.03f },    // slower never filters more
        { 2.0, 0.5f, 0.0f, 0.03f },    // half band: 0.4 is above it
        { 8.0, 0.5f, 0.0f, 0.03f },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (amplitudeAt (*low, c.speed), c.lowAmplitude, c.tolerance) << c.speed;
        EXPECT_NEAR (amplitudeAt (*high, c.speed), c.highAmplitude, c.tolerance) << c.speed;
    }
}

TEST (DrumSampleReader, readsWithoutAllocatingOrLocking)
{
    const auto sample = sampleOf (2, 5000, [] (int ch, int f) { return std::sin (0.01f * (float) (f + ch)); });

    RealtimeGuard guard;
    float sum = 0.0f;
    for (double position = 0.0; position < 5000.0; position += 1.37)
        sum += sample->read (position, 1.37, 10, 4990).left;
    EXPECT_TRUE (guard.clean());
    EXPECT_TRUE (std::isfinite (sum));
}
