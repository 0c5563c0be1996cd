/*
 * Feeds the same input to two equally prepared delays, one through processSpan and one through
 * process, and demands equal output bits and an equal sleep state after every block. Each run is
 * 16 s long with noise in its first 0.3 s, so the rest is left to the tail and to quiet.
 */
#include "engine/master/MasterDelay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

// The delay over a span must be the per-sample delay, bit for bit: through the line's wrap
// points, a tempo change's crossfade, the tail's decay and the sleep that a line's length of
// quiet brings, whatever the block sizes.

namespace
{
struct SpanCase
{
    double rate;
    int block;
    float send, feedback;
    // laterBpm takes over after a third of the run; where both are equal the tempo stays put.
    double bpm, laterBpm;
};

// Compares bytes because == would take 0.0 and -0.0 as equal and would reject a NaN against
// itself.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

TEST (MasterDelaySpan, rendersAsPerSampleThroughWrapsAndSleep)
{
    const SpanCase cases[] = {
        { 48000.0, 512, 0.3f, 0.25f, 120.0, 120.0 },
        { 44100.0, 200, 0.5f, 0.4f, 97.0, 97.0 },
        { 22050.0, 37, 0.2f, 0.35f, 180.0, 61.0 },
        { 96000.0, 1024, 0.4f, 0.0f, 40.0, 240.0 },
        { 8000.0, 1, 0.5f, 0.3f, 133.0, 133.0 },
    };

    for (const auto& c : cases)
    {
        MasterDelay span, perSample;
        span.prepare (c.rate, 64, c.send, c.feedback, c.bpm);
        perSample.prepare (c.rate, 64, c.send, c.feedback, c.bpm);

        std::mt19937 rng (7);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        // At 8000 Hz this gives 128000 samples, of which the first 2400 carry noise.
        const int total = (int) (c.rate * 16.0), loud = (int) (c.rate * 0.3);
        std::vector<float> left ((size_t) c.block), right ((size_t) c.block);
        bool slept = false;

        for (int done = 0; done < total; done += c.block)
        {
            const double bpm = done < total / 3 ? c.bpm : c.laterBpm;
            span.setTargets (c.send, c.feedback, bpm);
            perSample.setTargets (c.send, c.feedback, bpm);

            for (int i = 0; i < c.block; ++i)
            {
                const bool sounds = done + i < loud;
                left[(size_t) i] = sounds ? noise (rng) : 0.0f;
                right[(size_t) i] = sounds ? noise (rng) : 0.0f;
            }
            // Both calls work in place, so the input has to be copied before processSpan
            // overwrites it.
            auto expectedLeft = left, expectedRight = right;

            span.processSpan (left.data(), right.data(), c.block);
            for (int i = 0; i < c.block; ++i)
                perSample.process (expectedLeft[(size_t) i], expectedRight[(size_t) i]);

            for (int i = 0; i < c.block; ++i)
            {
                ASSERT_TRUE (sameBits (left[(size_t) i], expectedLeft[(size_t) i])
                             && sameBits (right[(size_t) i], expectedRight[(size_t) i]))
                    << "rate " << c.rate << ", block " << c.block << ", sample " << done + i;
            }
            ASSERT_EQ (span.isAsleep(), perSample.isAsleep()) << "rate " << c.rate << ", sample " << done;
            slept = slept || span.isAsleep();
        }
        // Without this check a delay that stays awake in both forms would pass the comparison
        // above.
        EXPECT_TRUE (slept) << "rate " << c.rate << ": the tail never slept, so the sleep was not compared";
    }
}
