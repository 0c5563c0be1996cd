/*
 * Sounds a click as a sine under an exponentially falling envelope: start sets the envelope to 1,
 * and each ring call shrinks it.
 */
#include "engine/master/MetronomeClick.h"

#include "engine/dsp/OnePole.h"

#include <juce_core/juce_core.h>

#include <cmath>

void MetronomeClick::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    phase = 0.0;
    envelope = 0.0;
}

void MetronomeClick::start (std::int64_t beat) noexcept
{
    phase = 0.0;
    envelope = 1.0;
    // The low two bits are zero for beats 0, 4 and 8, and also for -4.
    frequency = (beat & 3) == 0 ? 1800.0 : 1200.0; // the first beat of each bar is higher
}

float MetronomeClick::ring() noexcept
{
    const auto value = (float) (envelope * std::sin (phase));
    phase += frequency * juce::MathConstants<double>::twoPi / sampleRate;
    envelope *= decayFactor (0.008, sampleRate);
    return value;
}
