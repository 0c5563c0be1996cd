#include "engine/voice/DrumModels.h"
#include "engine/dsp/FastExp.h"
#include "engine/dsp/FastSine.h"
#include "engine/dsp/LibraryTanh.h"

#include <algorithm>
#include <cmath>

namespace drumModels
{
    const juce::StringArray families { "Original", "808-style", "909-style", "Linn-style", "DFAM-style" };
}

namespace
{
using drumModels::DrumClass;

constexpr double twoPi = 2.0 * 3.141592653589793;

/** What every recipe reads of one sample. */
struct Terms
{
    bool polynomial;   // the cheaper maths, see drumModels::Maths
    double cycles;     // the unwrapped phase
    double theta;      // 2 pi times the unwrapped phase
    double time;       // seconds since the trigger
    double increment;  // cycles per sample
    float noise;
    float highNoise;   // first difference of the noise: brighter than the noise itself
    float click;       // a 4 ms noise burst scaled by snap
    float fundamental; // sin (theta)
    float character;
    float snap;

    /** A sine partial at a ratio of the fundamental, faded out as it nears 0.45 of the sample rate
        (fully gone there) instead of being computed and filtered. */
    float partial (double ratio) const noexcept
    {
        const double gain = std::clamp ((0.45 - ratio * increment) / 0.08, 0.0, 1.0);
        if (gain <= 0.0)
            return 0.0f;

        return (float) (sine (ratio) * gain);
    }

    /** The sine at a ratio of the fundamental's phase. */
    double sine (double ratio) const noexcept
    {
        return polynomial ? sineOfCycles (ratio * cycles) : std::sin (ratio * theta);
    }

    /** The sine of the fundamental's phase advanced by `radians`. */
    double shiftedSine (double radians) const noexcept
    {
        return polynomial ? sineOfCycles (cycles + radians * (1.0 / twoPi)) : std::sin (theta + radians);
    }

    double exponential (double x) const noexcept
    {
        return ::exponential (x, ! polynomial);
    }
};

/** (float) e^x, without the library's call where that rounds to zero in single precision (below
    about e^-103.97): a hit's click has died there after some 0.4 s, most of the hit's life. */
float fadingExp (const Terms& s, double x) noexcept
{
    return x < -104.0 ? 0.0f : (float) s.exponential (x);
}

/** Three short bursts spaced `spacing` seconds apart, whose decay grows with snap, then a tail. */
float clapEnvelope (const Terms& s, double spacing, double tail) noexcept
{
    const double bursts = 3.0 * spacing;
    const double x = s.time < bursts ? -std::fmod (s.time, spacing) / (0.0015 + 0.002 * (double) s.snap)
                                     : -(s.time - bursts) / tail;
    return (float) s.exponential (x);
}

float model808 (DrumClass drum, const Terms& s) noexcept
{
    const float c = s.character;

    switch (drum)
    {
        case DrumClass::kick:
            return 0.12f * s.click + 0.95f * s.fundamental + 0.12f * c * s.partial (2.0);
        case DrumClass::snare:
            return 0.2f * s.click + 0.32f * (s.fundamental + 0.45f * s.partial (1.47)) + (0.35f + 0.45f * c) * s.noise;
        case DrumClass::clap:
            return s.noise * clapEnvelope (s, 0.008 + 0.006 * (double) c, 0.08);
        case DrumClass::tom:
            return 0.1f * s.click + s.fundamental + 0.15f * c * s.partial (1.5);
        case DrumClass::hat:
            return 0.12f * s.click + 0.2f * s.highNoise
                 + (c + 0.4f) * 0.16f * (s.partial (2.17) + s.partial (3.43) + s.partial (5.11) + s.partial (7.03));
        case DrumClass::perc:
        default:
            return 0.2f * s.click + s.fundamental * s.partial (1.9 + 0.9 * (double) c);
    }
}

float model909 (DrumClass drum, const Terms& s) noexcept
{
    const float c = s.character;

    switch (drum)
    {
        case DrumClass::kick:
            return libraryTanh ((c + 1.1f) * s.fundamental) + 0.25f * s.click;
        case DrumClass::snare:
            return 0.5f * s.click + 0.4f * (s.fundamental + 0.3f * s.partial (1.61)) + (0.3f + 0.3f * c) * s.highNoise;
        case DrumClass::clap:
            return 0.65f * s.highNoise * clapEnvelope (s, 0.006 + 0.005 * (double) c, 0.055);
        case DrumClass::tom:
            return 0.15f * s.click + 0.8f * s.fundamental + (0.1f + 0.3f * c) * s.partial (2.03);
        case DrumClass::hat:
            return 0.15f * s.click + 0.4f * s.highNoise + (0.2f + 0.3f * c) * 0.5f * (s.partial (7.88) - s.partial (26.74));
        case DrumClass::perc:
        default:
            return 0.2f * s.click + 0.5f * (s.partial (1.8 + 0.6 * (double) c) - s.partial (3.8 + 0.6 * (double) c));
    }
}

/** Rounds to a grid of 2^(5 character + 7) levels per unit, halves away from zero, like a
    low-resolution sample memory. */
float quantise (float value, float character) noexcept
{
    const float levels = std::exp2 (5.0f * character + 7.0f);
    const float y = value * levels;
    return std::trunc (y + std::copysign (0.49999997f, y)) / levels;
}

float modelLinn (DrumClass drum, const Terms& s) noexcept
{
    const float body = 0.8f * s.fundamental + 0.18f * (float) std::exp (-s.time / 0.025) * s.partial (2.7);
    const float c = s.character;
    float value = 0.0f;

    switch (drum)
    {
        case DrumClass::kick:  value = 0.22f * s.click + body; break;
        case DrumClass::snare: value = 0.3f * body + (0.45f + 0.3f * c) * s.highNoise; break;
        case DrumClass::clap:  value = s.highNoise * 0.7f * (float) std::exp (-s.time / 0.07); break;
        case DrumClass::tom:   value = 0.1f * s.noise + body; break;
        case DrumClass::hat:   value = 0.65f * s.highNoise; break;
        case DrumClass::perc:
        default:               value = body * s.partial (1.83); break;
    }

    return quantise (value + 0.15f * s.click, c);
}

float noiseShare (int voice) noexcept
{
    if (drumModels::classOf (voice) == DrumClass::hat)
        return 0.65f;

    return voice == 1 || voice == 2 || voice == 8 ? 0.4f : 0.04f;
}

/** Two-operator phase modulation whose index decays with a time constant set by snap, capped so
    that the sidebands stay below 0.4 of the sample rate. */
float modelDfam (int voice, const Terms& s) noexcept
{
    const double cap = std::max ((0.4 / std::max (s.increment, 1.0e-5) - 1.0) / 2.13, 0.0);
    const double envelope = (5.0 * (double) s.character + 0.2) * s.exponential (-s.time / (0.18 * (double) s.snap + 0.035));
    const double index = std::min (cap, envelope);
    const double ratio = drumModels::classOf (voice) == DrumClass::kick ? 1.5 : 2.13;
    const float fm = (float) s.shiftedSine (index * s.sine (ratio));
    const float share = noiseShare (voice);

    return 0.25f * s.click + share * s.noise + (1.0f - share) * fm;
}
} // namespace

float drumModels::render (int model, int voice, double phase, double time, float noise, float previousNoise,
                          float character, float snap, double increment, Maths maths) noexcept
{
    Terms s;
    s.polynomial = maths == Maths::polynomial && model != 3;
    s.cycles = phase;
    s.theta = twoPi * phase;
    s.time = time;
    s.increment = increment;
    s.noise = noise;
    s.highNoise = noise - previousNoise;
    s.click = fadingExp (s, -time / 0.004) * noise * snap;
    s.fundamental = (float) s.sine (1.0);
    s.character = character;
    s.snap = snap;

    switch (model)
    {
        case 1:  return model808 (classOf (voice), s);
        case 2:  return model909 (classOf (voice), s);
        case 3:  return modelLinn (classOf (voice), s);
        default: return modelDfam (voice, s);
    }
}
