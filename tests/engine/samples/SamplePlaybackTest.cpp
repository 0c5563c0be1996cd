#include "support/RealtimeGuard.h"
#include "support/VoiceFixture.h"

#include <cmath>

// A voice in sample mode plays its sample's trimmed region at the sample's own rate, transposed,
// with fades, gain 0.4 and the shared declick; these tests read the voice's output on the left
// channel (hard left pan, master 1, kit bus bypassed).

namespace
{
/** Frame i holds (i + 1) / 1000 on the left and its negative on the right: every frame is
    recognisable and none is zero. */
std::shared_ptr<const DrumSample> rampSample (int frames, double rate = 48000.0)
{
    juce::AudioBuffer<float> audio (2, frames);
    for (int i = 0; i < frames; ++i)
    {
        audio.setSample (0, i, (float) (i + 1) / 1000.0f);
        audio.setSample (1, i, -(float) (i + 1) / 1000.0f);
    }
    juce::String error;
    auto sample = DrumSample::create (std::move (audio), rate, "ramp", error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return sample;
}
} // namespace

class SamplePlayback : public VoiceFixture
{
protected:
    void samplePlayer (int frames, std::initializer_list<std::pair<const char*, float>> fields = {})
    {
        radir->setSample (0, rampSample (frames));
        plainVoice (0, { { "sampleEnabled", 1.0f }, { "sampleFadeOut", 0.0f }, { "level", 1.0f } });
        setVoice (0, fields);
    }

    /** The voice's output divided by the playback gain 0.4 · velocity · level. */
    std::vector<double> played (int count)
    {
        auto out = leftSum (hitFresh (count, 0));
        for (auto& value : out)
            value /= 0.4;
        return out;
    }
};

TEST_F (SamplePlayback, atItsOwnRateTheStoredValuesComeOutUnchangedTimesTheGain)
{
    samplePlayer (400);
    const auto out = played (420);

    // Position 0 is silenced by the fade-in factor; the last frame by the fade-out factor.
    EXPECT_NEAR (out[0], 0.0, 1e-7);
    for (int i = 1; i < 399; ++i)
        ASSERT_NEAR (out[(size_t) i], (i + 1) / 1000.0, 2e-6) << i;
    EXPECT_NEAR (out[399], 0.0, 1e-7);
    for (int i = 400; i < 420; ++i)
        EXPECT_EQ (out[(size_t) i], 0.0) << i;
    EXPECT_EQ (radir->kitVoices().voice (0).velocity, 0.0f);
}

TEST_F (SamplePlayback, theRightChannelCarriesTheSampleRightChannel)
{
    samplePlayer (200, { { "pan", 1.0f } });
    settle();
    hit (0);
    const auto out = rightSum (render (100));
    for (int i = 1; i < 100; ++i)
        ASSERT_NEAR (out[(size_t) i] / 0.4, -(i + 1) / 1000.0, 2e-6) << i;
}

TEST_F (SamplePlayback, trimHandlesChooseTheRegion)
{
    struct Case { float start, end; int frames, firstFrame, length; const char* what; };
    const Case cases[] = {
        { 0.5f, 0.25f, 1000, 249, 251, "crossed handles play the region between them" },
        { 0.3f, 0.3f, 1000, 299, 3, "equal handles still play three frames" },
        { 1.0f, 1.0f, 1000, 997, 3, "start at the end plays the last three frames" },
        { 0.0f, 0.0f, 2, 0, 2, "a two-frame sample plays both frames" },
    };

    for (const auto& c : cases)
    {
        samplePlayer (c.frames, { { "sampleStart", c.start }, { "sampleEnd", c.end } });
        const auto out = played (c.length + 8);
        EXPECT_EQ (radir->sampleVoices().plan (0).trim.start, c.firstFrame) << c.what;
        EXPECT_EQ (radir->sampleVoices().plan (0).trim.end, c.firstFrame + c.length) << c.what;

        // Every inner frame of the region sounds once, in order.
        for (int i = 1; i < c.length - 1; ++i)
            EXPECT_NEAR (out[(size_t) i], (c.firstFrame + i + 1) / 1000.0, 2e-6) << c.what << " " << i;
        for (int i = c.length; i < c.length + 8; ++i)
            EXPECT_EQ (out[(size_t) i], 0.0) << c.what << " " << i;
    }
}

TEST_F (SamplePlayback, reversePlaysFromTheLastFrameOfTheRegion)
{
    samplePlayer (300, { { "sampleReverse", 1.0f } });
    const auto out = played (300);
    for (int i = 1; i < 299; ++i)
        ASSERT_NEAR (out[(size_t) i], (300 - i) / 1000.0, 2e-6) << i;
}

// The sample fields are copied for a block only when one of them changed; a change made while the
// voice rests between blocks must still reach its next hit.
TEST_F (SamplePlayback, aFieldChangedWhileTheVoiceRestsReachesItsNextHit)
{
    struct Case { const char* field; float value; };
    const Case cases[] = { { "sampleReverse", 1.0f }, { "sampleStart", 0.5f }, { "sampleNormalize", 1.0f },
                           { "sampleEnabled", 0.0f } };
    for (const auto& c : cases)
    {
        samplePlayer (300, { { "sampleNormalize", 0.0f } });
        settle();
        render (2048);

        setVoice (0, { { c.field, c.value } });
        render (512);
        hit (0);
        const auto afterRest = leftSum (render (300));
        const auto fresh = leftSum (hitFresh (300, 0));
        EXPECT_EQ (afterRest, fresh) << c.field;
    }
}

TEST_F (SamplePlayback, fadesAndNormalisationShapeTheGain)
{
    // 100 frames of fade in and out at 48 kHz.
    const float fade = 100.0f / 48000.0f;
    samplePlayer (1000, { { "sampleFadeIn", fade }, { "sampleFadeOut", fade }, { "sampleNormalize", 1.0f } });
    const auto out = played (1000);

    const double peak = 1.0; // frame 999 holds 1000 / 1000
    for (int i : { 0, 1, 50, 99, 100, 500, 899, 900, 950, 998, 999 })
    {
        const double fadeIn = std::fmin (i / 100.0, 1.0);
        const double fadeOut = std::fmin ((1000.0 - i - 1.0) / 100.0, 1.0);
        EXPECT_NEAR (out[(size_t) i], (i + 1) / 1000.0 * fadeIn * fadeOut / peak, 1e-5) << i;
    }
}

TEST_F (SamplePlayback, tuneTransposesTheReadSpeed)
{
    samplePlayer (4000, { { "tune", 12.0f } });
    const auto out = played (3000);

    // An octave up reads two frames per output sample: the region is used up after 2000 samples,
    // then the voice fades out over the declick.
    EXPECT_NEAR (out[500], (2 * 500 + 1) / 1000.0, 0.02);
    EXPECT_NEAR (out[1990], (2 * 1990 + 1) / 1000.0, 0.02);
    EXPECT_EQ (out[(size_t) (2000 + radir->kitVoices().declickSamples() + 1)], 0.0);
    EXPECT_EQ (radir->kitVoices().voice (0).velocity, 0.0f);
}

TEST_F (SamplePlayback, aVoiceWithoutASampleIsSilentAndStops)
{
    plainVoice (0, { { "sampleEnabled", 1.0f } });
    const auto out = hitFresh (200, 0);
    EXPECT_EQ (out.peak(), 0.0f);
    EXPECT_EQ (radir->kitVoices().voice (0).velocity, 0.0f);
}

TEST_F (SamplePlayback, aNewSampleStopsTheSoundingHitWithADeclick)
{
    samplePlayer (20000);
    settle();
    hit (0);
    render (1000);
    ASSERT_GT (radir->kitVoices().voice (0).velocity, 0.0f);

    radir->setSample (0, rampSample (20000));
    const auto out = leftSum (render (200));
    EXPECT_EQ (radir->kitVoices().voice (0).velocity, 0.0f);

    // The output falls to silence in a straight line over the declick.
    EXPECT_GT (std::abs (out[0]), 0.1 * 0.4);
    EXPECT_EQ (out[(size_t) radir->kitVoices().declickSamples()], 0.0);
}

TEST_F (SamplePlayback, playingSamplesAllocatesAndLocksNothing)
{
    samplePlayer (20000, { { "sampleFilter", 1.0f }, { "filterMode", 1.0f }, { "sampleEnvelope", 1.0f },
                           { "drive", 3.0f }, { "sampleReverse", 1.0f }, { "tune", 7.0f } });
    settle();

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, Radir::notes[0], (juce::uint8) 100), 17);

    RealtimeGuard guard;
    for (int block = 0; block < 8; ++block)
    {
        radir->processBlock (buffer, midi);
        midi.clear();
    }
    EXPECT_TRUE (guard.clean()) << guard.allocations() << " allocations, " << guard.frees() << " frees, "
                                << guard.locks() << " locks";
}

TEST_F (SamplePlayback, filterAndDriveShapeTheSampleBeforeItsGain)
{
    // The soft low-pass runs on every frame read, also where the fades hold the gain at 0.
    samplePlayer (400, { { "sampleFilter", 1.0f }, { "cutoff", 500.0f } });
    const float g = onePoleCoefficient (raw (0, "cutoff"));
    auto out = played (400);
    float state = 0.0f;
    for (int i = 0; i < 399; ++i)
    {
        state += g * ((float) (i + 1) / 1000.0f - state);
        if (i > 0)
        {
            ASSERT_NEAR (out[(size_t) i], state, 2e-6) << i;
        }
    }

    // Drive above 1 shapes each channel with tanh; drive 1 leaves the sample as it is.
    samplePlayer (400, { { "sampleFilter", 0.0f }, { "drive", 3.0f } });
    const float drive = raw (0, "drive");
    out = played (400);
    for (int i = 1; i < 399; ++i)
        ASSERT_NEAR (out[(size_t) i], std::tanh (drive * (float) (i + 1) / 1000.0f), 2e-6) << i;
}

TEST_F (SamplePlayback, theEnvelopeOptionShapesAndEndsTheHit)
{
    // With the voice envelope the attack line and the decay apply, and the hit ends at e^-10 of
    // the decay even though the region goes on.
    samplePlayer (20000, { { "sampleEnvelope", 1.0f }, { "attack", 0.002f }, { "decay", 0.025f } });
    const double attack = raw (0, "attack"), decay = raw (0, "decay");
    const auto out = played (12100);

    for (int i : { 1, 40, 95, 200, 1000, 4000 })
    {
        const double age = i / sampleRate;
        const double envelope = std::fmin (age / attack, 1.0) * std::exp (-i / (decay * sampleRate));
        EXPECT_NEAR (out[(size_t) i], (i + 1) / 1000.0 * envelope, 1e-5 + 1e-4 * envelope) << i;
    }

    // 10 x decay is 12,000 samples at 48 kHz; the region would last 20,000.
    EXPECT_EQ (out[12099], 0.0);
    EXPECT_EQ (radir->kitVoices().voice (0).velocity, 0.0f);
}
