/*
 * Checks the two LFOs of a voice against a model written out here: heldFrom repeats the random
 * draws and shapeAt gives the value of a shape at a phase. The first tests drive a VoiceModulation
 * directly, where prepare has to come first, then configure, then one advance for each sample. The
 * later ones go through the processor with VoiceFixture and read the LFO state from its voices. In
 * both, an LFO moves in 32-sample segments, each gliding from the value reached so far to the
 * shape's value at the phase where the segment starts.
 */
#include "support/VoiceFixture.h"

#include <cmath>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
// The first LFO draws from this seed and the second from this seed plus 127, so the two sequences
// differ.
constexpr uint32_t firstSeed = 0x5A756E74;

// The numbers serve both as the target setting and as the index into the sums, so their order has
// to agree with VoiceModulation.
enum Target { off = 0, pitch, cutoff, frame, level, pan, drive };
enum Shape { sine = 0, triangle, saw, square, sampleAndHold };

// The tests fill this by position, so a field moved or inserted in the middle would shift their
// values without an error. The default target is off, which leaves an unmentioned second LFO idle.
struct LfoSettings
{
    int target = off, shape = sine;
    float rate = 1.0f, depth = 0.0f;
    bool sync = false;
    int division = 3;
    bool retrigger = true;
};

VoiceModulation::Values valuesOf (const LfoSettings& first, const LfoSettings& second = {})
{
    VoiceModulation::Values values {};
    const LfoSettings* settings[] = { &first, &second };
    for (size_t n = 0; n < 2; ++n)
    {
        const auto& s = *settings[n];
        // Every setting travels as a float in this order, with the switches as 0 or 1.
        values[n] = { (float) s.target, (float) s.shape, s.rate, s.depth, s.sync ? 1.0f : 0.0f,
                      (float) s.division, s.retrigger ? 1.0f : 0.0f };
    }
    return values;
}

/** The held values a generator gives, one draw after another. */
std::vector<double> heldFrom (uint32_t seed, int count)
{
    std::vector<double> result;
    for (int k = 0; k < count; ++k)
    {
        // A 32-bit xorshift step: a state other than 0 does not become 0, and the first result
        // already comes from a stepped seed, not from the seed itself.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // Maps the states 1 to 4294967295 onto just above -1 up to exactly 1.
        result.push_back (seed / 2147483647.5 - 1.0);
    }
    return result;
}

// The triangle starts at its lowest point: phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1. The
// held value matters to sampleAndHold alone.
double shapeAt (int shape, double p, double held)
{
    switch (shape)
    {
        case triangle:      return 1.0 - 4.0 * std::abs (p - 0.5);
        case saw:           return 2.0 * p - 1.0;
        case square:        return p < 0.5 ? 1.0 : -1.0;
        case sampleAndHold: return held;
        default:            return std::sin (twoPi * p);
    }
}

VoiceModulation::Sums advance (VoiceModulation& modulation)
{
    // Starting from zeroed sums makes the result that of a single sample.
    VoiceModulation::Sums sums {};
    modulation.advance (sums);
    return sums;
}
} // namespace

// At 2560 Hz and a rate of 10 Hz each 32-sample segment covers an eighth of a cycle, so the
// segments start on the phases 0, 1/8, 2/8, ... exactly.
TEST (LfoModulation, outputGlidesInSegmentsOf32SamplesToEachShapeValue)
{
    struct Case { int shape; float depth; };
    const auto held = heldFrom (firstSeed, 4);

    for (const auto& c : { Case { sine, 1.0f }, Case { triangle, 1.0f }, Case { saw, 0.5f }, Case { square, -1.0f },
                           Case { sampleAndHold, 1.0f } })
    {
        VoiceModulation modulation;
        modulation.prepare (2560.0);
        // The last argument is true here, and the full depth is expected from the first sample on;
        // with false a new depth ramps.
        modulation.configure (valuesOf ({ pitch, c.shape, 10.0f, c.depth }), 120.0, true);
        ASSERT_TRUE (modulation.active);

        double from = 0.0;
        for (int segment = 0; segment < 24; ++segment)
        {
            const double phase = (segment % 8) / 8.0;
            // Eight segments make a cycle, so the 24 segments use three held values. For the
            // triangle, segment 0 glides from 0 to -1 and segment 1, at phase 1/8, from -1 to
            // -0.5; its first sample is -1 + 0.5 / 32 = -0.984375.
            const double to = shapeAt (c.shape, phase, held[(size_t) segment / 8]);
            for (int i = 0; i < 32; ++i)
            {
                const auto sums = advance (modulation);
                const double expected = c.depth * (from + (to - from) * (i + 1) / 32.0);
                ASSERT_NEAR (sums[pitch], expected, 1e-12) << "shape " << c.shape << ", segment " << segment << ", sample " << i;
                for (int t : { off, cutoff, frame, level, pan, drive })
                    ASSERT_EQ (sums[(size_t) t], 0.0);
            }
            from = to;
        }
    }
}

TEST (LfoModulation, syncedAndFreeRates)
{
    struct Case { bool sync; float rate; double bpm; int division; double hertz; };
    // A synced division d lasts 2^(d - 3) beats: division 5 is 4 beats, so 240 BPM, or 4 beats a
    // second, gives 1 Hz. Free rates are held between 0.01 and 100 Hz, as the last two rows show.
    // The cast of 0.05f is needed because its distance from 0.05 exceeds the tolerance.
    const Case cases[] = {
        { true, 1.0f, 120.0, 3, 2.0 },
        { true, 1.0f, 400.0, 0, 400.0 / 7.5 },
        { true, 1.0f, 20.0, 7, 20.0 / 960.0 },
        { true, 1.0f, 240.0, 5, 1.0 },
        { true, 1.0f, 60.0, 2, 2.0 },
        { true, 1.0f, 90.0, 6, 90.0 / 480.0 },
        { true, 1.0f, 150.0, 1, 10.0 },
        { true, 1.0f, 150.0, 4, 1.25 },
        { false, 0.05f, 120.0, 3, (double) 0.05f },
        { false, 20.0f, 120.0, 3, 20.0 },
        { false, 0.001f, 120.0, 3, 0.01 },
        { false, 500.0f, 120.0, 3, 100.0 },
    };

    for (const auto& c : cases)
    {
        VoiceModulation modulation;
        modulation.prepare (48000.0);
        modulation.configure (valuesOf ({ level, sine, c.rate, 1.0f, c.sync, c.division }), c.bpm, true);
        EXPECT_NEAR (modulation.lfos[0].increment * 48000.0, c.hertz, 1e-9 * c.hertz)
            << "sync " << c.sync << " rate " << c.rate << " bpm " << c.bpm << " division " << c.division;

        for (int k = 0; k < 48000; ++k)
            advance (modulation);
        // After one second the phase should be the fractional part of the rate.
        const double cycles = 48000.0 * c.hertz / 48000.0;
        const double apart = std::abs (modulation.lfos[0].phase - (cycles - std::floor (cycles)));
        // The phase is a circle, so a phase just below 1 counts as close to 0. A whole rate such
        // as 2 Hz can land on either side through rounding.
        EXPECT_LT (std::fmin (apart, 1.0 - apart), 1e-6) << "rate " << c.hertz;

        // A new rate does not move the phase.
        const double phase = modulation.lfos[0].phase;
        // Flipping sync as well makes the rate come from the other source.
        modulation.configure (valuesOf ({ level, sine, 3.0f, 1.0f, ! c.sync, 1 }), c.bpm, false);
        EXPECT_EQ (modulation.lfos[0].phase, phase);
    }
}

// The generator draws at every phase wrap whatever the shape, and every prepare starts it again.
TEST (LfoModulation, sampleAndHoldStartsFromTheSameStatesAfterEveryPrepare)
{
    VoiceModulation modulation;
    for (int round = 0; round < 2; ++round)
    {
        modulation.prepare (1024.0);
        // The first draw is made by prepare itself, so it is in place before any advance.
        const auto first = heldFrom (firstSeed, 6), second = heldFrom (firstSeed + 127, 6);
        EXPECT_EQ (modulation.lfos[0].held, first[0]);
        EXPECT_EQ (modulation.lfos[1].held, second[0]);

        // 32 Hz and 64 Hz at 1024 Hz: wraps every 32 and 16 samples.
        modulation.configure (valuesOf ({ level, sampleAndHold, 32.0f, 1.0f }, { pan, sine, 64.0f, 1.0f }), 120.0, true);
        // Sample 31 still shows the first draw of LFO 0 and sample 32 the second. LFO 1 has
        // reached its fifth draw by sample 64, although its sine does not use it.
        for (int k = 1; k <= 64; ++k)
        {
            advance (modulation);
            ASSERT_EQ (modulation.lfos[0].held, first[(size_t) (k / 32)]) << "round " << round << ", sample " << k;
            ASSERT_EQ (modulation.lfos[1].held, second[(size_t) (k / 16)]) << "round " << round << ", sample " << k;
        }
    }
}

TEST (LfoModulation, targetChangeRestartsTheOutputFromZero)
{
    VoiceModulation modulation;
    modulation.prepare (2560.0);
    modulation.configure (valuesOf ({ pitch, square, 10.0f, 1.0f }), 120.0, true);
    // The glide to 1 takes 32 samples; the other 8 lie in a segment that goes from 1 to 1.
    for (int k = 0; k < 40; ++k)
        advance (modulation);
    ASSERT_EQ (modulation.lfos[0].value, 1.0);

    // Phase 40/256 < 0.5: the square's value is +1 again, reached from 0 in 32 steps.
    modulation.configure (valuesOf ({ level, square, 10.0f, 1.0f }), 120.0, false);
    for (int i = 0; i < 32; ++i)
    {
        const auto sums = advance (modulation);
        ASSERT_EQ (sums[pitch], 0.0);
        ASSERT_NEAR (sums[level], (i + 1) / 32.0, 1e-12) << "sample " << i;
    }

    // A shape change waits for the next segment.
    for (int i = 0; i < 24; ++i)
        advance (modulation);
    // The current segment began at phase 72/256 and has 8 samples left, which still lead to the
    // square's value.
    modulation.configure (valuesOf ({ level, saw, 10.0f, 1.0f }), 120.0, false);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ (advance (modulation)[level], 1.0) << "sample " << i;
    // The next segment starts here, where the saw is -0.1875, so the first step goes from 1 to
    // about 0.9629.
    const double p = 104.0 / 256.0;
    ASSERT_NEAR (advance (modulation)[level], 1.0 + ((2.0 * p - 1.0) - 1.0) / 32.0, 1e-12);
}

TEST (LfoModulation, anLfoSetToOffNeitherMovesNorAdds)
{
    VoiceModulation modulation;
    modulation.prepare (2560.0);
    // The second LFO keeps the modulation active, so advance does run and the first one's
    // stillness is due to its target.
    modulation.configure (valuesOf ({ off, square, 10.0f, 1.0f }, { drive, sine, 10.0f, 1.0f }), 120.0, true);
    ASSERT_TRUE (modulation.active);
    for (int k = 0; k < 100; ++k)
    {
        const auto sums = advance (modulation);
        for (int t : { off, pitch, cutoff, frame, level, pan })
            ASSERT_EQ (sums[(size_t) t], 0.0);
    }
    EXPECT_EQ (modulation.lfos[0].phase, 0.0);
    EXPECT_EQ (modulation.lfos[0].value, 0.0);
    EXPECT_NEAR (modulation.lfos[1].phase, 100.0 / 256.0, 1e-12);
}

// Two LFOs on one target add up.
TEST (LfoModulation, twoLfosOnOneTargetAdd)
{
    VoiceModulation modulation;
    modulation.prepare (2560.0);
    modulation.configure (valuesOf ({ pan, square, 10.0f, 0.25f }, { pan, square, 10.0f, 0.5f }), 120.0, true);
    VoiceModulation::Sums sums {};
    // One whole segment brings both squares to 1, leaving the sum of the depths.
    for (int k = 0; k < 32; ++k)
        sums = advance (modulation);
    EXPECT_NEAR (sums[pan], 0.75, 1e-12);
}

// The modulation is active while a target is set and its depth is not 0 or still ramping; the
// depth ramps over 10 ms.
TEST (LfoModulation, activeWhileADepthIsSetOrRamping)
{
    VoiceModulation modulation;
    modulation.prepare (48000.0);
    // Neither LFO counts: one has a target without depth, the other a depth without target.
    modulation.configure (valuesOf ({ pitch, square, 1.0f, 0.0f }, { off, square, 1.0f, 1.0f }), 120.0, true);
    EXPECT_FALSE (modulation.active);
    modulation.configure (valuesOf ({ off, square, 1.0f, 1.0f }, { level, square, 1.0f, 0.0f }), 120.0, true);
    EXPECT_FALSE (modulation.active);

    modulation.configure (valuesOf ({ pitch, square, 1.0f, 0.5f }), 120.0, true);
    EXPECT_TRUE (modulation.active);
    // Lets the square reach 1, where it stays for the rest of this test, so the sum below is the
    // depth alone.
    for (int k = 0; k < 32; ++k)
        advance (modulation);

    modulation.configure (valuesOf ({ pitch, square, 1.0f, 0.0f }), 120.0, false);
    EXPECT_TRUE (modulation.active);
    // 10 ms at 48000 Hz are 480 samples, and the last of them reaches 0.
    for (int k = 0; k < 480; ++k)
    {
        const auto sums = advance (modulation);
        ASSERT_NEAR (sums[pitch], 0.5 * (1.0 - (k + 1) / 480.0), 1e-12) << "sample " << k;
    }
    // The same settings again, now that the ramp has ended, leave nothing to keep the modulation
    // active.
    modulation.configure (valuesOf ({ pitch, square, 1.0f, 0.0f }), 120.0, false);
    EXPECT_FALSE (modulation.active);
}

// LFOs inside the processor: restarts at hits, seeds shared by all voices, frozen when inactive.
using LfoInVoice = VoiceFixture;

TEST_F (LfoInVoice, retriggerRestartsThePhaseAndGlidesFromThePreviousValue)
{
    for (bool retrigger : { true, false })
    {
        setVoice (0, { { "mod1Target", (float) pitch }, { "mod1Shape", (float) sine }, { "mod1Sync", 0.0f },
                       { "mod1Rate", 5.0f }, { "mod1Depth", 0.5f }, { "mod1Retrigger", retrigger ? 1.0f : 0.0f } });
        settle();
        // This is a reference to the live state, so the value and the phase have to be copied
        // before the hit changes them.
        const auto& lfo = radir->kitVoices().modulation (0).lfos[0];
        const double increment = (double) raw (0, "mod1Rate") / sampleRate;

        render (1000);
        const double before = lfo.value, phase = lfo.phase;
        ASSERT_GT (std::abs (before), 0.1);

        hit (0);
        EXPECT_EQ (lfo.phase, retrigger ? 0.0 : phase);
        if (! retrigger)
            continue;

        for (int k = 0; k < 40; ++k)
        {
            render (1, 1);
            // Phase 0 of the sine is 0, so the first segment fades the old value out. The second
            // heads for the sine at the phase 32 samples later: k = 32 gives 1/32 of it.
            const double expected = k < 32 ? before * (1.0 - (k + 1) / 32.0)
                                           : (std::sin (twoPi * 32.0 * increment)) * (k - 31) / 32.0;
            ASSERT_NEAR (lfo.value, expected, 1e-12) << "sample " << k;
        }
        EXPECT_NEAR (lfo.phase, 40.0 * increment, 1e-12);
    }
}

TEST_F (LfoInVoice, sampleAndHoldDrawsAtEveryRetriggeredHit)
{
    // At 0.05 Hz a cycle lasts 20 s, far longer than this test renders, so a new held value can
    // only come from a hit.
    setVoice (2, { { "mod2Target", (float) level }, { "mod2Shape", (float) sampleAndHold }, { "mod2Sync", 0.0f },
                   { "mod2Rate", 0.05f }, { "mod2Depth", 1.0f }, { "mod2Retrigger", 1.0f } });
    settle();
    const auto held = heldFrom (firstSeed + 127, 4);
    const auto& lfo = radir->kitVoices().modulation (2).lfos[1];
    EXPECT_EQ (lfo.held, held[0]);
    for (int h = 1; h <= 3; ++h)
    {
        // The second hit passes 0 where the others pass 1, and it has to draw all the same.
        hit (2, h == 2 ? 0.0f : 1.0f);
        render (100);
        EXPECT_EQ (lfo.held, held[(size_t) h]) << "hit " << h;
    }
}

TEST_F (LfoInVoice, everyVoiceDrawsTheSameHeldValuesAfterAPrepare)
{
    // Targets run through 1 to 6, so no LFO is off. The rates differ from voice to voice, which
    // makes the voices draw at different times.
    for (int v = 0; v < numVoices; ++v)
        setVoice (v, { { "mod1Target", (float) (1 + v % 6) }, { "mod1Shape", (float) sampleAndHold }, { "mod1Sync", 0.0f },
                       { "mod1Rate", 5.0f + v }, { "mod1Depth", 0.1f },
                       { "mod2Target", (float) (1 + (v + 3) % 6) }, { "mod2Shape", (float) sampleAndHold }, { "mod2Sync", 0.0f },
                       { "mod2Rate", 20.0f - v }, { "mod2Depth", -0.1f } });
    settle();
    // Moves the generators away from their start, so that equal sequences afterwards show that the
    // prepare restarted them.
    render (10000);

    // After a prepare, whatever ran before, each voice's LFO walks the same sequence.
    settle();
    const auto first = heldFrom (firstSeed, 30), second = heldFrom (firstSeed + 127, 30);
    std::vector<std::vector<double>> seen[2];
    for (auto& perLfo : seen)
        perLfo.resize (numVoices);

    for (int block = 0; block < 750; ++block)
    {
        render (64, 64);
        for (int v = 0; v < numVoices; ++v)
            for (int n = 0; n < 2; ++n)
            {
                auto& values = seen[n][(size_t) v];
                const double held = radir->kitVoices().modulation (v).lfos[n].held;
                // Only changes are recorded, which leaves the order of the draws and drops their
                // timing.
                if (values.empty() || values.back() != held)
                    values.push_back (held);
            }
    }

    for (int v = 0; v < numVoices; ++v)
        for (int n = 0; n < 2; ++n)
        {
            const auto& values = seen[n][(size_t) v];
            const auto& expected = n == 0 ? first : second;
            // An LFO that stood still would give a single value and match trivially.
            ASSERT_GE (values.size(), 5u);
            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_EQ (values[i], expected[i]) << "voice " << v << " LFO " << n + 1 << " draw " << i;
        }
}

TEST_F (LfoInVoice, zeroDepthsLeaveTheVoiceUntouchedAndTheLfosFrozen)
{
    plainVoice (0);
    // The output without any modulation, to be matched exactly rather than within a tolerance.
    const auto reference = hitFresh (2000, 0);

    setVoice (0, { { "mod1Target", (float) pitch }, { "mod1Shape", (float) square }, { "mod1Depth", 0.0f },
                   { "mod2Target", (float) level }, { "mod2Shape", (float) saw }, { "mod2Depth", 0.0f } });
    const auto out = hitFresh (2000, 0);
    EXPECT_FALSE (radir->kitVoices().modulation (0).active);
    EXPECT_EQ (out.left, reference.left);
    // An LFO that ran through the 2000 samples would have left phase 0.
    EXPECT_EQ (radir->kitVoices().modulation (0).lfos[0].phase, 0.0);
    EXPECT_EQ (radir->kitVoices().modulation (0).lfos[1].phase, 0.0);
}
