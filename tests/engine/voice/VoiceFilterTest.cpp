#include "support/VoiceFixture.h"

#include "engine/voice/FilterResponse.h"

#include <cmath>
#include <complex>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

/** Gain of the soft low-pass y += g · (x − y) at a frequency in cycles per sample. */
double onePoleGain (double g, double frequency)
{
    const auto z = std::polar (1.0, -2.0 * pi * frequency);
    return std::abs (g / (1.0 - (1.0 - g) * z));
}

/** Gain of the trapezoidal state-variable filter: the analogue prototype through the bilinear
    transform with the cutoff prewarped, so s = j · tan(π f) / tan(π fc). */
double stateVariableGain (int mode, double cutoff, double damping, double frequency)
{
    const std::complex<double> s (0.0, std::tan (pi * frequency) / std::tan (pi * cutoff));
    const auto denominator = s * s + damping * s + 1.0;
    switch (mode)
    {
        case 1:  return std::abs (1.0 / denominator);
        case 2:  return std::abs (s * s / denominator);
        default: return std::abs (s / denominator);
    }
}

/** The kick's pitch offset that makes its sine run at a frequency. */
float kickPitchFor (double frequency)
{
    return (float) (12.0 * std::log2 (frequency / 48.0));
}
} // namespace

class VoiceFilter : public VoiceFixture
{
protected:
    /** Plays the kick's pure sine at a frequency through the filter and returns the filter's
        output; the increment of the sine is stored in `increment`. */
    std::vector<double> filtered (double frequency, int count, double drive = 1.0)
    {
        const float pitch = kickPitchFor (frequency);
        increment = 48.0 * std::exp2 (pitch / 12.0) / sampleRate;
        hit (0, 1.0f, pitch);
        const auto out = leftSum (render (count));
        return filterOutput (out, amplitudeAfterHit (0, count), drive);
    }

    double increment = 0.0;
};

TEST_F (VoiceFilter, everyModeHasTheResponseOfItsFilter)
{
    struct Case { double rate; int mode; float cutoff, resonance; double frequency, expectedCutoff; };
    const Case cases[] = {
        { 48000.0, 0, 1000.0f, 0.0f, 1000.0, 1000.0 },
        { 48000.0, 0, 1000.0f, 0.0f, 4000.0, 1000.0 },
        { 48000.0, 1, 1000.0f, 0.0f, 500.0, 1000.0 },
        { 48000.0, 1, 1000.0f, 0.0f, 1000.0, 1000.0 },
        { 48000.0, 1, 1000.0f, 0.5f, 1000.0, 1000.0 },
        { 48000.0, 1, 2000.0f, 0.0f, 8000.0, 2000.0 },
        { 48000.0, 2, 1000.0f, 0.0f, 1000.0, 1000.0 },
        { 48000.0, 2, 1000.0f, 0.0f, 250.0, 1000.0 },
        { 48000.0, 3, 1000.0f, 0.0f, 1000.0, 1000.0 },
        { 48000.0, 3, 1000.0f, 0.5f, 1000.0, 1000.0 },
        { 48000.0, 3, 1000.0f, 0.0f, 3000.0, 1000.0 },
        // The cutoff parameter reaches 18 kHz; the soft low-pass stops at 0.45 · fs, the others at 0.4 · fs.
        { 32000.0, 0, 18000.0f, 0.0f, 4000.0, 14400.0 },
        { 32000.0, 1, 18000.0f, 0.0f, 4000.0, 12800.0 },
        { 32000.0, 2, 18000.0f, 0.0f, 4000.0, 12800.0 },
        { 32000.0, 3, 18000.0f, 0.0f, 4000.0, 12800.0 },
    };

    for (const auto& c : cases)
    {
        plainVoice (0, { { "filterMode", (float) c.mode }, { "cutoff", c.cutoff }, { "resonance", c.resonance } });
        settle (c.rate);
        const auto y = filtered (c.frequency, 7200);

        // The parameter may hold a cutoff a hair away from the one written.
        const double cutoff = c.expectedCutoff == c.cutoff ? (double) raw (0, "cutoff") : c.expectedCutoff;
        const double f = increment;
        const double expected = c.mode == 0 ? onePoleGain (1.0 - std::exp (-2.0 * pi * cutoff / c.rate), f)
                                            : stateVariableGain (c.mode, cutoff / c.rate, 2.0 - 1.9 * raw (0, "resonance"), f);
        EXPECT_NEAR (sineAmplitude (y, 2400, 4800, f), expected, 1e-3 * expected)
            << "mode " << c.mode << " cutoff " << c.cutoff << " resonance " << c.resonance
            << " at " << c.frequency << " Hz, " << c.rate << " Hz";

        // The response that the sound studio draws is this same gain.
        EXPECT_NEAR (voiceFilter::magnitude (c.mode, f * c.rate, raw (0, "cutoff"), raw (0, "resonance"), c.rate), expected, 1e-9 * expected)
            << "drawn response, mode " << c.mode << " cutoff " << c.cutoff << " at " << c.frequency << " Hz";
    }
}

// A filter envelope can push any mode's cutoff below the 20 Hz floor.
TEST_F (VoiceFilter, envelopeCutoffIsFlooredAtTwentyHertz)
{
    for (int mode : { 0, 1 })
    {
        plainVoice (0, { { "filterMode", (float) mode }, { "cutoff", 100.0f }, { "filterEnv", -1.0f }, { "filterDecay", 2.0f } });
        settle();
        const auto y = filtered (200.0, 14400);
        const double expected = mode == 0 ? onePoleGain (1.0 - std::exp (-2.0 * pi * 20.0 / sampleRate), increment)
                                          : stateVariableGain (1, 20.0 / sampleRate, 2.0, increment);
        EXPECT_NEAR (sineAmplitude (y, 4800, 9600, increment), expected, 2e-3 * expected) << "mode " << mode;
    }
}

// The filter envelope multiplies the cutoff by 2^(4 · depth · e^(−t / filterDecay)).
TEST_F (VoiceFilter, envelopeMovesTheCutoffAndDecays)
{
    for (int mode : { 0, 1 })
    {
        plainVoice (0, { { "filterMode", (float) mode }, { "cutoff", 200.0f }, { "filterEnv", 0.75f }, { "filterDecay", 2.0f } });
        settle();
        const int n = 48000 + 480;
        const auto y = filtered (800.0, n);

        const double cutoff = raw (0, "cutoff"), depth = raw (0, "filterEnv"), decay = raw (0, "filterDecay");
        for (int first : { 480, 48000 - 240 })
        {
            const double t = (first + 240) / sampleRate;
            const double fc = cutoff * std::exp2 (4.0 * depth * std::exp (-t / decay));
            const double expected = mode == 0 ? onePoleGain (1.0 - std::exp (-2.0 * pi * fc / sampleRate), increment)
                                              : stateVariableGain (1, fc / sampleRate, 2.0, increment);
            EXPECT_NEAR (sineAmplitude (y, first, 480, increment), expected, 1e-2 * expected)
                << "mode " << mode << " around " << t << " s, cutoff " << fc;
        }
    }
}

// The drive only steepens the tanh after the filter: undoing tanh(drive · y) gives the same y.
TEST_F (VoiceFilter, driveScalesTheFilterOutputIntoTanh)
{
    const int n = 4800;
    plainVoice (0, { { "cutoff", 100.0f } });
    settle();
    const auto reference = filtered (400.0, n);

    for (float drive : { 2.5f, 5.0f })
    {
        set (Radir::id (0, "drive"), drive);
        settle();
        const auto y = filtered (400.0, n, raw (0, "drive"));
        for (int k = 2; k < n; ++k)
            ASSERT_NEAR (y[(size_t) k], reference[(size_t) k], 2e-5) << "drive " << drive << " sample " << k;
    }
}
