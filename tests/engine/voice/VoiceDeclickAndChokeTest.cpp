/*
 * Checks that a voice moves from one sound to the next without a jump, whether the cause is a
 * retrigger, a stop, a change of source or a switch of sample mode. The tests set up a voice
 * through the shared fixture, play it for about 1000 samples, note its last output and then
 * trigger the change. What follows is compared with a linear fade of declickSamples() length or
 * with an undisturbed reference. Where two voices are involved, the pan puts them on different
 * channels. The last output must be read before the next render, which moves it on.
 */
#include "support/VoiceFixture.h"

#include <algorithm>
#include <cmath>

using VoiceDeclick = VoiceFixture;

TEST_F (VoiceDeclick, lengthIsTwoMillisecondsOfWholeSamples)
{
    // The expected count is the rate times 0.002 as a whole number: 44100 gives 88.2 and so 88,
    // 22050 gives 44.1 and so 44, 48000 gives exactly 96.
    struct Case { double rate; int samples; };
    for (const auto& c : { Case { 44100.0, 88 }, Case { 48000.0, 96 }, Case { 96000.0, 192 },
                           Case { 22050.0, 44 }, Case { 8000.0, 16 } })
    {
        settle (c.rate);
        EXPECT_EQ (radir->kitVoices().declickSamples(), c.samples) << c.rate;
    }
}

// The new hit starts from its own silent first sample, so the fade runs from the old output to
// the fresh hit exactly as a hit from silence would have sounded.
TEST_F (VoiceDeclick, retriggerCrossfadesFromTheLastOutputToTheNewHit)
{
    for (double rate : { 48000.0, 44100.0 })
    {
        const int n = 400;
        plainVoice (0);
        settle (rate);
        const auto fresh = leftSum (hitFresh (n, 0, 1.0f, 36.0f));
        hitFresh (1001, 0, 1.0f, 36.0f);
        // The fade starts from this value, so it must be clearly away from zero; otherwise the
        // blend below would equal the fresh hit with or without a crossfade.
        const double from = radir->kitVoices().voice (0).lastOutput;
        ASSERT_GT (std::abs (from), 1e-3);

        hit (0, 1.0f, 36.0f);
        const auto out = leftSum (render (n));
        const int length = radir->kitVoices().declickSamples();
        EXPECT_NEAR (out[0], from, 1e-7) << rate;
        for (int k = 0; k < n; ++k)
        {
            // h is the share of the old output. At 48 kHz the length is 96, so h is 1 at sample 0,
            // 0.5 at sample 48, 1/96 at sample 95 and 0 from there on.
            const double h = k < length ? (double) (length - k) / length : 0.0;
            ASSERT_NEAR (out[(size_t) k], fresh[(size_t) k] * (1.0 - h) + from * h, 1e-6) << rate << " Hz, sample " << k;
        }
    }
}

TEST_F (VoiceDeclick, noCrossfadeWhenTheJumpIsAtMostATenthOfAMillionth)
{
    // This level leaves a last output that is not zero yet stays within 1e-7. A crossfade from it
    // would alter the first samples, which the exact comparison at the end would show.
    plainVoice (0, { { "level", 4e-7f } });
    const auto fresh = hitFresh (300, 0, 1.0f, 36.0f);

    hitFresh (1001, 0, 1.0f, 36.0f);
    ASSERT_NE (radir->kitVoices().voice (0).lastOutput, 0.0f);
    ASSERT_LE (std::abs (radir->kitVoices().voice (0).lastOutput), 1e-7f);

    hit (0, 1.0f, 36.0f);
    const auto out = render (300);
    EXPECT_EQ (out.left, fresh.left);
}

using VoiceChoke = VoiceFixture;

// A stopped voice fades linearly from its last output to exact silence over the declick.
TEST_F (VoiceChoke, stopsFadeOutAndCountOnlyAudibleHits)
{
    struct Case { const char* what; int sounding, triggered; float velocity; };
    const Case cases[] = {
        { "closed hat at velocity 0 chokes the open hat", 4, 3, 0.0f },
        { "closed hat chokes the open hat", 4, 3, 0.8f },
        { "a silent trigger stops the voice", 0, 0, 0.0f },
        { "a silent trigger stops the open hat", 4, 4, 0.0f },
    };

    for (const auto& c : cases)
    {
        // Full right pan has a gain of 1 on the right and 0 on the left, so the right channel can
        // be compared directly with this voice's lastOutput.
        plainVoice (c.sounding, { { "pan", 1.0f } });
        if (c.triggered != c.sounding)
            plainVoice (c.triggered);
        settle();
        // The counters carry over from case to case, while the checks below expect the totals of a
        // single case.
        for (auto& counter : radir->hitCounters)
            counter = 0;

        hit (c.sounding, 1.0f, 30.0f);
        render (1001);
        const double from = radir->kitVoices().voice (c.sounding).lastOutput;
        ASSERT_GT (std::abs (from), 1e-3) << c.what;

        hit (c.triggered, c.velocity);
        const auto out = render (300);
        const auto right = rightSum (out);
        const int length = radir->kitVoices().declickSamples();
        for (int k = 0; k < 300; ++k)
        {
            // Sample 0 repeats the last output in full and sample length - 1 still holds 1/length
            // of it, so the first exact zero comes at sample length.
            const double expected = k < length ? from * (length - k) / length : 0.0;
            ASSERT_NEAR (right[(size_t) k], expected, 1e-7) << c.what << ", sample " << k;
        }
        EXPECT_EQ (out.right.back(), 0.0f) << c.what;
        EXPECT_EQ (radir->kitVoices().voice (c.sounding).velocity, 0.0f) << c.what;

        if (c.velocity == 0.0f && c.triggered != c.sounding)
        {
            // The fade is largest at its first sample, so a peak equal to that sample means that
            // nothing louder came from the triggered voice.
            EXPECT_EQ (out.peak(), std::abs (out.right[0])) << c.what << ": the silent trigger sounds";
        }

        // An audible trigger adds one, and if both voices are the same the first hit is in this
        // counter too: 0 and 1 for the closed hat cases, 1 for the two silent retriggers.
        EXPECT_EQ (radir->hitCounters[(size_t) c.triggered].load(), (c.velocity > 0.0f ? 1 : 0) + (c.triggered == c.sounding ? 1 : 0)) << c.what;
        EXPECT_EQ (radir->hitCounters[(size_t) c.sounding].load(), 1) << c.what;
    }
}

TEST_F (VoiceChoke, openHatLeavesTheClosedHatAlone)
{
    plainVoice (3);
    plainVoice (4, { { "pan", 1.0f } });
    // One uninterrupted run of the closed hat. The split run below, with the open hat hit after
    // 1000 samples, must match its last 500 samples exactly on the left.
    const auto reference = hitFresh (1500, 3, 1.0f, 30.0f);

    hitFresh (1000, 3, 1.0f, 30.0f);
    hit (4);
    const auto out = render (500);
    EXPECT_TRUE (std::equal (out.left.begin(), out.left.end(), reference.left.begin() + 1000));
    EXPECT_GT (radir->kitVoices().voice (3).velocity, 0.0f);
}

using VoiceRestart = VoiceFixture;

// A change of the sound source crossfades: the first sample after it repeats the last output. The
// note itself goes on.
TEST_F (VoiceRestart, sourceChangesCrossfadeWhileTheNoteGoesOn)
{
    // restarts says whether a crossfade is due. For synth it depends on crossing a point between
    // 0.4 and 0.6: 0.3 to 0.4 keeps the source, 0.4 to 0.6 changes it.
    struct Case { const char* field; float from, to; bool restarts; };
    const Case cases[] = {
        { "synth", 0.3f, 0.4f, false },
        { "synth", 0.4f, 0.6f, true },
        { "synth", 0.6f, 0.4f, true },
        { "wave", 1.0f, 2.0f, true },
        { "filterMode", 0.0f, 1.0f, true },
        { "filterMode", 1.0f, 3.0f, true },
        { "model", 0.0f, 1.0f, true },
        { "model", 1.0f, 3.0f, true },
        { "model", 4.0f, 0.0f, true },
        { "level", 0.75f, 0.5f, false },
        { "tune", 0.0f, 2.0f, false },
        { "cutoff", 18000.0f, 2000.0f, false },
    };

    for (const auto& c : cases)
    {
        plainVoice (0, { { "synth", 0.0f }, { "wave", 1.0f }, { c.field, c.from } });
        const auto before = hitFresh (1001, 0, 1.0f, 30.0f);

        set (Radir::id (0, c.field), c.to);
        const auto after = render (200);
        // A crossfade gives the old output full weight at its first sample, hence the exact match;
        // without one the running waveform has already moved on.
        const bool repeated = after.left[0] == before.left.back();
        EXPECT_EQ (repeated, c.restarts) << c.field << " " << c.from << " -> " << c.to;

        const auto& voice = radir->kitVoices().voice (0);
        EXPECT_GT (voice.velocity, 0.0f) << c.field;
        // The age covers 1001 samples before the change and 200 after it, so a crossfade must not
        // set it back to zero.
        EXPECT_NEAR (voice.age, 1201 / sampleRate, 1e-9) << c.field;
        EXPECT_GT (after.peak(), 0.01f) << c.field;
    }
}

// Sample mode and synthesis share the voice; switching between them ends the hit.
TEST_F (VoiceRestart, togglingSampleModeStopsTheVoice)
{
    // A long sample, so that a hit in sample mode is still sounding when the mode changes.
    juce::AudioBuffer<float> audio (1, 96000);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));
    juce::String error;
    radir->setSample (0, DrumSample::create (std::move (audio), 48000.0, "tone", error));
    ASSERT_TRUE (error.isEmpty()) << error;

    // Both directions are tried: a synthesized hit cut off by sample mode, and a playing sample
    // cut off by synthesis.
    for (float from : { 0.0f, 1.0f })
    {
        plainVoice (0);
        set (Radir::id (0, "sampleEnabled"), from);
        hitFresh (1001, 0, 1.0f, 30.0f);
        ASSERT_GT (radir->kitVoices().voice (0).velocity, 0.0f);

        set (Radir::id (0, "sampleEnabled"), 1.0f - from);
        render (200);
        EXPECT_EQ (radir->kitVoices().voice (0).velocity, 0.0f) << "sample mode " << from << " -> " << 1.0f - from;
    }
}
