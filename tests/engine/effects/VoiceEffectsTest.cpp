/*
 * Checks the effects of the one-channel voice chain by feeding signals whose result can be worked
 * out by hand: ramps, impulses, held levels and silence. The with helper lays a few changes over
 * the base values, and Chain prepares an effect chain and configures it with a reset. Its run
 * method steps through process and leaves the state standing, so runs one after another form a
 * single unbroken signal. Later calls to configure without a reset ramp the mixes over 480
 * samples, and many of the checked indices come from that length. The last test leaves process for
 * the span calls and compares the two forms of those.
 */
#include "EffectValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace effectValues;

namespace
{
/** A prepared chain, configured at once with the given values. */
struct Chain
{
    std::unique_ptr<VoiceEffects> fx = std::make_unique<VoiceEffects>();

    // Prepares first, then configures with a reset, so the mixes are at full value from sample 0
    // and the formulas below need no ramp. The values are not kept here: a test that reconfigures
    // passes a full set again.
    explicit Chain (const VoiceEffects::Values& values, double bpm = 120.0)
    {
        fx->prepare (rate);
        fx->configure (values, bpm, true);
    }

    // The chain is not reset between calls, so delay lines, followers and sweeps go on from where
    // the last run stopped.
    std::vector<float> run (const std::vector<float>& input)
    {
        std::vector<float> output;
        output.reserve (input.size());
        for (float x : input)
            output.push_back (fx->process (x));
        return output;
    }

    // Feeds zeros, so whatever comes out was still held in the chain.
    std::vector<float> silence (int length) { return run (std::vector<float> ((size_t) length, 0.0f)); }
};

// The first of each pair is a row of the values table. Rows that are not named keep their base
// value, and if a row is named twice the later change wins.
VoiceEffects::Values with (std::initializer_list<std::pair<int, float>> changes)
{
    auto values = base();
    for (const auto& change : changes)
        values[(size_t) change.first] = change.second;
    return values;
}

// Sample n is slope times n, so a value read back from a delay tells which moment it was taken
// from. A length of 0 gives an empty signal.
std::vector<float> ramp (int length, float slope)
{
    std::vector<float> signal ((size_t) length);
    for (int n = 0; n < length; ++n)
        signal[(size_t) n] = slope * (float) n;
    return signal;
}
} // namespace

TEST (VoiceEffects, allMixesAtZeroPassTheInputHeldToFour)
{
    // The inputs lie inside, on and beyond the limit of 4, and the tiny last one must come through
    // unaltered rather than be rounded to zero.
    const std::vector<float> input { 0.3f, -2.0f, 5.0f, -7.5f, 4.0f, -4.0f, 1e-20f };
    const std::vector<float> expected { 0.3f, -2.0f, 4.0f, -4.0f, 4.0f, -4.0f, 1e-20f };

    // At rest the chain goes idle; with every other control moving it runs every stage.
    Chain resting (base());
    EXPECT_TRUE (resting.fx->isIdle());
    EXPECT_EQ (resting.run (input), expected);

    Chain moving (base());
    // Without the reset these controls are still on their way to new values, which keeps the chain
    // from going idle. Since the mixes stay at 0, the output must be the same as at rest.
    moving.fx->configure (with ({ { VoiceEffects::crushBits, 5.0f }, { VoiceEffects::reverbRoom, 0.9f },
                                  { VoiceEffects::compressorRatio, 9.0f }, { VoiceEffects::delayTime, 1.0f } }),
                          120.0, false);
    EXPECT_FALSE (moving.fx->isIdle());
    EXPECT_EQ (moving.run (input), expected);
}

TEST (VoiceEffects, syncedDelayFollowsDivisionAndTempoWithinItsRange)
{
    // Indexed by the rounded division: a quarter beat up to two beats, then a third of a beat for
    // the triplet. Divisions outside 0 to 5 are held to the ends, so 7 gives index 5 and -1 gives
    // index 0.
    const float beats[] = { 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 1.0f / 3.0f };
    struct Case { float sync, division, time; double bpm; int index; };
    const Case cases[] = {
        { 1.0f, 1.0f, 0.25f, 120.0, 1 },    // an eighth at 120 bpm: 0.25 s
        { 1.0f, 4.0f, 0.25f, 20.0, 4 },     // two beats at 20 bpm would be 6 s
        { 1.0f, 5.4f, 0.25f, 120.0, 5 },
        { 1.0f, 2.5f, 0.25f, 100.0, 2 },    // halves round to even
        { 1.0f, 7.0f, 0.25f, 90.0, 5 },
        { 1.0f, -1.0f, 0.25f, 300.0, 0 },
        { 1.0f, 0.0f, 0.25f, 2000.0, 0 },   // 7.5 ms would be below the shortest delay
        { 0.0f, 3.0f, 0.37f, 120.0, -1 },   // free time ignores tempo and division
    };

    for (const auto& c : cases)
    {
        float seconds = c.time;
        // An index of -1 marks free time. Otherwise the beat length is held to between 0.01 and 2
        // s: two beats at 20 bpm become 2 s, and a quarter beat at 2000 bpm becomes 0.01 s.
        if (c.index >= 0)
            seconds = juce::jlimit (0.01f, 2.0f, beats[c.index] * (float) (60.0 / c.bpm));
        const double delay = (double) seconds * rate;
        const auto whole = (size_t) delay;
        // A delay between two samples splits the impulse over both. A third of a beat at 90 bpm is
        // 10666.67 samples, so a third of the echo lands on 10666 and two thirds on 10667, each
        // times the mix of 0.8.
        const auto fraction = (float) (delay - (double) whole);

        Chain chain (with ({ { VoiceEffects::delayMix, 0.8f }, { VoiceEffects::delayFeedback, 0.0f },
                             { VoiceEffects::delaySync, c.sync }, { VoiceEffects::delayDivision, c.division },
                             { VoiceEffects::delayTime, c.time } }),
                     c.bpm);
        const auto output = chain.run (impulse ((int) whole + 3));

        EXPECT_NEAR (output[whole], 0.8f * (1.0f - fraction), 1e-6f) << c.division << " at " << c.bpm;
        EXPECT_NEAR (output[whole + 1], 0.8f * fraction, 1e-6f) << c.division << " at " << c.bpm;
        EXPECT_EQ (output[whole - 1], 0.0f);
    }
}

TEST (VoiceEffects, crushQuantisesToTheBitDepthAndHoldsAtItsRate)
{
    struct Case { float bits, mix, x; };
    const Case cases[] = { { 16.0f, 1.0f, 0.1f }, { 16.0f, 1.0f, -0.123456f }, { 4.0f, 1.0f, 0.3f },
                           { 4.0f, 1.0f, -0.0625f }, { 4.5f, 1.0f, 0.3f }, { 8.0f, 0.5f, 0.77f } };
    for (const auto& c : cases)
    {
        // At a crush rate of the sample rate every sample is quantised afresh.
        Chain chain (with ({ { VoiceEffects::crushMix, c.mix }, { VoiceEffects::crushBits, c.bits },
                             { VoiceEffects::crushRate, 48000.0f } }));
        // There are 2 to the power (bits - 1) steps per unit, and the bits need not be whole. At 4
        // bits that is 8 steps: 0.3 becomes 2.4, rounds to 2 and gives 0.25, while -0.0625 becomes
        // -0.5, rounds to -1 and gives -0.125.
        const float steps = std::exp2 (c.bits - 1.0f);
        const float held = std::round (c.x * steps) / steps;
        const auto output = chain.run ({ c.x, c.x });
        EXPECT_FLOAT_EQ (output[0], c.x + (held - c.x) * c.mix) << c.bits << " bits, " << c.x;
        EXPECT_FLOAT_EQ (output[1], output[0]);
    }
    EXPECT_EQ (std::round (-0.5f), -1.0f) << "halves round away from zero";

    // A quarter of the sample rate: the first sample takes a value, then every fourth one does.
    Chain slow (with ({ { VoiceEffects::crushMix, 1.0f }, { VoiceEffects::crushBits, 16.0f },
                        { VoiceEffects::crushRate, 12000.0f } }));
    const auto input = ramp (16, 0.01f);
    const auto output = slow.run (input);
    for (size_t n = 0; n < input.size(); ++n)
    {
        // Works out which input is being held: sample 0 up to n = 2, then samples 3, 7, 11 and 15.
        // For n = 6, 7 / 4 is 1 in whole numbers, so the value in force is that of sample 3.
        const size_t taken = n < 3 ? 0 : (n + 1) / 4 * 4 - 1;
        EXPECT_FLOAT_EQ (output[n], std::round (input[taken] * 32768.0f) / 32768.0f) << n;
    }
}

TEST (VoiceEffects, compressorSettlesAtItsRatioAndItsFollowerRunsWhileOff)
{
    const float threshold = std::pow (10.0f, -24.0f / 20.0f);
    const float settled = std::pow (1.0f / threshold, 1.0f / 4.0f - 1.0f);
    EXPECT_NEAR (settled, 0.1259f, 1e-4f);

    const auto on = with ({ { VoiceEffects::compressorMix, 1.0f }, { VoiceEffects::compressorThreshold, -24.0f },
                            { VoiceEffects::compressorRatio, 4.0f } });
    Chain steady (on);
    EXPECT_NEAR (steady.run (std::vector<float> (48000, 1.0f)).back(), settled, 1e-5f);

    // Below the threshold nothing changes.
    Chain quiet (on);
    // An input of 0.05 is under the threshold of 0.063, so the gain must be exactly 1 and not
    // merely close to it.
    EXPECT_EQ (quiet.run (std::vector<float> (4800, 0.05f)).back(), 0.05f);

    // Switched on after a second at full level, the gain is there as soon as the mix ramp lands.
    auto off = on;
    // Only the mix is taken to 0. The follower hears a full second at level 1 while the output is
    // still dry.
    off[VoiceEffects::compressorMix] = 0.0f;
    Chain late (off);
    late.run (std::vector<float> (48000, 1.0f));
    late.fx->configure (on, 120.0, false);
    const auto output = late.run (std::vector<float> (480, 1.0f));
    // Index 239 is the 240th of 480 ramp samples, so the mix is one half and the output about
    // 0.563. That value fits only if the follower had settled before the switch.
    EXPECT_NEAR (output[239], (settled - 1.0f) * 0.5f + 1.0f, 1e-5f);
    EXPECT_NEAR (output[479], settled, 1e-5f);
}

TEST (VoiceEffects, chorusDelaySwingsEightMillisecondsAroundTwelve)
{
    struct Case { float depth, rateHz; };
    for (const auto& c : { Case { 0.0f, 0.7f }, Case { 1.0f, 3.0f }, Case { 0.4f, 0.05f } })
    {
        Chain chain (with ({ { VoiceEffects::chorusMix, 1.0f }, { VoiceEffects::chorusDepth, c.depth },
                             { VoiceEffects::chorusRate, c.rateHz } }));

        // Linear interpolation reproduces a ramp exactly, so the output gives the delay away:
        // out = x + (tap - x) / 2 with tap = slope · (n - delay).
        constexpr float slope = 1e-3f;
        const auto input = ramp (3000, slope);
        const auto output = chain.run (input);
        // At full depth the delay reaches 20 ms, 960 samples. Starting at 1000 keeps every tap
        // inside the ramp and clear of the empty line before it.
        for (size_t n = 1000; n < input.size(); n += 37)
        {
            const double phase = (double) (n + 1) * c.rateHz / rate;
            const double expected = (std::sin (2.0 * M_PI * phase) * c.depth * 0.008 + 0.012) * rate;
            // Solves the mix formula for the tap. Dividing it by the slope gives the time it was
            // written, and n less that time is the delay.
            const double tap = 2.0 * output[n] - input[n];
            EXPECT_NEAR ((double) n - tap / slope, expected, 0.02) << "depth " << c.depth << " at " << n;
        }
    }
}

TEST (VoiceEffects, phaserSweepsFourAllPassesAroundSevenHundredHertz)
{
    struct Case { float depth, rateHz; };
    for (const auto& c : { Case { 0.0f, 0.4f }, Case { 1.0f, 5.0f }, Case { 0.5f, 1.3f } })
    {
        Chain chain (with ({ { VoiceEffects::phaserMix, 1.0f }, { VoiceEffects::phaserDepth, c.depth },
                             { VoiceEffects::phaserRate, c.rateHz } }));
        const auto input = impulse (4000);
        const auto output = chain.run (input);

        double states[4] {};
        for (size_t n = 0; n < input.size(); ++n)
        {
            const double phase = std::fmod ((double) (n + 1) * c.rateHz / rate, 1.0);
            // The sweep goes up to 2.5 octaves either way, so at full depth the cutoff runs from
            // about 124 to 3960 Hz. The cap at 0.4 of the sample rate lies far above that.
            const double cutoff = std::min (0.4 * rate, 700.0 * std::exp2 (std::sin (2.0 * M_PI * phase) * 2.5 * c.depth));
            const double t = std::tan (M_PI * cutoff / rate);
            const double a = (1.0 - t) / (1.0 + t);
            double y = input[n];
            // Each all-pass feeds the next and keeps its state for the next sample. The input is
            // saved first because y is overwritten, and the new state needs both the old input and
            // the new output.
            for (auto& s : states)
            {
                const double in = y;
                y = s - a * in;
                s = in + a * y;
            }
            ASSERT_NEAR (output[n], input[n] + (y - input[n]) * 0.5, 1e-5) << "depth " << c.depth << " at " << n;
        }
    }
}

TEST (VoiceEffects, delayFeedbackBuildUpIsHeldToFour)
{
    // A 10 ms loop goes round 100 times in the second that is played. A held 1 would build up
    // towards 1 / (1 - 0.85), about 6.67, and 0.8 of that is already beyond 4, so the peak must
    // sit exactly on the limit.
    Chain chain (with ({ { VoiceEffects::delayMix, 0.8f }, { VoiceEffects::delayFeedback, 0.85f },
                         { VoiceEffects::delaySync, 0.0f }, { VoiceEffects::delayTime, 0.01f } }));
    const auto output = chain.run (std::vector<float> (48000, 1.0f));
    EXPECT_EQ (*std::max_element (output.begin(), output.end()), 4.0f);
}

TEST (VoiceEffects, aStageSwitchedOffAndOnAgainNeverBringsBackWhatItHeld)
{
    struct Case { const char* name; int mixRow; float mix; };
    const Case cases[] = { { "delay", VoiceEffects::delayMix, 0.8f },
                           { "chorus", VoiceEffects::chorusMix, 1.0f },
                           { "reverb", VoiceEffects::reverbMix, 0.8f } };
    for (const auto& c : cases)
    {
        auto on = with ({ { c.mixRow, c.mix }, { VoiceEffects::delayFeedback, 0.85f } });
        auto off = on;
        off[(size_t) c.mixRow] = 0.0f;

        Chain chain (on);
        chain.run (impulse (200));
        chain.fx->configure (off, 120.0, false);
        chain.silence (1000);
        // The 1000 silent samples outlast the mix ramp, so this second call finds the mix landed
        // at 0 and the chain must now be idle.
        chain.fx->configure (off, 120.0, false);
        EXPECT_TRUE (chain.fx->isIdle()) << c.name;
        chain.fx->configure (on, 120.0, false);

        // With the mix up again, anything left in the stage would sound in this second of silence.
        // Exact zeros at both extremes mean that nothing was kept.
        const auto after = chain.silence (48000);
        EXPECT_EQ (*std::max_element (after.begin(), after.end()), 0.0f) << c.name;
        EXPECT_EQ (*std::min_element (after.begin(), after.end()), 0.0f) << c.name;
    }

    // The engine reset empties the chain the same way.
    Chain cleared (with ({ { VoiceEffects::delayMix, 0.8f }, { VoiceEffects::reverbMix, 0.8f } }));
    cleared.run (impulse (100));
    // The mixes are not taken down first, so it is the clearing alone that has to remove the echo
    // and the tail.
    cleared.fx->clear();
    const auto after = cleared.silence (24000);
    EXPECT_EQ (*std::max_element (after.begin(), after.end()), 0.0f);
}

TEST (VoiceEffects, reverbMixRampingToZeroCutsTheTailWhereItLands)
{
    const auto on = with ({ { VoiceEffects::reverbMix, 0.8f } });
    auto off = on;
    off[VoiceEffects::reverbMix] = 0.0f;

    Chain chain (on);
    chain.run (impulse (6000));
    chain.fx->configure (off, 120.0, false);
    const auto fading = chain.silence (600);
    EXPECT_TRUE (std::any_of (fading.begin(), fading.begin() + 479, [] (float y) { return y != 0.0f; }));
    // The ramp lands on its 480th sample, index 479. From there the output must be exactly 0,
    // while the check above makes sure that a tail was sounding before it.
    for (size_t n = 479; n < fading.size(); ++n)
        EXPECT_EQ (fading[n], 0.0f) << n;
}

TEST (VoiceEffects, phaserSpansOfBothChannelsGiveWhatEachChannelsOwnSpanGives)
{
    // Where both channels' sweeps stand alike, the pair works the sweep out once: each channel
    // must still get the very bits that its own span gives, past the sines' resync, and a pair
    // whose sweeps differ must keep them apart.
    const auto values = with ({ { VoiceEffects::phaserMix, 0.7f }, { VoiceEffects::phaserDepth, 0.8f },
                                { VoiceEffects::phaserRate, 2.3f } });
    auto otherRate = values;
    otherRate[VoiceEffects::phaserRate] = 2.4f;
    auto otherMix = values;
    otherMix[VoiceEffects::phaserMix] = 0.3f;

    struct Case
    {
        const char* what;
        int leftAloneFirst;
        // Refers to one of the value sets declared above, which must outlive the table of cases.
        const VoiceEffects::Values& right;
    };
    const Case cases[] { { "alike", 0, values },
                         { "the right's own mix", 0, otherMix },
                         { "the left ran alone first", 333, values },
                         { "the right's own rate", 0, otherRate } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Chain pairLeft (values), pairRight (c.right), ownLeft (values), ownRight (c.right);
        // Both left chains take the same head start, so their sweeps agree with each other but
        // stand 333 samples ahead of the right ones in the third case. A length of 0 leaves them
        // untouched.
        pairLeft.run (ramp (c.leftAloneFirst, 0.001f));
        ownLeft.run (ramp (c.leftAloneFirst, 0.001f));

        int done = 0;
        // The spans differ widely in length and the chains are never reset between them, so each
        // one starts from the state and sweep position that the last one left.
        for (int n : { 1, 7, 256, 300, 1000, 511, 4096, 2, 3000 })
        {
            std::vector<float> left ((size_t) n), right ((size_t) n);
            for (int i = 0; i < n; ++i)
            {
                left[(size_t) i] = std::sin (0.01f * (float) (done + i));
                right[(size_t) i] = std::cos (0.013f * (float) (done + i));
            }
            // The span calls work in place, so the inputs for the separate chains are copied
            // before the pair overwrites them.
            auto ownLeftSamples = left, ownRightSamples = right;
            VoiceEffects::phaserSpans (*pairLeft.fx, left.data(), values, *pairRight.fx, right.data(), c.right, n);
            ownLeft.fx->processStageSpan (ownLeftSamples.data(), n, VoiceEffects::phaserStage, values);
            ownRight.fx->processStageSpan (ownRightSamples.data(), n, VoiceEffects::phaserStage, c.right);
            ASSERT_EQ (left, ownLeftSamples) << "span of " << n << " after " << done;
            ASSERT_EQ (right, ownRightSamples) << "span of " << n << " after " << done;
            done += n;
        }
    }
}
