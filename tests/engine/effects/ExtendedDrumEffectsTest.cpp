/*
 * Runs a voice's left and right chains together with its extended, styled effects and checks the
 * output against values worked out by hand, against level and step limits, or against a second
 * copy that runs another way. Stereo prepares and configures its chain on construction; a test
 * then feeds it impulses, noise, a sine or silence, and may configure it again, which ramps and
 * crossfades unless a reset is asked for. Lines, tails and fades carry over from one call to the
 * next, so successive runs on one object are one continuous signal.
 */
#include "EffectValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace effectValues;

namespace
{
/** A voice's two chains and its extended chain, prepared and configured at once, run in stereo. */
struct Stereo
{
    std::unique_ptr<VoiceEffects> left = std::make_unique<VoiceEffects>(), right = std::make_unique<VoiceEffects>();
    std::unique_ptr<ExtendedDrumEffects> extended = std::make_unique<ExtendedDrumEffects>();
    // Must stay below the three pointers: members are initialised in the order of their
    // declaration, and this one dereferences them.
    VoiceEffectChain chain { *left, *right, *extended };

    Stereo (const VoiceEffects::Values& base, const ExtendedDrumEffects::Values& values)
    {
        // Prepare comes first, then a configure with reset, so the given values hold from the
        // first sample with no ramp from the defaults.
        chain.prepare (rate);
        configure (base, values, true);
    }

    void configure (const VoiceEffects::Values& base, const ExtendedDrumEffects::Values& values, bool reset = false)
    {
        chain.configure (base, values, 120.0, reset);
    }

    std::pair<float, float> process (float l, float r)
    {
        chain.processStereo (l, r);
        return { l, r };
    }

    /** Runs both channels; a missing right input is silence. */
    std::pair<std::vector<float>, std::vector<float>> run (const std::vector<float>& l, std::vector<float> r = {})
    {
        // The right input is a copy, padded with zeros or cut to the length of the left one, so
        // both channels can be indexed by the same n.
        r.resize (l.size(), 0.0f);
        std::vector<float> outLeft, outRight;
        for (size_t n = 0; n < l.size(); ++n)
        {
            const auto out = process (l[n], r[n]);
            outLeft.push_back (out.first);
            outRight.push_back (out.second);
        }
        return { outLeft, outRight };
    }

    // Feeds zeros through both sides, so what comes out is the tail of whatever was played before.
    std::pair<std::vector<float>, std::vector<float>> silence (int length)
    {
        return run (std::vector<float> ((size_t) length, 0.0f));
    }
};

// The factor a in y += (x - y) * a for a one-pole low-pass, with the cutoff held to 0.4 of the
// rate (19,200 Hz here). 18,000 Hz gives about 0.905 and 20 Hz about 0.0026.
float onePole (double cutoff)
{
    return (float) (1.0 - std::exp (-2.0 * M_PI * std::min (0.4 * rate, cutoff) / rate));
}

// The window may run past the end of the signal; the part beyond it is ignored, and a window
// wholly beyond it gives 0.
float peak (const std::vector<float>& signal, double fromSeconds, double toSeconds)
{
    float largest = 0.0f;
    for (auto n = (size_t) (fromSeconds * rate); n < (size_t) (toSeconds * rate) && n < signal.size(); ++n)
        largest = std::max (largest, std::abs (signal[n]));
    return largest;
}

// Unlike peak, this doesn't check the signal's length: the signal must last to toSeconds, and the
// window must hold at least one sample or the division is by zero.
double rms (const std::vector<float>& signal, double fromSeconds, double toSeconds)
{
    double sum = 0.0;
    const auto from = (size_t) (fromSeconds * rate), to = (size_t) (toSeconds * rate);
    for (auto n = from; n < to; ++n)
        sum += (double) signal[n] * signal[n];
    return std::sqrt (sum / (double) (to - from));
}

// Noise between -0.5 and 0.5 for the first length samples, then silence up to total, which must
// not be the shorter. The fixed seed gives the same burst every time.
std::vector<float> noiseBurst (int length, int total)
{
    std::vector<float> signal ((size_t) total, 0.0f);
    juce::Random random (7);
    for (int n = 0; n < length; ++n)
        signal[(size_t) n] = random.nextFloat() - 0.5f;
    return signal;
}
} // namespace

TEST (ExtendedDrumEffects, withEveryStyleAtZeroEachChannelRunsItsOwnChain)
{
    Stereo resting (base(), extended());
    EXPECT_FALSE (resting.extended->isActive());
    EXPECT_EQ (resting.process (0.25f, -0.5f), std::make_pair (0.25f, -0.5f));
    // Even with nothing switched on, the output is held between -4 and 4: 6 comes out as 4 and -9
    // as -4.
    EXPECT_EQ (resting.process (6.0f, -9.0f), std::make_pair (4.0f, -4.0f));

    // A classic echo stays on the channel it came from.
    auto echo = base();
    echo[VoiceEffects::delayMix] = 0.5f;
    Stereo classic (echo, extended());
    const auto [left, right] = classic.run (impulse (13000));
    // The default synced eighth at 120 bpm is 12,000 samples, so the impulse returns there at the
    // mix of 0.5.
    EXPECT_NEAR (left[12000], 0.5f, 1e-6f);
    EXPECT_EQ (peak (right, 0.0, 1.0), 0.0f);
}

TEST (ExtendedDrumEffects, chorusVoicesSpreadAboveTheCentre)
{
    struct Case { int style, voices; float centre; };
    for (const auto& c : { Case { 1, 4, 0.007f }, Case { 2, 8, 0.007f }, Case { 2, 8, 0.02f } })
    {
        auto fx = base();
        fx[VoiceEffects::chorusMix] = 1.0f;
        fx[VoiceEffects::chorusDepth] = 0.0f;
        auto values = extended();
        values[ExtendedDrumEffects::chorusStyle] = (float) c.style;
        values[ExtendedDrumEffects::chorusCentre] = c.centre;
        values[ExtendedDrumEffects::chorusFeedback] = 0.0f;
        values[ExtendedDrumEffects::chorusTone] = 18000.0f;
        values[ExtendedDrumEffects::chorusWidth] = 1.0f;

        // Unmodulated, voice u reads 0.83 · u ms above the centre of 7 ms plus "fxChorusCentre";
        // their average passes the tone low-pass. The right input is silent, so at width 1 the
        // left output after the impulse is that filtered sum and the right stays silent.
        std::vector<double> sum (2000, 0.0); // the longest voice reads 1,575 samples back at 48 kHz
        for (int u = 0; u < c.voices; ++u)
        {
            // With a centre of 0.007, voice 1 reads at 14.83 ms, or 711.84 samples. Linear
            // interpolation splits it: sample 711 gets 0.16 of the voice's share and 712 gets
            // 0.84, and dividing by the number of voices makes the sum an average.
            const double delay = (0.83 * u + (double) c.centre * 1000.0 + 7.0) * rate / 1000.0;
            const auto whole = (size_t) delay;
            sum[whole] += (1.0 - (delay - (double) whole)) / c.voices;
            sum[whole + 1] += (delay - (double) whole) / c.voices;
        }

        Stereo stereo (fx, values);
        const auto [left, right] = stereo.run (impulse ((int) sum.size()));
        const float tone = onePole (18000.0);
        double filtered = 0.0;
        // Starting at 1 leaves the dry impulse out of the comparison and loses nothing of the sum,
        // whose earliest tap is 672 samples in.
        for (size_t n = 1; n < sum.size(); ++n)
        {
            filtered += (sum[n] - filtered) * tone;
            ASSERT_NEAR (left[n], filtered, 1e-6) << "style " << c.style << " at " << n;
            ASSERT_NEAR (right[n], 0.0f, 1e-7f);
        }
    }
}

TEST (ExtendedDrumEffects, echoTimesOnEachChannel)
{
    // Style 1 runs the right echo at three quarters of the left time, so 0.4 s on the left is 0.3
    // s on the right (19,200 and 14,400 samples); style 2 uses one time for both.
    struct Case { int style; float seconds, rightScale; };
    for (const auto& c : { Case { 1, 0.4f, 0.75f }, Case { 1, 1.0f, 0.75f }, Case { 2, 0.4f, 1.0f } })
    {
        auto fx = base();
        fx[VoiceEffects::delayMix] = 0.8f;
        fx[VoiceEffects::delaySync] = 0.0f;
        fx[VoiceEffects::delayTime] = c.seconds;
        fx[VoiceEffects::delayFeedback] = 0.0f;
        auto values = extended();
        values[ExtendedDrumEffects::delayStyle] = (float) c.style;
        values[ExtendedDrumEffects::delayMotion] = 0.0f;
        values[ExtendedDrumEffects::delayDuck] = 0.0f;
        values[ExtendedDrumEffects::delayDiffuse] = 0.0f;
        values[ExtendedDrumEffects::delayTone] = 18000.0f;
        values[ExtendedDrumEffects::delayLowCut] = 20.0f;

        Stereo stereo (fx, values);
        const auto input = impulse ((int) (c.seconds * rate) + 10);
        const auto [left, right] = stereo.run (input, input);

        // The first echo sample is the interpolated tap through the tone low-pass and low cut.
        const float shaping = onePole (18000.0) * (1.0f - onePole (20.0));
        for (const auto& [output, scale] : { std::make_pair (&left, 1.0f), std::make_pair (&right, c.rightScale) })
        {
            const double delay = (double) c.seconds * rate * scale;
            const auto whole = (size_t) delay;
            // The search skips index 0, where the dry impulse is, and the 1 added at the end turns
            // the distance back into an index. If no echo comes, first equals the output's length
            // and the check below fails.
            const auto first = (size_t) std::distance (output->begin() + 1,
                                                       std::find_if (output->begin() + 1, output->end(),
                                                                     [] (float y) { return y != 0.0f; })) + 1;
            EXPECT_EQ (first, whole) << "style " << c.style << ", scale " << scale;
            EXPECT_NEAR ((*output)[whole], 0.8f * shaping * (1.0f - (float) (delay - (double) whole)), 1e-5f);
        }
    }
}

// Feeds the left side only. With ping-pong on, the sound crosses at each repeat: left at 0.4 s,
// right at 0.4 + 0.3 = 0.7 s, left again at 0.7 + 0.4 = 1.1 s. With it off, the right never
// sounds.
TEST (ExtendedDrumEffects, pingPongSendsEachEchoToTheOtherSide)
{
    for (float pingPong : { 1.0f, 0.0f })
    {
        auto fx = base();
        fx[VoiceEffects::delayMix] = 0.8f;
        fx[VoiceEffects::delaySync] = 0.0f;
        fx[VoiceEffects::delayTime] = 0.4f;
        fx[VoiceEffects::delayFeedback] = 0.5f;
        auto values = extended();
        values[ExtendedDrumEffects::delayStyle] = 1.0f;
        values[ExtendedDrumEffects::delayPingPong] = pingPong;

        // Dual stereo: 0.4 s on the left, 0.3 s on the right.
        Stereo stereo (fx, values);
        const auto [left, right] = stereo.run (impulse ((int) (1.5 * rate)));
        EXPECT_GT (peak (left, 0.39, 0.41), 0.1f);
        EXPECT_LT (peak (right, 0.0, 0.69), 1e-6f);
        if (pingPong > 0.5f)
        {
            EXPECT_GT (peak (right, 0.69, 0.71), 0.01f);
            // A left echo feeding its own side would repeat at 0.8 s, inside this window.
            EXPECT_LT (peak (left, 0.6, 1.09), 1e-5f);
            EXPECT_GT (peak (left, 1.09, 1.11), 0.001f);
        }
        else
            EXPECT_LT (peak (right, 0.0, 1.5), 1e-6f);
    }
}

// A line that is passed again and again must fall to 0.001, which is -60 dB, in the decay time, so
// its gain depends on its own length.
TEST (ExtendedDrumEffects, tankGainsGiveSixtyDecibelsOverTheDecayTime)
{
    const float lengths[] = { 31.1f, 37.3f, 41.7f, 47.9f, 53.3f, 59.9f, 67.1f, 73.9f };
    struct Case { int style; float room, decay, scale; };
    for (const auto& c : { Case { 2, 0.95f, 0.4f, 2.5f }, Case { 1, 0.5f, 6.0f, 1.5f }, Case { 2, 0.95f, 24.0f, 2.5f } })
    {
        auto fx = base();
        fx[VoiceEffects::reverbMix] = 0.5f;
        fx[VoiceEffects::reverbRoom] = c.room;
        auto values = extended();
        values[ExtendedDrumEffects::reverbStyle] = (float) c.style;
        values[ExtendedDrumEffects::reverbDecay] = c.decay;

        Stereo stereo (fx, values);
        stereo.process (0.0f, 0.0f);
        const double size = c.room * c.scale + 0.55;
        for (int k = 0; k < 8; ++k)
        {
            // For room 0.95 and style 2 the size is 2.925, so the 31.1 ms line lasts about 91 ms.
            // At a decay of 0.4 s that is 0.227 of the decay, and 0.001 to that power is about
            // 0.208.
            const double expected = std::pow (0.001, lengths[k] * size / 1000.0 / c.decay);
            EXPECT_NEAR (stereo.extended->tankGainOf (k), expected, expected * 1e-5) << "decay " << c.decay << ", line " << k;
            // A gain of 1 or more would keep the tail from dying away, so even the 24 s decay must
            // stay below it.
            EXPECT_LT (stereo.extended->tankGainOf (k), 1.0f);
        }
    }
}

TEST (ExtendedDrumEffects, freezeHoldsTheTankWhileAFreeTailDies)
{
    auto fx = base();
    fx[VoiceEffects::reverbMix] = 0.8f;
    fx[VoiceEffects::reverbDamping] = 0.0f;
    auto values = extended();
    values[ExtendedDrumEffects::reverbStyle] = 1.0f;
    values[ExtendedDrumEffects::reverbDecay] = 0.4f;
    values[ExtendedDrumEffects::reverbMotion] = 0.0f;
    values[ExtendedDrumEffects::reverbDuck] = 0.0f;
    values[ExtendedDrumEffects::reverbLowCut] = 20.0f;

    auto frozenValues = values;
    frozenValues[ExtendedDrumEffects::reverbFreeze] = 1.0f;

    const auto burst = noiseBurst (2400, 4800);
    Stereo frozen (fx, values), free (fx, values);
    frozen.run (burst, burst);
    free.run (burst, burst);
    // Both copies hear the same burst first, and only then is one frozen: the tank must already
    // hold sound for the freeze to keep.
    frozen.configure (fx, frozenValues);

    const auto [frozenLeft, frozenRight] = frozen.silence ((int) (3.0 * rate));
    const auto [freeLeft, freeRight] = free.silence ((int) (3.0 * rate));
    const double early = rms (frozenLeft, 0.5, 0.6), late = rms (frozenLeft, 2.5, 2.6);
    // Without this lower limit, a tank frozen in silence would pass the ratio check that follows.
    EXPECT_GT (early, 1e-3);
    EXPECT_GT (late, 0.5 * early);
    // After 2.5 s the free tail has been through more than six decay times of 0.4 s, each worth 60
    // dB.
    EXPECT_LT (rms (freeLeft, 2.5, 2.6), 1e-3 * late);
    EXPECT_LE (peak (frozenRight, 0.0, 3.0), 4.0f);
}

TEST (ExtendedDrumEffects, styleChangesCrossfadeFromTheLastOutput)
{
    auto fx = base();
    fx[VoiceEffects::chorusMix] = 0.7f;
    auto classic = extended();
    auto dimension = classic;
    dimension[ExtendedDrumEffects::chorusStyle] = 1.0f;

    Stereo stereo (fx, classic);
    const auto sine = [] (int n) { return 0.5f * (float) std::sin (2.0 * M_PI * 200.0 * n / rate); };
    // The steepest step of the sine itself, about 0.013 between neighbouring samples. A click
    // would show as a step well above it.
    const float largestStep = 0.5f * (float) (2.0 * M_PI * 200.0 / rate);

    // A synthesised voice runs mono while every style is 0; the engine keeps its output.
    int n = 0;
    float previous = 0.0f, previousRight = 0.0f;
    for (; n < 4800; ++n)
    {
        previous = previousRight = stereo.chain.processMono (sine (n));
    }

    // Until the fresh chorus lines fill (7 ms at the least) the steps show the fade alone.
    const auto worstStepOver = [&] (int length)
    {
        float worst = 0.0f;
        for (int i = 0; i < length; ++i, ++n)
        {
            const auto out = stereo.process (sine (n), sine (n));
            worst = std::max ({ worst, std::abs (out.first - previous), std::abs (out.second - previousRight) });
            previous = out.first;
            previousRight = out.second;
        }
        return worst;
    };

    stereo.configure (fx, dimension);
    ASSERT_TRUE (stereo.extended->isActive());
    // 300 samples are 6.25 ms, less than the 7 ms before the new lines sound.
    EXPECT_LT (worstStepOver (300), 2.0f * largestStep);
    worstStepOver (2000);

    // Back to classic: the stereo path carries on through the 10 ms fade, then hands back.
    stereo.configure (fx, classic);
    EXPECT_LT (worstStepOver (300), 2.0f * largestStep);
    EXPECT_TRUE (stereo.extended->isActive());
    // 300 + 179 samples are one short of the 480 in a 10 ms fade, so the extended path is still
    // needed; the single sample after them ends the fade and releases it.
    worstStepOver (179);
    EXPECT_TRUE (stereo.extended->isActive());
    worstStepOver (1);
    EXPECT_FALSE (stereo.extended->isActive());

    // While the engine prepares, a style change applies at once.
    stereo.configure (fx, dimension, true);
    // With reset there is no fade to wait for, so going back to classic leaves the extended path
    // inactive before any sample is run.
    stereo.configure (fx, classic, true);
    EXPECT_FALSE (stereo.extended->isActive());
}

// Plays a hit, takes the stage away while the hit is still inside its lines, brings it back and
// expects complete silence. Old line contents would otherwise sound as a ghost of the earlier hit.
TEST (ExtendedDrumEffects, neitherStylesNorMixesBringBackOldEchoes)
{
    struct Case { const char* name; int styleRow; int mixRow; };
    const Case cases[] = { { "chorus", ExtendedDrumEffects::chorusStyle, VoiceEffects::chorusMix },
                           { "echo", ExtendedDrumEffects::delayStyle, VoiceEffects::delayMix },
                           { "reverb", ExtendedDrumEffects::reverbStyle, VoiceEffects::reverbMix } };
    for (const auto& c : cases)
        for (int style : { 1, 2 })
        {
            auto on = base();
            on[(size_t) c.mixRow] = 0.8f;
            on[VoiceEffects::delayFeedback] = 0.85f;
            auto off = on;
            off[(size_t) c.mixRow] = 0.0f;
            auto styled = extended();
            styled[(size_t) c.styleRow] = (float) style;

            // The styled stage switched off and on again.
            Stereo stereo (on, styled);
            stereo.run (impulse (100), impulse (100));
            // Only 100 samples have passed, so the echo of the impulse is still to come. The 1,000
            // silent samples leave time for the stage to go off, and the full second after them is
            // long enough for a left-over echo at 12,000 samples to show.
            stereo.configure (off, styled);
            stereo.silence (1000);
            stereo.configure (on, styled);
            auto after = stereo.silence ((int) rate);
            EXPECT_EQ (peak (after.first, 0.0, 1.0), 0.0f) << c.name << " style " << style;
            EXPECT_EQ (peak (after.second, 0.0, 1.0), 0.0f) << c.name << " style " << style;

            // The classic stage handing over to a style and back: neither replays the hit.
            Stereo handOver (on, extended());
            // The classic stage still holds the impulse when the style takes over. The 1,000
            // samples in between outlast the 480 of the crossfade, so the way back starts from a
            // finished hand-over.
            handOver.run (impulse (100), impulse (100));
            handOver.configure (on, styled);
            handOver.silence (1000);
            handOver.configure (on, extended());
            after = handOver.silence ((int) rate);
            EXPECT_EQ (peak (after.first, 0.0, 1.0), 0.0f) << c.name << " hand-over " << style;
        }
}

TEST (ExtendedDrumEffects, wideVectorsSoundTheSameAsThePlainBuild)
{
    if (! wideVectorsAvailable())
        GTEST_SKIP() << "this processor has no 256-bit vectors";

    // Both styles of every stage, with the mixes, rates, depth, room and pre-delay ramping to new
    // values and a style change crossfading, through lines that fill, wrap and are emptied again.
    auto fx = base();
    fx[VoiceEffects::chorusMix] = 0.6f;
    fx[VoiceEffects::delayMix] = 0.5f;
    fx[VoiceEffects::reverbMix] = 0.7f;
    fx[VoiceEffects::delayFeedback] = 0.8f;
    auto moved = fx;
    moved[VoiceEffects::chorusRate] = 4.3f;
    moved[VoiceEffects::chorusDepth] = 1.0f;
    moved[VoiceEffects::reverbRoom] = 0.9f;
    moved[VoiceEffects::reverbMix] = 0.0f;

    for (int style : { 1, 2 })
    {
        auto styled = extended();
        for (auto row : { ExtendedDrumEffects::chorusStyle, ExtendedDrumEffects::delayStyle, ExtendedDrumEffects::reverbStyle })
            styled[(size_t) row] = (float) style;
        auto changed = styled;
        changed[ExtendedDrumEffects::reverbPreDelay] = 0.0f;
        // 3 - style swaps 1 and 2, so the chorus crossfades between its two styles while the echo
        // and reverb keep theirs.
        changed[ExtendedDrumEffects::chorusStyle] = (float) (3 - style);

        Stereo wide (fx, styled), plain (fx, styled);
        // The only difference between the two copies. They get the same input and the same changes
        // at the same samples, so the outputs must be equal exactly, not within a tolerance.
        plain.extended->allowWideVectors (false);
        juce::Random noise (7);
        for (int n = 0; n < 40000; ++n)
        {
            // The second change, at 30,000, goes back to the first settings. The reverb mix was 0
            // in between, so the reverb also has to start again after being off.
            if (n == 12000 || n == 30000)
                for (auto* stereo : { &wide, &plain })
                    stereo->configure (n == 12000 ? moved : fx, n == 12000 ? changed : styled);

            const float l = noise.nextFloat() - 0.5f, r = n % 3000 < 1500 ? noise.nextFloat() - 0.5f : 0.0f;
            const auto a = wide.process (l, r), b = plain.process (l, r);
            ASSERT_EQ (a.first, b.first) << "style " << style << ", sample " << n;
            ASSERT_EQ (a.second, b.second) << "style " << style << ", sample " << n;
        }
    }
}

TEST (ExtendedDrumEffects, longSpansSoundAsSampleBySample)
{
    // The styled chorus and echo read a span's taps before they write it; with their shortest
    // delays, at a low rate as well, a span longer than the delay must still give each sample what
    // one sample after the other gives it.
    auto fx = base();
    fx[VoiceEffects::chorusMix] = 0.6f;
    fx[VoiceEffects::chorusDepth] = 1.0f;
    fx[VoiceEffects::chorusRate] = 3.7f;
    fx[VoiceEffects::delayMix] = 0.5f;
    fx[VoiceEffects::delaySync] = 0.0f;
    // 10 ms is 480 samples at 48 kHz but only 80 at 8 kHz, so at the low rate a span of 256
    // reaches past the delay and needs echoes of samples from the same span.
    fx[VoiceEffects::delayTime] = 0.01f;
    fx[VoiceEffects::delayFeedback] = 0.9f;
    auto styled = extended();
    styled[ExtendedDrumEffects::chorusCentre] = 0.001f;
    styled[ExtendedDrumEffects::chorusFeedback] = 0.7f;
    styled[ExtendedDrumEffects::delayMotion] = 1.0f;

    for (double sampleRate : { 8000.0, 48000.0 })
        for (int style : { 1, 2 })
        {
            styled[ExtendedDrumEffects::chorusStyle] = styled[ExtendedDrumEffects::delayStyle] = (float) style;
            struct Voice
            {
                VoiceEffects left, right;
                ExtendedDrumEffects styles;
                VoiceEffectChain chain { left, right, styles };
            };
            auto single = std::make_unique<Voice>(), spans = std::make_unique<Voice>();
            for (auto* voice : { single.get(), spans.get() })
            {
                voice->chain.prepare (sampleRate);
                voice->chain.configure (fx, styled, 120.0, true);
            }
            // Makes sure that this setup may take the span path at all before the two ways are
            // compared.
            ASSERT_TRUE (spans->chain.spansStereo());

            juce::Random noise (3);
            for (int block = 0; block < 40; ++block)
            {
                float l[256], r[256], expectedLeft[256], expectedRight[256];
                for (int i = 0; i < 256; ++i)
                {
                    // Both ways work in place, so the span's input is kept apart from the expected
                    // buffers. Noise plays on the left in blocks 0, 8, 16 and so on and on the
                    // right one block later; the six silent blocks after that compare the tails
                    // alone.
                    l[i] = expectedLeft[i] = block % 8 == 0 ? noise.nextFloat() - 0.5f : 0.0f;
                    r[i] = expectedRight[i] = block % 8 == 1 ? noise.nextFloat() - 0.5f : 0.0f;
                    single->chain.processStereo (expectedLeft[i], expectedRight[i]);
                }
                // The span gets the whole block in one call, while the other voice has just run
                // the same 256 samples one at a time; both carry their state into the next block.
                spans->chain.processStereoSpan (l, r, 256);
                for (int i = 0; i < 256; ++i)
                {
                    ASSERT_EQ (l[i], expectedLeft[i]) << sampleRate << " Hz, style " << style << ", block " << block << ", sample " << i;
                    ASSERT_EQ (r[i], expectedRight[i]) << sampleRate << " Hz, style " << style << ", block " << block << ", sample " << i;
                }
            }
        }
}
