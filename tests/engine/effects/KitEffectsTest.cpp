/*
 * Feeds the kit bus one stereo sample at a time and holds its output to formulas worked out in the
 * test, or to a twin bus given the same input. A test fills a KitSettings and builds a Kit from
 * it, which prepares the bus and configures it with a reset, so the first sample already shows the
 * full settings. Later edits to the settings reach the bus through apply, which does not reset by
 * default. Filters, envelopes and tails carry over from sample to sample, so a check that needs a
 * fresh start builds another Kit.
 */
#include "EffectValues.h"

#include "engine/effects/KitEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace effectValues;

namespace
{
/** The bus's controls, at their parameter defaults unless a test changes them. */
struct KitSettings : KitEffects::Values
{
    // The cuts stand at values that the threshold test below finds to be off, and width 1 leaves
    // the stereo image alone. A test can therefore change one control and see that stage by
    // itself.
    KitSettings()
    {
        chain = base();
        styles = extended();
        lowCutHz = 20.0f;
        highCutHz = 20000.0f;
        drive = 2.0f;
        width = 1.0f;
        tremoloHz = 4.0f;
    }
};

// Keeps a bus together with the settings it is given, so that a test can edit one field and call
// apply again. Each Kit owns its bus alone, so twins share no filter or delay state.
struct Kit
{
    std::unique_ptr<KitEffects> bus = std::make_unique<KitEffects>();
    KitSettings settings;

    // The reset makes the values hold at once. The width, trim and saturation tests check the very
    // first sample and would otherwise meet a ramp.
    explicit Kit (KitSettings initial = {}) : settings (initial)
    {
        bus->prepare (rate);
        apply (true);
    }

    // Hands over the whole set of values at a fixed 120 bpm. Without the reset a change glides in:
    // the bypass test counts 480 samples for it, 10 ms at 48 kHz.
    void apply (bool reset = false)
    {
        bus->configure (settings, 120.0, reset);
    }

    // The bus writes its result over the references it gets, which here are this method's own
    // copies, so the caller's samples stay as they were.
    std::pair<float, float> process (float l, float r)
    {
        bus->process (l, r);
        return { l, r };
    }
};

// nextFloat gives values from 0 up to but not including 1, mapped here to the range from
// -amplitude to amplitude. A seed gives the same signal each time, and left and right take
// different seeds, so swapped channels would show.
std::vector<float> noise (int length, juce::int64 seed, float amplitude = 1.0f)
{
    juce::Random random (seed);
    std::vector<float> signal ((size_t) length);
    for (auto& x : signal)
        x = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return signal;
}

/** The bus's steady gain for a sine of the given frequency: output RMS over input RMS across
    whole cycles, after the filters have settled. */
double gainAt (const KitSettings& settings, double frequency)
{
    Kit kit (settings);
    // Half a second lets the start-up die away, then a tenth of a second is measured. Multiples of
    // 10 Hz make whole cycles in that time, 3 at 30 Hz and 15 at 150 Hz; other frequencies would
    // leave part of a cycle in the sums.
    const int settle = (int) rate / 2, measure = (int) rate / 10;
    double input = 0.0, output = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const auto x = (float) (0.5 * std::sin (2.0 * M_PI * frequency * n / rate));
        const auto out = kit.process (x, x);
        if (n >= settle)
        {
            input += (double) x * x;
            output += (double) out.first * out.first;
        }
    }
    // Both sums cover the same samples, so the count cancels and the root of their ratio is
    // already the ratio of the RMS values.
    return std::sqrt (output / input);
}
} // namespace

TEST (KitEffects, atTheDefaultsTheBusPassesStereoUnchanged)
{
    Kit kit;
    // Amplitude 4 fills the range up to the limit without crossing it, so the comparison can be
    // exact.
    const auto left = noise (4800, 1, 4.0f), right = noise (4800, 2, 4.0f);
    for (size_t n = 0; n < left.size(); ++n)
        ASSERT_EQ (kit.process (left[n], right[n]), std::make_pair (left[n], right[n])) << n;

    // Beyond +-4 the chains' limit still applies.
    EXPECT_EQ (kit.process (5.0f, -6.0f), std::make_pair (4.0f, -4.0f));
}

TEST (KitEffects, lowAndHighCutWorkOnlyBeyondTheirThresholds)
{
    struct Case { float lowCut, highCut; bool lowCutOn, highCutOn; };
    // Each cut is tried just either side of its threshold: 20.01 Hz is still off and 20.02 Hz on,
    // 19999 Hz still off and 19998 Hz on.
    const Case cases[] = { { 20.01f, 20000.0f, false, false }, { 20.02f, 20000.0f, true, false },
                           { 20.0f, 19999.0f, false, false }, { 20.0f, 19998.0f, false, true },
                           { 150.0f, 2000.0f, true, true } };
    for (const auto& c : cases)
    {
        KitSettings settings;
        settings.lowCutHz = c.lowCut;
        settings.highCutHz = c.highCut;

        // A held input dies away behind the low cut and passes whole without it.
        Kit held (settings);
        std::pair<float, float> out;
        for (int n = 0; n < (int) rate; ++n)
            out = held.process (1.0f, 1.0f);
        EXPECT_EQ (out.first, out.second);
        if (c.lowCutOn)
            EXPECT_LT (std::abs (out.first), 1e-3f) << c.lowCut;
        else
            EXPECT_NEAR (out.first, 1.0f, 1e-6f) << c.lowCut;

        // The highest frequency loses level behind the high cut and passes whole without it.
        Kit alternating (settings);
        float nyquistPeak = 0.0f;
        for (int n = 0; n < 4800; ++n)
        {
            // Alternating signs are a tone at half the sample rate. Its peak is taken over the
            // last 100 samples, when the filters' start-up is over.
            const float x = n % 2 == 0 ? 0.5f : -0.5f;
            out = alternating.process (x, x);
            if (n >= 4700)
                nyquistPeak = std::max (nyquistPeak, std::abs (out.first));
        }
        if (c.highCutOn)
            EXPECT_LT (nyquistPeak, 0.9f * 0.5f) << c.highCut;
        else
            EXPECT_NEAR (nyquistPeak, 0.5f, 0.005f) << c.highCut;
    }
}

TEST (KitEffects, lowAndHighCutAreThreeDecibelsDownAtTheirCutoffs)
{
    KitSettings lowCut;
    lowCut.lowCutHz = 150.0f;
    // Three decibels down is a gain of the square root of 0.5, about 0.707. The other two probes
    // lie at a fifth of the cutoff, where less than a quarter may remain, and at twenty times it,
    // where the level must be whole.
    EXPECT_NEAR (gainAt (lowCut, 150.0), std::sqrt (0.5), 0.02);
    EXPECT_LT (gainAt (lowCut, 30.0), 0.25);
    EXPECT_NEAR (gainAt (lowCut, 3000.0), 1.0, 0.02);

    KitSettings highCut;
    highCut.highCutHz = 2000.0f;
    EXPECT_NEAR (gainAt (highCut, 2000.0), std::sqrt (0.5), 0.02);
    EXPECT_LT (gainAt (highCut, 10000.0), 0.25);
    EXPECT_NEAR (gainAt (highCut, 100.0), 1.0, 0.02);
}

TEST (KitEffects, linkedCompressorSettlesAtItsRatioOnBothChannels)
{
    KitSettings settings;
    settings.chain[VoiceEffects::compressorMix] = 1.0f;
    settings.chain[VoiceEffects::compressorThreshold] = -24.0f;
    settings.chain[VoiceEffects::compressorRatio] = 4.0f;
    Kit kit (settings);

    // The gain is (level / threshold) to the power (1 / ratio - 1). With level 1, a threshold of
    // -24 dB (0.0631) and ratio 4 that is 15.85 to the power -0.75, about 0.126.
    const float settled = std::pow (1.0f / std::pow (10.0f, -24.0f / 20.0f), 1.0f / 4.0f - 1.0f);
    std::pair<float, float> out;
    // The right channel, at -40 dB, is far below the threshold on its own. It comes down by the
    // same factor because the loud left channel sets the gain for both.
    for (int n = 0; n < 48000; ++n)
        out = kit.process (1.0f, 0.01f);
    EXPECT_NEAR (out.first, settled, 1e-5f);
    EXPECT_NEAR (out.second, 0.01f * settled, 1e-7f);
}

TEST (KitEffects, widthScalesTheSideSignal)
{
    for (float width : { 0.0f, 0.5f, 1.0f, 2.0f })
    {
        KitSettings settings;
        settings.width = width;
        Kit kit (settings);
        // For 0.6 and -0.2 the mid is 0.2 and the side 0.4 times the width: width 0 gives 0.2 on
        // both channels, width 2 gives 1.0 and -0.6.
        const float mid = (0.6f - 0.2f) * 0.5f, side = (0.6f + 0.2f) * 0.5f * width;
        const auto out = kit.process (0.6f, -0.2f);
        EXPECT_FLOAT_EQ (out.first, width == 1.0f ? 0.6f : mid + side) << width;
        EXPECT_FLOAT_EQ (out.second, width == 1.0f ? -0.2f : mid - side) << width;
    }
}

TEST (KitEffects, tremoloDipsToOneMinusDepthMidCycle)
{
    for (float depth : { 1.0f, 0.3f })
    {
        KitSettings settings;
        settings.tremoloDepth = depth;
        settings.tremoloHz = 4.0f;
        Kit kit (settings);
        for (int n = 0; n < 12000; ++n)
        {
            // At 4 Hz a cycle is 12000 samples. The phase moves on before it is used, hence n + 1:
            // the first sample is already 1/12000 into the cycle.
            const double phase = std::fmod ((n + 1) * 4.0 / rate, 1.0);
            const double gain = 1.0 - depth * (0.5 - 0.5 * std::cos (2.0 * M_PI * phase));
            ASSERT_NEAR (kit.process (0.5f, -0.5f).first, 0.5 * gain, 1e-6) << depth << " at " << n;
        }
        // The middle of the first cycle.
        Kit again (settings);
        std::pair<float, float> out;
        // The last of 6000 samples has phase 0.5, where the cosine is -1 and the gain is 1 -
        // depth. At depth 0.3 an input of 0.5 gives 0.35.
        for (int n = 0; n < 6000; ++n)
            out = again.process (0.5f, -0.5f);
        EXPECT_NEAR (out.first, 0.5f * (1.0f - depth), 1e-6f);
    }
}

TEST (KitEffects, trimAndSaturationShapeTheProcessedSignal)
{
    for (float trimDb : { -18.0f, -6.0f, 6.0f })
    {
        KitSettings settings;
        settings.trimDb = trimDb;
        Kit kit (settings);
        EXPECT_FLOAT_EQ (kit.process (0.5f, 0.5f).first, 0.5f * std::pow (10.0f, trimDb / 20.0f)) << trimDb;
    }

    struct Case { float amount, drive, x; };
    for (const auto& c : { Case { 0.5f, 3.0f, 0.4f }, Case { 1.0f, 8.0f, -0.9f }, Case { 0.2f, 1.0f, 0.05f } })
    {
        KitSettings settings;
        settings.saturation = c.amount;
        settings.drive = c.drive;
        Kit kit (settings);
        // The shaped signal is divided by the root of the drive and then blended in by the amount.
        // For amount 0.5, drive 3 and input 0.4: tanh(1.2) / 1.732 is 0.481, and halfway from 0.4
        // to that is 0.441.
        const float expected = c.x + (std::tanh (c.drive * c.x) / std::sqrt (c.drive) - c.x) * c.amount;
        EXPECT_NEAR (kit.process (c.x, c.x).first, expected, 1e-6f) << c.amount << ", " << c.drive;
    }
}

TEST (KitEffects, bypassCrossfadesToTheDryInputWhileTheTailsRunOn)
{
    // Twin buses fed the same signal: one is bypassed for a while, the other shows what the
    // processed bus gives meanwhile.
    KitSettings settings;
    settings.chain[VoiceEffects::reverbMix] = 0.8f;
    settings.chain[VoiceEffects::delayMix] = 0.5f;
    settings.trimDb = -6.0f;
    Kit bypassed (settings), reference (settings);

    const auto left = noise (48000, 3, 0.5f), right = noise (48000, 4, 0.5f);
    size_t n = 0;
    for (; n < 4800; ++n)
    {
        bypassed.process (left[n], right[n]);
        reference.process (left[n], right[n]);
    }

    bypassed.settings.bypass = true;
    bypassed.apply();
    for (int i = 0; i < 24000; ++i, ++n)
    {
        const auto out = bypassed.process (left[n], right[n]);
        const auto processed = reference.process (left[n], right[n]);
        // The share of the processed signal falls in a straight line: 479/480 on the first sample
        // after the switch, 0 on the 480th, index 479. From there the output must equal the dry
        // input exactly, without the -6 dB trim.
        const float on = i < 480 ? 1.0f - (float) (i + 1) / 480.0f : 0.0f;
        ASSERT_NEAR (out.first, left[n] + (processed.first - left[n]) * on, 1e-5f) << i;
        if (i >= 479)
        {
            ASSERT_EQ (out, std::make_pair (left[n], right[n])) << i;
        }
    }

    // Back on, the delay and reverb tails are where they would have been.
    bypassed.settings.bypass = false;
    bypassed.apply();
    for (int i = 0; i < 2000; ++i, ++n)
    {
        const auto out = bypassed.process (left[n], right[n]);
        const auto processed = reference.process (left[n], right[n]);
        // The first 479 samples are still fading back, so the check starts where the ramp lands.
        // Exact equality then requires that the delay and reverb took in the input all through the
        // bypass.
        if (i >= 479)
        {
            ASSERT_EQ (out, processed) << i;
        }
    }
}

TEST (KitEffects, aBusAtRestKeepsEverythingAStageThatComesOnStartsFrom)
{
    // At rest the bus skips the stages that leave the sound alone. The reference bus cannot rest:
    // its compressor mixes in, at a threshold that no level here reaches, so it runs every stage
    // and sounds the same. Both play sound, silence until they sleep, sound again, and then take
    // the change; they must stay sample for sample the same.
    struct Case
    {
        const char* change;
        std::function<void (KitSettings&)> apply;
        int exactFrom; // samples after the change; before it the two ramps of different starts differ
    };
    const int ramp = (int) (0.01 * rate);
    const Case cases[] = {
        { "nothing", [] (KitSettings&) {}, 0 },
        { "low cut", [] (KitSettings& s) { s.lowCutHz = 150.0f; }, 0 },
        { "high cut", [] (KitSettings& s) { s.highCutHz = 2000.0f; }, 0 },
        { "saturation", [] (KitSettings& s) { s.saturation = 0.5f; }, 0 },
        { "width", [] (KitSettings& s) { s.width = 0.3f; }, 0 },
        { "tremolo", [] (KitSettings& s) { s.tremoloDepth = 0.7f; }, 0 },
        { "trim and bypass", [] (KitSettings& s) { s.trimDb = 3.0f; s.bypass = true; }, 0 },
        { "chorus style", [] (KitSettings& s) {
              s.chain[VoiceEffects::chorusMix] = 0.5f;
              s.styles[ExtendedDrumEffects::chorusStyle] = 1.0f;
          }, 0 },
        { "compressor", [] (KitSettings& s) {
              // The mix climbs from 0 on the resting bus but from 1e-6 on the reference, so the
              // outputs match exactly only once both ramps have landed.
              s.chain[VoiceEffects::compressorMix] = 1.0f;
              s.chain[VoiceEffects::compressorThreshold] = -24.0f;
          }, ramp },
    };

    // Every stretch is a whole number of blocks. A change made between two plays thus reaches both
    // buses at the first sample of the next one, the sample from which exactFrom counts.
    const int block = 512, sound = 24 * block, silence = 240 * block;
    const auto left = noise (3 * sound, 5, 0.5f), right = noise (3 * sound, 6, 0.5f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        KitSettings settings;
        settings.trimDb = -6.0f;
        // At 0 dB the threshold lies above the noise, which peaks at 0.5. The compressor's gain
        // stays 1, so the tiny mix given to the reference keeps its stages running without
        // altering a sample.
        settings.chain[VoiceEffects::compressorThreshold] = 0.0f;
        KitSettings unresting = settings;
        unresting.chain[VoiceEffects::compressorMix] = 1.0e-6f;
        Kit resting (settings), reference (unresting);

        // Settings are given once a block, as the engine gives them.
        int n = 0;
        // n runs on through all the calls and picks both the block starts and the input sample,
        // while i starts again in each call.
        auto play = [&] (int count, bool silent, int exactFrom) {
            for (int i = 0; i < count; ++i, ++n)
            {
                if (n % block == 0)
                {
                    resting.apply();
                    reference.apply();
                }
                const float l = silent ? 0.0f : left[(size_t) (n % (3 * sound))];
                const float r = silent ? 0.0f : right[(size_t) (n % (3 * sound))];
                const auto out = resting.process (l, r), expected = reference.process (l, r);
                if (i >= exactFrom)
                    ASSERT_EQ (out, expected) << n;
                else
                    ASSERT_NEAR (out.first, expected.first, 1e-5f) << n;
            }
        };

        play (sound, false, 0);
        play (silence, true, 0);
        // Sleep comes from silence and not from idle stages, so the reference must reach it too.
        // If either bus were awake here, the next play would not test the wake.
        ASSERT_TRUE (resting.bus->isAsleep());
        ASSERT_TRUE (reference.bus->isAsleep());
        play (sound, false, 0);

        c.apply (resting.settings);
        c.apply (reference.settings);
        play (sound, false, c.exactFrom);
    }
}
