/*
 * Checks the pitch of a voice and the shape of its loudness over time. Pitch is mostly read from
 * the voice's running count of cycles, which gives the mean frequency without analysing the
 * signal. The envelope tests divide a shaped hit by a reference hit of the same waveform, so the
 * waveform cancels and the ratio of the two envelopes remains. Expected values are computed from
 * the parameters as read back. The last test follows a note past its end, until the voice rests.
 */
#include "support/VoiceFixture.h"

#include "engine/voice/AmplitudeEnvelope.h"

#include <cmath>

namespace
{
// Indexed by voice number, in Hz, for a voice with no tune, step pitch or pitch envelope.
constexpr double baseFrequency[numVoices] = { 48.0, 180.0, 180.0, 180.0, 180.0, 110.0,
                                              165.0, 180.0, 220.0, 135.0, 52.0, 32.70319566257483 };

/** Frequency from the upward zero crossings of a signal, each placed by linear interpolation. */
double crossingFrequency (const std::vector<double>& signal, int first, double fs)
{
    // The start index must be at least 1, because the loop looks one sample back, and the signal
    // needs at least two upward crossings from there on for the result to mean anything.
    double firstCrossing = -1.0, lastCrossing = -1.0;
    int crossings = 0;
    for (size_t k = (size_t) first; k < signal.size(); ++k)
    {
        if (signal[k - 1] < 0.0 && signal[k] >= 0.0)
        {
            // The crossing lies between samples k - 1 and k. With -0.25 at sample 9 and 0.75 at
            // sample 10 this gives 9 + 0.25 = 9.25. The divisor cannot be zero, as the first value
            // is negative and the second is not.
            const double at = (double) k - 1.0 + signal[k - 1] / (signal[k - 1] - signal[k]);
            if (crossings++ == 0)
                firstCrossing = at;
            lastCrossing = at;
        }
    }
    // A number of crossings encloses one period fewer. Measuring from the first to the last
    // spreads the placement error over the whole span.
    return (crossings - 1) * fs / (lastCrossing - firstCrossing);
}
} // namespace

using VoicePitch = VoiceFixture;

// The phase of every voice advances by its base frequency, whichever source it plays.
TEST_F (VoicePitch, everyVoicePlaysItsBaseFrequency)
{
    const VoiceFixture::Fields sources[] = { { { "synth", 1.0f }, { "wave", 1.0f } },
                                             { { "synth", 0.0f }, { "model", 0.0f } },
                                             { { "synth", 0.0f }, { "model", 1.0f } } };
    for (const auto& source : sources)
    {
        for (int v = 0; v < numVoices; ++v)
            plainVoice (v, source);
        settle();
        // The ascending order matters: a hit on voice 3 stops voice 4, while a hit on voice 4
        // leaves voice 3 sounding.
        for (int v = 0; v < numVoices; ++v)
            hit (v);

        const int n = 4800;
        render (n);
        // The count of cycles runs on without wrapping. At 48 kHz voice 0 covers 4.8 cycles in
        // 4800 samples, and 4.8 / 4800 * 48000 is 48 Hz.
        for (int v = 0; v < numVoices; ++v)
            EXPECT_NEAR (radir->kitVoices().voice (v).cycles / n * sampleRate, baseFrequency[v], 1e-9 * baseFrequency[v])
                << "voice " << v << ", synth " << raw (v, "synth") << ", model " << raw (v, "model");
    }
}

TEST_F (VoicePitch, subKickSineCrossesZeroAtItsBaseFrequency)
{
    plainVoice (11, { { "synth", 1.0f }, { "wave", 1.0f } });
    // This measures the sound itself rather than the cycle count. Two seconds hold about 65
    // periods, enough for the narrow tolerance, and the measurement starts at sample 100.
    const auto out = leftSum (hitFresh (96000, 11));
    EXPECT_NEAR (crossingFrequency (out, 100, sampleRate), 32.70319566257483, 1e-4);
}

TEST_F (VoicePitch, tuneAndStepPitchAddAndTheFrequencyIsCapped)
{
    struct Case { double rate; int voice; float tune, pitch; double expected; };
    // Tune and step pitch add up in semitones: -7 and 3 make -4, and 24 and 24 raise 180 Hz by
    // four octaves to 2880 Hz. The cap follows the sample rate, so the same pitch ends at 19200 Hz
    // or 17640 Hz.
    const Case cases[] = {
        { 48000.0, 0, 12.0f, 0.0f, 96.0 },
        { 48000.0, 5, -7.0f, 3.0f, 110.0 * std::exp2 (-4.0 / 12.0) },
        { 48000.0, 8, 0.0f, -24.0f, 55.0 },
        { 48000.0, 7, 24.0f, 24.0f, 2880.0 },
        { 48000.0, 7, 24.0f, 70.0f, 19200.0 },  // 41,000 Hz before the cap of 0.4 · fs
        { 44100.0, 7, 24.0f, 70.0f, 17640.0 },
        { 44100.0, 11, 0.0f, 0.0f, 32.70319566257483 },
    };

    for (const auto& c : cases)
    {
        plainVoice (c.voice, { { "synth", 1.0f }, { "wave", 1.0f }, { "tune", c.tune } });
        settle (c.rate);
        hit (c.voice, 1.0f, c.pitch);
        const int n = 2000;
        render (n);

        // The tune parameter may not hold exactly what was written.
        const double expected = std::fmin (c.expected * std::exp2 ((raw (c.voice, "tune") - c.tune) / 12.0), 0.4 * c.rate);
        EXPECT_NEAR (radir->kitVoices().voice (c.voice).cycles / n * c.rate, expected, 1e-9 * expected)
            << "voice " << c.voice << " tune " << c.tune << " pitch " << c.pitch << " at " << c.rate;
    }
}

TEST_F (VoicePitch, pitchEnvelopeFallsExponentiallyFromItsDepth)
{
    plainVoice (0, { { "pitchEnv", 24.0f }, { "pitchDecay", 0.05f }, { "tune", -5.0f } });
    settle();
    hit (0, 1.0f, 2.0f);

    const double depth = raw (0, "pitchEnv"), tune = raw (0, "tune");
    const double factor = std::exp (-1.0 / (raw (0, "pitchDecay") * sampleRate));

    double expectedCycles = 0.0, envelope = 1.0;
    int rendered = 0;
    // One hit is rendered in growing stretches and never restarted, so an error in any stretch
    // stays in the count. The stop after a single sample shows whether the envelope starts at its
    // full depth.
    for (int until : { 1, 480, 2400, 9600 })
    {
        render (until - rendered);
        for (; rendered < until; ++rendered)
        {
            // The envelope is used before it is multiplied down, so the first sample has the full
            // depth: 2 - 5 + 24 = 21 semitones, about 161 Hz.
            expectedCycles += 48.0 * std::exp2 ((2.0 + tune + depth * envelope) / 12.0) / sampleRate;
            envelope *= factor;
        }
        EXPECT_NEAR (radir->kitVoices().voice (0).cycles, expectedCycles, 1e-9 * expectedCycles) << "after " << until << " samples";
    }
}

using VoiceEnvelope = VoiceFixture;

TEST_F (VoiceEnvelope, attackRisesAlongALineFromSilence)
{
    const int n = 2400;
    plainVoice (0);
    const auto reference = leftSum (hitFresh (n, 0));
    // The plain voice has an attack of its own, so the expected ratio has to divide by it as well.
    const double shortest = raw (0, "attack");

    set (Radir::id (0, "attack"), 0.02f);
    const auto slow = leftSum (hitFresh (n, 0));
    const double attack = raw (0, "attack");

    EXPECT_EQ (reference[0], 0.0);
    EXPECT_EQ (slow[0], 0.0);
    for (int k = 1; k < n; ++k)
    {
        // Near a zero crossing of the waveform the division would magnify rounding errors, so
        // those samples are left out.
        if (std::abs (reference[(size_t) k]) < 1e-3)
            continue;
        const double age = k / sampleRate;
        // Once the reference attack is over the divisor is 1, and the slow hit stands at half the
        // reference after 0.01 s of its 0.02 s attack.
        const double expected = std::fmin (age / attack, 1.0) / std::fmin (age / shortest, 1.0);
        ASSERT_NEAR (slow[(size_t) k] / reference[(size_t) k], expected, 1e-5 * expected + 1e-6) << "sample " << k;
    }
}

// The sound studio draws the envelope in closed form; the voice must follow that curve.
TEST_F (VoiceEnvelope, loudnessFollowsTheDrawnEnvelope)
{
    const int n = 9600;
    plainVoice (0);
    const auto reference = leftSum (hitFresh (n, 0));
    const double shortest = raw (0, "attack"), longest = raw (0, "decay");

    set (Radir::id (0, "attack"), 0.01f);
    set (Radir::id (0, "decay"), 0.3f);
    const auto shaped = leftSum (hitFresh (n, 0));
    const double attack = raw (0, "attack"), decay = raw (0, "decay");

    for (int k = 1; k < n; ++k)
    {
        const double t = k / sampleRate;
        const double expected = amplitudeEnvelopeAt (t, attack, decay) / amplitudeEnvelopeAt (t, shortest, longest);
        // The second condition drops samples where the shaped hit has almost died away, since the
        // tolerance shrinks along with the expected ratio.
        if (std::abs (reference[(size_t) k]) < 1e-3 || expected < 1e-3)
            continue;
        ASSERT_NEAR (shaped[(size_t) k] / reference[(size_t) k], expected, 1e-5 * expected) << "sample " << k;
    }
}

TEST_F (VoiceEnvelope, decayFollowsGateTimesDecay)
{
    const int n = 4800;
    plainVoice (0);
    const auto reference = leftSum (hitFresh (n, 0));
    const double longest = raw (0, "decay");

    struct Case { float decay, gate; };
    // The first two cases reach the same time constant of 0.5 s in different ways, so the product
    // of decay and gate is what counts.
    for (const auto& c : { Case { 0.5f, 1.0f }, Case { 1.0f, 0.5f }, Case { 0.1f, 0.25f }, Case { 2.5f, 0.05f } })
    {
        set (Radir::id (0, "decay"), c.decay);
        const auto out = leftSum (hitFresh (n, 0, 1.0f, 0.0f, c.gate));
        const double timeConstant = c.gate * (double) raw (0, "decay");

        for (int k = 1; k < n; ++k)
        {
            // This is e^(-t / timeConstant) divided by the reference's own e^(-t / longest); the
            // attack is the same in both hits and cancels.
            const double expected = std::exp (-k / sampleRate * (1.0 / timeConstant - 1.0 / longest));
            if (std::abs (reference[(size_t) k]) < 1e-3 || expected < 1e-3)
                continue;
            ASSERT_NEAR (out[(size_t) k] / reference[(size_t) k], expected, 1e-5 * expected)
                << "decay " << c.decay << " gate " << c.gate << " sample " << k;
        }
    }
}

TEST_F (VoiceEnvelope, noteEndsAfterTenTimesGateTimesDecayThenFallsSilent)
{
    for (float gate : { 1.0f, 0.5f })
    {
        plainVoice (0, { { "decay", 0.5f } });
        settle();
        hit (0, 1.0f, 0.0f, gate);

        // With decay 0.5 and gate 1 the note lasts 10 * 0.5 * 48000 = 240000 samples, and with
        // gate 0.5 half as many.
        const double end = 10.0 * gate * raw (0, "decay") * sampleRate;
        const int lastSounding = (int) std::floor (end) - 1;
        render (lastSounding + 1, 4096);
        // A reference, so the checks below see the voice as it stands after each further render.
        const auto& voice = radir->kitVoices().voice (0);
        EXPECT_GT (voice.velocity, 0.0f) << "gate " << gate;

        // Three more samples must carry the note over its end. Together with the check before,
        // this pins the end to within a few samples while leaving room for rounding.
        render (3, 1);
        EXPECT_EQ (voice.velocity, 0.0f) << "gate " << gate;

        // The fade from the tail is over after the declick, and then the voice rests.
        auto tail = render (radir->kitVoices().declickSamples() + 2, 1);
        EXPECT_EQ (voice.lastOutput, 0.0f);
        EXPECT_EQ (tail.left.back(), 0.0f);

        // Copies taken before the next render. A resting voice must not merely output zeros: its
        // age and envelope have to stand still, which the exact comparisons show.
        const double age = voice.age, envelope = voice.envelopes[0];
        const auto after = render (2048);
        EXPECT_EQ (after.peak(), 0.0f);
        EXPECT_EQ (voice.age, age);
        EXPECT_EQ (voice.envelopes[0], envelope);
    }
}
