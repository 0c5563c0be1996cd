#include "support/VoiceFixture.h"

#include <algorithm>
#include <cmath>

// With the noise mix at 1 the filter hears nothing but the voice's noise, which the soft low-pass
// lets us read back sample by sample.
class VoiceNoise : public VoiceFixture
{
protected:
    std::vector<double> noiseOfHit (int voice, int count)
    {
        hit (voice);
        const auto y = filterOutput (leftSum (render (count)), amplitudeAfterHit (voice, count), 1.0);
        return onePoleInput (y, onePoleCoefficient (raw (voice, "cutoff")));
    }
};

// Every voice starts from state 42 and draws once per synthesized sample, across hits; only the
// Linn-style model reseeds at each hit, from the voice number.
TEST_F (VoiceNoise, drawsFollowTheVoiceGenerator)
{
    struct Case { int voice; VoiceFixture::Fields source; uint32_t firstSeed, secondSeed; };
    const int n = 600;
    const Case cases[] = {
        { 1, { { "model", 0.0f } }, 42, 42 },
        { 0, { { "model", 1.0f } }, 42, 42 },
        { 5, { { "synth", 1.0f }, { "wave", 3.0f } }, 42, 42 },
        { 6, { { "model", 4.0f } }, 42, 42 },
        { 1, { { "model", 3.0f } }, 1 * 127 + 42, 1 * 127 + 42 },
        { 8, { { "model", 3.0f } }, 8 * 127 + 42, 8 * 127 + 42 },
        { 11, { { "model", 3.0f } }, 11 * 127 + 42, 11 * 127 + 42 },
    };

    for (const auto& c : cases)
    {
        plainVoice (c.voice, { { "noiseMix", 1.0f } });
        setVoice (c.voice, c.source);
        settle();

        const auto first = noiseOfHit (c.voice, n);
        const auto second = noiseOfHit (c.voice, n);

        // A continuing generator goes on where the first hit left it.
        const bool continues = c.firstSeed == 42;
        const auto expectedFirst = noiseFrom (c.firstSeed, 2 * n);
        const auto expectedSecond = continues ? std::vector<float> (expectedFirst.begin() + n, expectedFirst.end())
                                              : noiseFrom (c.secondSeed, n);

        // The second hit fades in from the first, so its filter input shows after the declick.
        for (int k = 2; k < n; ++k)
            ASSERT_NEAR (first[(size_t) k], expectedFirst[(size_t) k], 2e-5) << "voice " << c.voice << " hit 1, sample " << k;
        for (int k = radir->kitVoices().declickSamples() + 2; k < n; ++k)
            ASSERT_NEAR (second[(size_t) k], expectedSecond[(size_t) k], 2e-5) << "voice " << c.voice << " hit 2, sample " << k;
    }
}

TEST_F (VoiceNoise, linnStyleHitsAreIdenticalOtherModelsAreNot)
{
    for (float model : { 3.0f, 1.0f, 2.0f, 4.0f, 0.0f })
    {
        plainVoice (1, { { "model", model }, { "noiseMix", 0.5f } });
        const auto first = hitFresh (2000, 1);
        hit (1);
        const auto second = render (2000);

        const int after = radir->kitVoices().declickSamples();
        const bool identical = std::equal (first.left.begin() + after, first.left.end(), second.left.begin() + after);
        EXPECT_EQ (identical, model == 3.0f) << "model " << model;
    }
}
