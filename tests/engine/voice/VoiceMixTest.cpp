/*
 * Checks what happens to a voice's signal on its way into the mix: the gains of pan, level, mute,
 * velocity and solo, and the count of audible hits. The gain tests record a reference hit, repeat
 * it with a changed control and compare the two sample by sample, so the waveform itself need not
 * be known. This relies on equal hits giving equal samples. Changes made during a hit are expected
 * to ramp over 240 samples, and the solo tests use opposite pans to watch two voices at once.
 */
#include "support/VoiceFixture.h"

#include <algorithm>
#include <cmath>

using VoiceMix = VoiceFixture;

// Pan, level and mute act on a voice's contribution only. After a change they move linearly to
// their new gains over 5 ms (240 samples at 48 kHz), pan through its constant-power gains.
TEST_F (VoiceMix, panLevelAndMuteGainsRampToTheirNewValues)
{
    struct Case { const char* field; float from, to; double leftFrom, leftTo, rightFrom, rightTo; };
    const double half = std::sqrt (0.5);
    // The gains are factors on the reference, which plays at level 0.75 and full left. Level 0.25
    // is therefore 1/3, and pan p gives sqrt((1 - p) / 2) on the left and sqrt((1 + p) / 2) on the
    // right: 0.6 gives sqrt(0.2) and sqrt(0.8).
    const Case cases[] = {
        { "pan", -1.0f, 1.0f, 1.0, 0.0, 0.0, 1.0 },
        { "pan", 0.0f, 0.6f, half, std::sqrt (0.2), half, std::sqrt (0.8) },
        { "pan", 0.3f, -0.5f, std::sqrt (0.35), std::sqrt (0.75), std::sqrt (0.65), std::sqrt (0.25) },
        { "level", 0.75f, 0.25f, 1.0, 1.0 / 3.0, 0.0, 0.0 },
        { "mute", 0.0f, 1.0f, 1.0, 0.0, 0.0, 0.0 },
        { "mute", 0.0f, 0.5f, 1.0, 0.5, 0.0, 0.0 },
        { "mute", 1.0f, 0.0f, 0.0, 1.0, 0.0, 0.0 },
    };

    const int n = 1500, change = 1000, ramp = 240;
    plainVoice (0);
    const auto reference = leftSum (hitFresh (n, 0, 1.0f, 24.0f));

    for (const auto& c : cases)
    {
        plainVoice (0, { { c.field, c.from } });
        auto out = hitFresh (change, 0, 1.0f, 24.0f);
        set (Radir::id (0, c.field), c.to);
        const auto rest = render (n - change);
        out.left.insert (out.left.end(), rest.left.begin(), rest.left.end());
        out.right.insert (out.right.end(), rest.right.begin(), rest.right.end());

        const auto left = leftSum (out), right = rightSum (out);
        for (int k = 0; k < n; ++k)
        {
            // The first sample after the change already takes a step: t is 1/240 at sample 1000
            // and 1 at sample 1239. Halfway from pan -1 to 1, at sample 1119, both gains are 0.5,
            // not the sqrt(0.5) of a centred pan.
            const double t = k < change ? 0.0 : std::fmin ((k - change + 1) / (double) ramp, 1.0);
            const double r = reference[(size_t) k];
            ASSERT_NEAR (left[(size_t) k], r * (c.leftFrom + (c.leftTo - c.leftFrom) * t), 1e-6)
                << c.field << " " << c.from << " -> " << c.to << ", sample " << k;
            ASSERT_NEAR (right[(size_t) k], r * (c.rightFrom + (c.rightTo - c.rightFrom) * t), 1e-6)
                << c.field << " " << c.from << " -> " << c.to << ", sample " << k;
        }
    }
}

TEST_F (VoiceMix, velocityScalesTheHit)
{
    plainVoice (0);
    const auto reference = leftSum (hitFresh (2000, 0));

    for (float velocity : { 0.25f, 0.5f, 0.9f })
    {
        const auto out = leftSum (hitFresh (2000, 0, velocity));
        for (size_t k = 0; k < out.size(); ++k)
            ASSERT_NEAR (out[k], reference[k] * velocity, 1e-6) << "velocity " << velocity << ", sample " << k;
    }
}

// Voice 0 plays on the left, voice 5 on the right.
class VoiceSolo : public VoiceFixture
{
protected:
    void SetUp() override
    {
        // The base class must be set up first, since the calls below use its engine. The two hits
        // here and in playAgain must stay the same, or the reference no longer applies.
        VoiceFixture::SetUp();
        plainVoice (0);
        plainVoice (5, { { "pan", 1.0f } });
        settle();
        hit (0, 1.0f, 24.0f);
        hit (5, 1.0f, 12.0f);
        reference = render (n);
    }

    void playAgain()
    {
        settle();
        hit (0, 1.0f, 24.0f);
        hit (5, 1.0f, 12.0f);
    }

    void storeSolo (int voice, float value)
    {
        // Writing to the raw value bypasses the parameter's own range and step handling, so 0.4
        // and 0.5 reach the engine exactly as given.
        radir->parameters.getRawParameterValue (Radir::id (voice, "solo"))->store (value);
    }

    // Long enough for three parts of 400 samples, each of which leaves room for a full ramp of
    // 240.
    static constexpr int n = 1200;
    Render reference;
};

TEST_F (VoiceSolo, soloingOneVoiceFadesTheOthersAndUnsoloingRestoresThem)
{
    playAgain();
    auto out = render (400);
    set (Radir::id (0, "solo"), 1.0f);
    const auto soloed = render (400);
    set (Radir::id (0, "solo"), 0.0f);
    const auto restored = render (400);
    for (const auto* part : { &soloed, &restored })
    {
        out.left.insert (out.left.end(), part->left.begin(), part->left.end());
        out.right.insert (out.right.end(), part->right.begin(), part->right.end());
    }

    // The soloed voice must not change by a single bit, neither through the solo nor through
    // rendering in three parts.
    EXPECT_EQ (out.left, reference.left);
    const auto right = rightSum (out), expected = rightSum (reference);
    for (int k = 0; k < n; ++k)
    {
        double gain = 1.0;
        // The other voice has gain 239/240 at sample 400 and 0 from sample 639 to 799, then climbs
        // from 1/240 at sample 800 to 1 at sample 1039.
        if (k >= 400 && k < 800)
            gain = 1.0 - std::fmin ((k - 399) / 240.0, 1.0);
        else if (k >= 800)
            gain = std::fmin ((k - 799) / 240.0, 1.0);
        ASSERT_NEAR (right[(size_t) k], expected[(size_t) k] * gain, 1e-6) << "sample " << k;
    }
}

TEST_F (VoiceSolo, soloValueOfExactlyOneHalfNeitherSolosNorIsMuted)
{
    struct Case { float soloOfVoice0, soloOfVoice5; bool leftSounds, rightSounds; };
    // The second value shows both sides of the limit: beside a solo of 1, 0.5 still sounds and 0.4
    // does not. In the third row 0.5 leaves voice 0 sounding, so it does not act as a solo itself.
    const Case cases[] = {
        { 1.0f, 0.5f, true, true },
        { 1.0f, 0.4f, true, false },
        { 0.0f, 0.5f, true, true },
        { 0.5f, 0.5f, true, true },
        { 1.0f, 1.0f, true, true },
    };

    for (const auto& c : cases)
    {
        // The values are stored before the hits because the outputs are compared exactly from the
        // first sample, which leaves no room for a gain ramp.
        storeSolo (0, c.soloOfVoice0);
        storeSolo (5, c.soloOfVoice5);
        playAgain();
        const auto out = render (n);
        EXPECT_EQ (out.left == reference.left, c.leftSounds) << c.soloOfVoice0 << " / " << c.soloOfVoice5;
        EXPECT_EQ (out.right == reference.right, c.rightSounds) << c.soloOfVoice0 << " / " << c.soloOfVoice5;
        if (! c.rightSounds)
        {
            EXPECT_EQ (*std::max_element (out.right.begin(), out.right.end()), 0.0f);
        }
    }
}

using VoiceHits = VoiceFixture;

TEST_F (VoiceHits, everyAudibleHitIsCounted)
{
    // Two hits on one voice before any rendering must both count, however quiet the second is.
    hit (0, 1.0f);
    hit (0, 0.1f);
    hit (3, 0.0f);
    hit (11, 0.5f);
    render (64);
    hit (11, 1.0f);

    // MIDI: one note per voice, a second one for voice 3, and note-ons at velocity 0 (note-offs).
    std::vector<std::pair<int, juce::MidiMessage>> midi;
    for (int v = 0; v < numVoices; ++v)
        midi.emplace_back (v * 10, juce::MidiMessage::noteOn (1, Radir::notes[v], (juce::uint8) 100));
    midi.emplace_back (300, juce::MidiMessage::noteOn (1, Radir::notes[3], (juce::uint8) 20));
    midi.emplace_back (400, juce::MidiMessage::noteOn (1, Radir::notes[5], (juce::uint8) 0));
    midi.emplace_back (401, juce::MidiMessage::noteOff (1, Radir::notes[6]));
    render (1024, 512, midi);

    // Voices 0 and 11 have two direct hits and one note each. Voice 3 has two notes, its direct
    // hit being silent. Voices 5 and 6 keep 1, as their second messages are note-offs.
    const int expected[numVoices] = { 3, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 3 };
    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ (radir->hitCounters[(size_t) v].load(), expected[v]) << "voice " << v;
}
