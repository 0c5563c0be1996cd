#include "engine/voices/VoiceOscillators.h"

#include <cmath>

namespace
{
enum Wave { wavetable = 0, sine = 1, triangle = 2, saw = 3, pulse = 4 };

// Harmonics (and partials) are left out once they reach this fraction of the sample rate.
constexpr double bandLimit = 0.45;
constexpr double twoPi = 2.0 * 3.141592653589793;
constexpr double piSquared = 9.869604401089358;

// 1 / n and 1 / n^2 for the harmonics, so the per-sample loops multiply instead of divide.
constexpr double reciprocals[] { 0.0, 1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 6, 1.0 / 7, 1.0 / 8,
                                 1.0 / 9, 1.0 / 10, 1.0 / 11, 1.0 / 12 };
constexpr double oddReciprocalSquares[] { 1.0, 1.0 / 9, 1.0 / 25, 1.0 / 49, 1.0 / 81, 1.0 / 121, 1.0 / 169, 1.0 / 225 };

/** The polynomial band-limited step residual of a unit falling edge at t = 0 (and t = 1), for a
    phase t in cycles and an edge width of one sample. */
double polyBlep (double t, double increment) noexcept
{
    if (t < increment)
    {
        const double x = t / increment;
        return 2.0 * x - x * x - 1.0;
    }

    if (t > 1.0 - increment)
    {
        const double x = (t - 1.0) / increment;
        return x * x + 2.0 * x + 1.0;
    }

    return 0.0;
}

/** Odd harmonics with alternating signs falling as 1/n^2, up to the 15th or the band limit. The
    sines of the odd multiples come from sin(x) and cos(2x): sin((n+2)x) = 2cos(2x)sin(nx) - sin((n-2)x). */
double bandLimitedTriangle (double phase, double increment) noexcept
{
    const double x = twoPi * phase;
    const double sinX = std::sin (x);
    const double twoCos2X = 2.0 * (1.0 - 2.0 * sinX * sinX);

    double sinNX = sinX, sinPreviousX = -sinX, sign = 1.0, sum = 0.0;
    for (int k = 0; k < 8; ++k)
    {
        const int n = 2 * k + 1;
        if (n * increment >= bandLimit)
            break;

        sum += sign * sinNX * oddReciprocalSquares[k];

        const double next = twoCos2X * sinNX - sinPreviousX;
        sinPreviousX = sinNX;
        sinNX = next;
        sign = -sign;
    }

    return sum * 8.0 / piSquared;
}

double bandLimitedSaw (double phase, double increment) noexcept
{
    return 2.0 * phase - 1.0 - polyBlep (phase, increment);
}

double bandLimitedPulse (double phase, double increment) noexcept
{
    const double shifted = phase + 0.5;
    const double half = shifted - std::floor (shifted);
    const double naive = phase < 0.5 ? 1.0 : -1.0;
    return naive + polyBlep (phase, increment) - polyBlep (half, increment);
}
} // namespace

float voiceOscillators::oscillator (double phase, double increment, int wave, float morph,
                                     const zevividoz::CustomTable* table) noexcept
{
    switch (wave)
    {
        case sine:      return (float) std::sin (twoPi * phase);
        case triangle:  return (float) bandLimitedTriangle (phase, increment);
        case saw:       return (float) bandLimitedSaw (phase, increment);
        case pulse:     return (float) bandLimitedPulse (phase, increment);
        case wavetable:
        default:
            return table != nullptr ? table->read (phase, increment, morph)
                                    : harmonicWave (phase, increment, 1.0, morph);
    }
}

float voiceOscillators::harmonicWave (double phase, double increment, double bandScale, float morph) noexcept
{
    const double falloff = 0.87 * (double) morph;
    const double limit = bandLimit * bandScale;
    const double x = twoPi * phase;
    const double twoCosX = 2.0 * std::cos (x);

    // sin((n+1)x) = 2cos(x)sin(nx) - sin((n-1)x): twelve harmonics from one sine and one cosine.
    double sinNX = std::sin (x), sinPreviousX = 0.0, gain = 1.0, sum = 0.0;
    for (int n = 1; n <= 12; ++n)
    {
        if (n * increment < limit)
            sum += gain * reciprocals[n] * sinNX;

        const double next = twoCosX * sinNX - sinPreviousX;
        sinPreviousX = sinNX;
        sinNX = next;
        gain *= falloff;
    }

    return (float) sum;
}
