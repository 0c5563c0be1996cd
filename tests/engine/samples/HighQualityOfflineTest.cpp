#include "support/Eventually.h"
#include "support/TestSamples.h"
#include "support/VoiceFixture.h"

#include "engine/dsp/Xorshift32.h"

#include <algorithm>
#include <cmath>

// A host that renders offline expects the same bounce every time. With "sampleHQ" on, each hit must
// therefore play from the high-quality cache exactly as it would once the worker had built it,
// however long the worker takes.

namespace
{
/** A pitched noise burst: bright enough that the cache's reader and the plain one differ. */
std::shared_ptr<const DrumSample> burst()
{
    uint32_t noise = 1234567u;
    std::vector<float> values (14400);
    for (size_t f = 0; f < values.size(); ++f)
        values[f] = (2.0f * unitDraw (xorshift32 (noise)) - 1.0f) * std::exp (-(float) f / 4000.0f);
    return testSamples::make (1, (int) values.size(), [values] (int f) { return values[(size_t) f]; });
}

/** The largest difference between two renders of the same length, on either channel. */
float largestDifference (const Render& a, const Render& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < a.left.size(); ++i)
        largest = std::max ({ largest, std::abs (a.left[i] - b.left[i]), std::abs (a.right[i] - b.right[i]) });
    return largest;
}
} // namespace

class HighQualityOffline : public VoiceFixture
{
protected:
    static constexpr int stepLength = 6000; // a sixteenth at 120 BPM and 48 kHz

    /** A fresh processor whose voice 0 plays the burst a fifth and an octave up at four steps, with
        every other voice silent. */
    void freshProcessor (bool offline, bool highQuality)
    {
        VoiceFixture::SetUp();
        radir->setNonRealtime (offline);
        radir->setSample (0, sample);
        plainVoice (0, { { "sampleEnabled", 1.0f }, { "sampleFadeOut", 0.0f }, { "level", 1.0f }, { "tune", 19.0f },
                         { "sampleHQ", highQuality ? 1.0f : 0.0f } });
        for (int v = 1; v < numVoices; ++v)
            set (Radir::id (v, "level"), 0.0f);
        for (int step = 0; step < 16; ++step)
            setStep (0, step, step % 5 == 0 ? 1.0f : 0.0f, 1.0f);
        setStepField (0, 5, "pitch", 5.0f);
        setStepField (0, 10, "pitch", -7.0f);
        settle();
    }

    /** One pass of the pattern from the start. */
    Render bounce()
    {
        set ("run", 1.0f);
        return render (16 * stepLength, 512);
    }

    std::shared_ptr<const DrumSample> sample = burst();
};

TEST_F (HighQualityOffline, bouncesAreBitIdenticalAndPlayTheCacheFromTheFirstHit)
{
    // What the pattern sounds like once the worker has built the cache.
    freshProcessor (false, true);
    ASSERT_TRUE (eventually ([&] {
        render (64, 64);
        return radir->hqReady[0].load();
    }));
    settle();
    const auto ready = bounce();

    freshProcessor (true, true);
    const auto first = bounce();
    freshProcessor (true, true);
    const auto second = bounce();

    freshProcessor (true, false);
    const auto plain = bounce();

    ASSERT_GT (ready.peak(), 0.1f);
    EXPECT_GT (largestDifference (plain, ready), 0.01f) << "the cache changes the sound, or this would prove nothing";
    EXPECT_EQ (largestDifference (first, ready), 0.0f);
    EXPECT_EQ (largestDifference (second, first), 0.0f);
}
