/*
 * Pins a recursive all-pass delay to its closed-form impulse response, and its two shortcuts,
 * emptying and whole-span processing, to the plain sample-by-sample path. Both shortcuts are
 * compared for exact float equality, so any change to the order of arithmetic in one path must be
 * made in the other.
 */
#include "engine/dsp/Diffuser.h"

#include <vector>

#include <gtest/gtest.h>

namespace
{
std::vector<float> impulseResponse (Diffuser& diffuser, float gain, int samples)
{
    std::vector<float> response;
    for (int n = 0; n < samples; ++n)
        response.push_back (diffuser.process (n == 0 ? 1.0f : 0.0f, gain));
    return response;
}
} // namespace

TEST (Diffuser, hasTheSchroederImpulseResponseAndKeepsEnergy)
{
    constexpr float g = 0.58f;
    constexpr int length = 7;
    Diffuser diffuser;
    diffuser.allocate (length);

    const auto response = impulseResponse (diffuser, g, 400);
    // With g = 0.58 the echoes are -0.58 at once, 0.6636 after 7 samples and 0.384888 after 14,
    // each later one g times the last. Their squares sum to g² + (1 - g²) = 1.
    EXPECT_FLOAT_EQ (response[0], -g);
    EXPECT_FLOAT_EQ (response[length], 1.0f - g * g);
    EXPECT_FLOAT_EQ (response[2 * length], g * (1.0f - g * g));
    EXPECT_EQ (response[1], 0.0f);
    EXPECT_EQ (response[length + 1], 0.0f);

    double energy = 0.0;
    for (float y : response)
        energy += (double) y * y;
    EXPECT_NEAR (energy, 1.0, 1e-5);
}

TEST (Diffuser, emptiedMidwayAnswersExactlyAsANewOne)
{
    constexpr float g = 0.58f;
    Diffuser fresh, used;
    fresh.allocate (5);
    used.allocate (5);
    for (int n = 0; n < 13; ++n)
        used.process (0.3f * (float) (n % 4) - 0.4f, g);

    // Emptied twice, as a stage switched off is every sample: nothing of the old sound comes back.
    used.clear();
    used.clear();
    EXPECT_EQ (impulseResponse (used, g, 40), impulseResponse (fresh, g, 40));
}

TEST (Diffuser, aSpanGivesTheSamplesOfOneSampleAtATime)
{
    // Spans shorter than the line, as long, longer, across its wrap, and after an emptying.
    constexpr float g = 0.58f;
    constexpr int length = 7;
    Diffuser single, spans;
    single.allocate (length);
    spans.allocate (length);

    int n = 0;
    // The emptying comes after 34 samples, partway through a 7-sample round. The count of 0 must
    // leave the state untouched.
    for (int count : { 1, 3, 7, 2, 16, 5, 0, 29, 1, 8 })
    {
        if (count == 29)
        {
            single.clear();
            spans.clear();
        }
        std::vector<float> expected, span;
        for (int i = 0; i < count; ++i, ++n)
        {
            const float x = 0.5f * (float) ((n * 37) % 11) - 2.0f;
            expected.push_back (single.process (x, g));
            span.push_back (x);
        }
        // Works in place: the inputs in span become the outputs.
        spans.processSpan (span.data(), count, g);
        ASSERT_EQ (span, expected) << "span of " << count << " ending at " << n;
    }
}
