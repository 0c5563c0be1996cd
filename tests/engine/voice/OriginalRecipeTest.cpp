#include "support/VoiceFixture.h"

#include <cmath>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double baseFrequency[numVoices] = { 48.0, 180.0, 180.0, 180.0, 180.0, 110.0,
                                              165.0, 180.0, 220.0, 135.0, 52.0, 32.70319566257483 };

enum class Drum { kick, snare, clap, hat, tom, perc };
constexpr Drum drumOf[numVoices] = { Drum::kick, Drum::snare, Drum::clap, Drum::hat, Drum::hat, Drum::tom,
                                     Drum::tom, Drum::perc, Drum::snare, Drum::tom, Drum::kick, Drum::kick };

/** The built-in sound of a voice at one sample, from the wrapped phase p, the noise n and the
    previous sample's noise, the age t and the frequency f. */
double originalTone (int voice, double p, double n, double previousNoise, double t, double f, double fs)
{
    const double sine = std::sin (twoPi * p);
    switch (drumOf[voice])
    {
        case Drum::kick:
        case Drum::tom:
            return sine;
        case Drum::snare:
            return 0.3 * sine + 0.7 * n;
        case Drum::clap:
        {
            const double x = t < 0.036 ? -std::fmod (t, 0.012) / 0.003 : -(t - 0.036) / 0.06;
            return (0.9 * n + 0.1 * sine) * std::exp (x);
        }
        case Drum::hat:
        {
            double metal = 0.0;
            for (double k : { 12.0, 17.0, 23.0, 29.0, 37.0, 43.0 })
                if (k * f < 0.45 * fs)
                    metal += 0.12 * std::sin (twoPi * p * k);
            return 0.32 * (n - previousNoise) + 0.5 * metal;
        }
        case Drum::perc:
        default:
            return sine * std::sin (twoPi * p * 1.417);
    }
}
} // namespace

class OriginalRecipe : public VoiceFixture
{
protected:
    /** Hits a plain "Original" voice after a prepare and recovers the tone that entered its filter. */
    std::vector<double> toneOf (int voice, float pitch, int count)
    {
        plainVoice (voice);
        const auto y = filterOutput (leftSum (hitFresh (count, voice, 1.0f, pitch)), amplitudeAfterHit (voice, count), 1.0);
        return onePoleInput (y, onePoleCoefficient (raw (voice, "cutoff")));
    }

    /** The recipe's tone for the same hit: a fresh voice draws its noise from 42. */
    std::vector<double> expectedTone (int voice, float pitch, int count) const
    {
        const double f = baseFrequency[voice] * std::exp2 (pitch / 12.0);
        const auto noise = noiseFrom (42, count);
        std::vector<double> result;
        double phase = 0.0, age = 0.0;
        for (int k = 0; k < count; ++k)
        {
            const double q = phase + f / sampleRate;
            phase = q - std::floor (q);
            const double previous = k > 0 ? noise[(size_t) k - 1] : 0.0;
            result.push_back ((float) originalTone (voice, phase, noise[(size_t) k], previous, age, f, sampleRate));
            age += 1.0 / sampleRate;
        }
        return result;
    }
};

TEST_F (OriginalRecipe, everyDrumClassPlaysItsRecipe)
{
    struct Case { int voice; float pitch; };
    const Case cases[] = {
        { 0, 0.0f }, { 1, 0.0f }, { 2, 0.0f }, { 3, 0.0f }, { 4, 0.0f }, { 5, 0.0f }, { 6, 0.0f },
        { 7, 0.0f }, { 7, 17.0f }, { 8, 0.0f }, { 9, 0.0f }, { 10, 0.0f }, { 11, 0.0f },
        // Hat partials above 0.45 · fs are left out: at 720 Hz 37 and 43, at 1440 Hz all but 12,
        // at 1900 Hz every one.
        { 3, 24.0f }, { 4, 36.0f }, { 3, (float) (12.0 * std::log2 (1900.0 / 180.0)) },
    };

    const int n = 4800;
    for (const auto& c : cases)
    {
        const auto tone = toneOf (c.voice, c.pitch, n);
        const auto expected = expectedTone (c.voice, c.pitch, n);
        for (int k = 2; k < n; ++k)
            ASSERT_NEAR (tone[(size_t) k], expected[(size_t) k], 2e-5) << "voice " << c.voice << " pitch " << c.pitch << ", sample " << k;
    }
}

// Three 12 ms bursts, then the tail: the level jumps up at 12, 24 and 36 ms and nowhere between.
TEST_F (OriginalRecipe, clapBurstsEveryTwelveMilliseconds)
{
    const int n = 4800;
    const auto tone = toneOf (2, 0.0f, n);
    auto level = [&] (int from) {
        double sum = 0.0;
        for (int k = from; k < from + 24; ++k)
            sum += tone[(size_t) k] * tone[(size_t) k];
        return std::sqrt (sum / 24.0);
    };

    for (int ms = 1; ms < 100 - 1; ++ms)
    {
        const int at = ms * 48;
        if (at + 24 >= n)
            break;
        const double jump = level (at) / level (at - 24);
        if (ms == 12 || ms == 24 || ms == 36)
            EXPECT_GT (jump, 10.0) << ms << " ms";
        else
            EXPECT_LT (jump, 3.0) << ms << " ms";
    }
}
