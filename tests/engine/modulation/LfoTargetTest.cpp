/*
 * Checks an LFO by comparison: one render with the LFO on a target must match, in cycle count and
 * in both channels, a second render with the LFOs off and the control set by hand to the value it
 * should reach. `play` makes both renders, setting voice 0 up afresh each time so that no run
 * inherits another's settings. Where no parameter setting can serve as reference, the expected
 * result is computed here: a tanh curve for high drive, and a small model of the LFO for a square
 * in motion.
 */
#include "support/VoiceFixture.h"

#include <cmath>

namespace
{
// These values are sent to `mod1Target` and `mod2Target` as plain floats, so their order has to
// agree with that parameter's choices.
enum Target { off = 0, pitch, cutoff, frame, level, pan, drive };
constexpr int square = 3;
} // namespace

// Each target moves one of the voice's controls. A square LFO that has run for a while holds +1, so
// with depth d it adds exactly d to its target's sum, and the voice must sound as if the control
// itself had been set to the modulated value.
class LfoTarget : public VoiceFixture
{
protected:
    struct Played
    {
        Render out;
        double cycles;
    };

    // An LFO without an entry in `depths` is set to `off` with depth 0, so empty `depths` give the
    // unmodulated reference.
    Played play (Fields sound, int target, std::initializer_list<float> depths, double rate = 48000.0)
    {
        plainVoice (0, sound);
        const char* lfo[2][5] = { { "mod1Target", "mod1Shape", "mod1Sync", "mod1Rate", "mod1Depth" },
                                  { "mod2Target", "mod2Shape", "mod2Sync", "mod2Rate", "mod2Depth" } };
        for (size_t n = 0; n < 2; ++n)
        {
            const float depth = n < depths.size() ? depths.begin()[n] : 0.0f;
            setVoice (0, { { lfo[n][0], n < depths.size() ? (float) target : 0.0f }, { lfo[n][1], (float) square },
                           { lfo[n][2], 0.0f }, { lfo[n][3], 0.05f }, { lfo[n][4], depth } });
        }
        settle (rate);
        // At 0.05 Hz the high half of the square lasts 10 s, or 480,000 samples at 48 kHz. These
        // 64 samples take the LFO past its 32-sample edge, and the 2400 after the hit stay on +1.
        render (64);
        hit (0, 1.0f, 24.0f);
        auto out = render (2400);
        return { std::move (out), radir->kitVoices().voice (0).cycles };
    }
};

TEST_F (LfoTarget, everyTargetActsAsTheModulatedControl)
{
    // Keep this an aggregate: brace initialization then extends the arrays behind `depths` to the
    // life of `cases`, while a constructor would leave them dangling.
    struct Case { const char* what; int target; std::initializer_list<float> depths; Fields sound, equivalent; double rate; };
    // The depths of both LFOs add up before scaling and limiting. Cutoff moves four octaves per
    // unit: 0.25 doubles 1000 Hz, and 0.5 would take 8000 Hz to 32,000 but stops at 0.4 × 44,100 =
    // 17,640. Level 0.375 with a sum of 2 would be tripled, yet the factor stops at 2 and gives
    // 0.75. Drive 2 at depth −1 would fall to −1 and is held at 1.
    const Case cases[] = {
        { "pitch +12 semitones per unit", pitch, { 0.5f }, {}, { { "tune", 6.0f } }, 48000.0 },
        { "pitch down", pitch, { -1.0f }, {}, { { "tune", -12.0f } }, 48000.0 },
        { "two LFOs on pitch add", pitch, { 0.25f, 0.25f }, {}, { { "tune", 6.0f } }, 48000.0 },
        { "cutoff of the soft low-pass", cutoff, { 0.25f }, { { "cutoff", 1000.0f } }, { { "cutoff", 2000.0f } }, 48000.0 },
        { "cutoff of the resonant low-pass", cutoff, { 0.25f }, { { "filterMode", 1.0f }, { "cutoff", 1000.0f }, { "resonance", 0.5f } },
          { { "filterMode", 1.0f }, { "cutoff", 2000.0f }, { "resonance", 0.5f } }, 48000.0 },
        { "cutoff four octaves down", cutoff, { -1.0f }, { { "filterMode", 3.0f }, { "cutoff", 16000.0f } },
          { { "filterMode", 3.0f }, { "cutoff", 1000.0f } }, 48000.0 },
        { "soft low-pass cutoff capped at 0.4 fs", cutoff, { 0.5f }, { { "cutoff", 8000.0f } }, { { "cutoff", 17640.0f } }, 44100.0 },
        { "high-pass cutoff capped at 0.4 fs", cutoff, { 0.5f }, { { "filterMode", 2.0f }, { "cutoff", 8000.0f } },
          { { "filterMode", 2.0f }, { "cutoff", 17640.0f } }, 44100.0 },
        { "wavetable frame", frame, { 0.5f }, { { "synth", 1.0f }, { "wave", 0.0f }, { "scan", 0.25f } },
          { { "synth", 1.0f }, { "wave", 0.0f }, { "scan", 0.75f } }, 48000.0 },
        { "wavetable frame at most 1", frame, { 0.5f }, { { "synth", 1.0f }, { "wave", 0.0f }, { "scan", 0.75f } },
          { { "synth", 1.0f }, { "wave", 0.0f }, { "scan", 1.0f } }, 48000.0 },
        { "level times 1 + m", level, { 0.5f }, { { "level", 0.5f } }, { { "level", 0.75f } }, 48000.0 },
        { "level at most doubled", level, { 1.0f, 1.0f }, { { "level", 0.375f } }, { { "level", 0.75f } }, 48000.0 },
        { "level at least 0", level, { -1.0f, -0.5f }, {}, { { "level", 0.0f } }, 48000.0 },
        { "pan", pan, { 0.5f }, { { "pan", 0.0f } }, { { "pan", 0.5f } }, 48000.0 },
        { "pan at most 1", pan, { 0.5f }, { { "pan", 0.75f } }, { { "pan", 1.0f } }, 48000.0 },
        { "pan at least -1", pan, { -1.0f }, { { "pan", -0.5f } }, { { "pan", -1.0f } }, 48000.0 },
        { "drive +3 per unit", drive, { 0.5f }, { { "drive", 1.0f } }, { { "drive", 2.5f } }, 48000.0 },
        { "drive at least 1", drive, { -1.0f }, { { "drive", 2.0f } }, { { "drive", 1.0f } }, 48000.0 },
    };

    for (const auto& c : cases)
    {
        const auto modulated = play (c.sound, c.target, c.depths, c.rate);
        const auto reference = play (c.equivalent, off, {}, c.rate);

        // The cycle count follows the pitch alone, so this also shows that the other targets leave
        // the pitch as it was.
        EXPECT_NEAR (modulated.cycles, reference.cycles, 1e-9 * reference.cycles) << c.what;
        const auto left = leftSum (modulated.out), right = rightSum (modulated.out);
        const auto expectedLeft = leftSum (reference.out), expectedRight = rightSum (reference.out);
        for (size_t k = 0; k < left.size(); ++k)
        {
            ASSERT_NEAR (left[k], expectedLeft[k], 2e-6) << c.what << ", sample " << k;
            ASSERT_NEAR (right[k], expectedRight[k], 2e-6) << c.what << ", sample " << k;
        }
    }
}

// The parameter stops at 5; modulation may push the drive on up to 8.
TEST_F (LfoTarget, driveMayRiseBeyondItsParameterUpToEight)
{
    const int n = 2400;
    const auto reference = play ({ { "cutoff", 200.0f } }, off, {});
    const auto y = filterOutput (leftSum (reference.out), amplitudeAfterHit (0, n), 1.0);

    const auto amplitude = amplitudeAfterHit (0, n);
    // Depth 1 gives 5 + 3 = 8 exactly and depth 2 would give 11, so both must follow the same
    // curve.
    for (float depth : { 1.0f, 2.0f })
    {
        const auto driven = leftSum (play ({ { "cutoff", 200.0f }, { "drive", 5.0f } }, drive, { depth }).out);
        for (int k = 2; k < n; ++k)
            ASSERT_NEAR (driven[(size_t) k], amplitude[(size_t) k] * std::tanh (8.0 * y[(size_t) k]), 1e-6)
                << "depth " << depth << ", sample " << k;
    }
}

// A square LFO at depth 1 on pitch swings the voice between +12 and −12 semitones, each edge
// spread over 32 samples.
TEST_F (LfoTarget, squareOnPitchSwingsAnOctaveEachWay)
{
    plainVoice (0, { { "mod1Target", (float) pitch }, { "mod1Shape", (float) square }, { "mod1Sync", 0.0f },
                     { "mod1Rate", 20.0f }, { "mod1Depth", 1.0f }, { "mod1Retrigger", 1.0f } });
    settle();
    hit (0, 1.0f, 24.0f);

    const double increment = raw (0, "mod1Rate") / sampleRate;
    double phase = 0.0, value = 0.0, step = 0.0, previousCycles = 0.0;
    int countdown = 0, highs = 0, lows = 0;
    for (int k = 0; k < 3600; ++k)
    {
        if (countdown > 0)
        {
            --countdown;
            value += step;
        }
        else
        {
            // A new goal is taken up only every 32 samples, so an edge can start late: at 48 kHz
            // the phase reaches 0.5 near sample 1200, but the fall begins at 1216, in steps of
            // −2/32.
            step = ((phase < 0.5 ? 1.0 : -1.0) - value) / 32.0;
            countdown = 31;
            value += step;
        }
        phase += increment;
        phase -= std::floor (phase);

        render (1, 1);
        const double cycles = radir->kitVoices().voice (0).cycles;
        // One sample's advance in cycles times the sample rate is the frequency. The unmodulated
        // voice runs at 192 Hz, so 384 Hz reads as +12.
        const double semitones = 12.0 * std::log2 ((cycles - previousCycles) * sampleRate / 192.0);
        previousCycles = cycles;
        ASSERT_NEAR (semitones, 12.0 * value, 1e-6) << "sample " << k;
        // Comparing for equality works because steps of 1/32 and 2/32 add up without rounding.
        highs += value == 1.0;
        lows += value == -1.0;
    }
    EXPECT_GT (highs, 1000);
    EXPECT_GT (lows, 1000);
}
