#include "support/Eventually.h"
#include "support/TestSamples.h"
#include "support/VoiceFixture.h"

#include <cmath>

// A voice that plays its sample with "sampleHQ" on moves from the plain reader to the worker's
// cache over the declick length once the cache matches, and back when "sampleHQ" goes off. The
// voice's output is read on the left channel (hard left, level 1, master 1, kit bus bypassed).

namespace
{
/** A tone close to the top of the band: the plain reader passes it at speed 1, the cache's
    kernel (cutoff at 0.9 of the band) takes most of it away, so the two reads differ plainly. */
std::shared_ptr<const DrumSample> brightSample()
{
    return testSamples::make (1, 48000 * 20, [] (int f) {
        return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 0.47 * f);
    });
}
} // namespace

class HighQualityPlayback : public VoiceFixture
{
protected:
    void SetUp() override
    {
        VoiceFixture::SetUp();
        sample = brightSample();
        radir->setSample (0, sample);
        plainVoice (0, { { "sampleEnabled", 1.0f }, { "sampleFadeOut", 0.0f }, { "level", 1.0f } });
        settle();
    }

    /** Renders blocks until the voice has a cache in use; returns the output of the first such
        block and the voice's sample position at its start. */
    std::vector<double> renderUntilTheCacheIsUsed (double& startPosition)
    {
        std::vector<double> out;
        EXPECT_TRUE (eventually ([&] {
            startPosition = radir->kitVoices().voice (0).samplePosition;
            out = leftSum (render (blockSize, blockSize));
            return radir->sampleVoices().highQualityInUse (0) != nullptr;
        }));
        return out;
    }

    /** The voice's output over a block that starts at a sample position, with the cache's share
        rising (or falling) by 1 / N per sample from where it was. */
    void expectCrossfade (const std::vector<double>& out, double startPosition, bool rising)
    {
        const auto* cache = radir->sampleVoices().highQualityInUse (0);
        ASSERT_NE (cache, nullptr);
        const float n = (float) radir->kitVoices().declickSamples();

        for (int k = 0; k < blockSize; ++k)
        {
            const double position = startPosition + k;
            const auto plain = sample->read (position, 1.0, 0, sample->frames());
            const auto high = cache->read (position, 1.0);
            const float mix = rising ? std::fmin (1.0f, (float) (k + 1) / n) : std::fmax (0.0f, 1.0f - (float) (k + 1) / n);
            const double expected = plain.left + mix * (high.left - plain.left);
            ASSERT_NEAR (out[(size_t) k] / 0.4, expected, 1e-5) << (rising ? "into" : "out of") << " the cache at " << k;
        }
    }

    static constexpr int blockSize = 256;
    std::shared_ptr<const DrumSample> sample;
};

TEST_F (HighQualityPlayback, theHitCrossesIntoTheCacheAndBackWhenSampleHqChangesMidHit)
{
    hit (0);
    render (1000);
    EXPECT_EQ (radir->sampleVoices().highQualityInUse (0), nullptr);

    set (Radir::id (0, "sampleHQ"), 1.0f);
    double start = 0.0;
    const auto into = renderUntilTheCacheIsUsed (start);
    ASSERT_GT (radir->kitVoices().voice (0).velocity, 0.0f) << "the hit ended before the cache came";
    EXPECT_TRUE (radir->hqReady[0].load());
    expectCrossfade (into, start, true);

    // The two reads really differ, or the crossfade above would prove nothing.
    const auto* cache = radir->sampleVoices().highQualityInUse (0);
    float largestDifference = 0.0f;
    for (double position = start; position < start + 100.0; position += 1.0)
        largestDifference = std::fmax (largestDifference, std::abs (cache->read (position, 1.0).left
                                                                    - sample->read (position, 1.0, 0, sample->frames()).left));
    EXPECT_GT (largestDifference, 0.1f);

    // Switched off, the matching cache stays in use while the voice fades back to the plain read.
    set (Radir::id (0, "sampleHQ"), 0.0f);
    start = radir->kitVoices().voice (0).samplePosition;
    const auto back = leftSum (render (blockSize, blockSize));
    expectCrossfade (back, start, false);

    // The worker keeps the cache for as long as the voice fades out of it, and no longer.
    EXPECT_EQ (radir->qualityWorker.wanted[0].load(), 1);
    render (blockSize, blockSize);
    EXPECT_EQ (radir->qualityWorker.wanted[0].load(), 0);
}

TEST_F (HighQualityPlayback, switchedOffWhileSilentTheNextHitStartsOnThePlainReader)
{
    set (Radir::id (0, "sampleHQ"), 1.0f);
    hit (0);
    double start = 0.0;
    renderUntilTheCacheIsUsed (start);
    render (blockSize, blockSize);
    ASSERT_EQ (radir->sampleVoices().highQualityMix (0), 1.0f);

    // A hit of no velocity silences the voice; the cache is still in the worker's set.
    hit (0, 0.0f);
    render (blockSize, blockSize);
    set (Radir::id (0, "sampleHQ"), 0.0f);
    render (blockSize, blockSize);
    EXPECT_EQ (radir->sampleVoices().highQualityMix (0), 0.0f);
    EXPECT_EQ (radir->qualityWorker.wanted[0].load(), 0);

    hit (0);
    const auto out = leftSum (render (blockSize, blockSize));
    EXPECT_EQ (radir->sampleVoices().highQualityMix (0), 0.0f);
    for (int k = radir->kitVoices().declickSamples(); k < blockSize; ++k) // past the crossfade from the silenced voice
        ASSERT_NEAR (out[(size_t) k] / 0.4, sample->read ((double) k, 1.0, 0, sample->frames()).left, 1e-5) << k;
}

TEST_F (HighQualityPlayback, twoVoicesWithTheSameSampleAndRegionShareOneCache)
{
    radir->setSample (1, sample);
    for (int v : { 0, 1 })
        set (Radir::id (v, "sampleHQ"), 1.0f);

    EXPECT_TRUE (eventually ([&] {
        render (64, 64);
        return radir->sampleVoices().highQualityInUse (0) != nullptr && radir->sampleVoices().highQualityInUse (1) != nullptr;
    }));
    EXPECT_EQ (radir->sampleVoices().highQualityInUse (0), radir->sampleVoices().highQualityInUse (1));
}

TEST_F (HighQualityPlayback, aCacheForAnotherRegionIsNotUsed)
{
    set (Radir::id (0, "sampleHQ"), 1.0f);
    ASSERT_TRUE (eventually ([&] {
        render (64, 64);
        return radir->sampleVoices().highQualityInUse (0) != nullptr;
    }));

    // From the block that changes the region until the worker has built the new one, the voice
    // plays without a cache, with nothing of the old one mixed in.
    set (Radir::id (0, "sampleEnd"), 0.5f);
    render (64, 64);
    EXPECT_EQ (radir->sampleVoices().highQualityInUse (0), nullptr);
    EXPECT_FALSE (radir->hqReady[0].load());
    EXPECT_EQ (radir->sampleVoices().highQualityMix (0), 0.0f);

    ASSERT_TRUE (eventually ([&] {
        render (64, 64);
        return radir->sampleVoices().highQualityInUse (0) != nullptr;
    }));
    EXPECT_EQ (radir->sampleVoices().highQualityInUse (0)->trim, radir->sampleVoices().plan (0).trim);
}
