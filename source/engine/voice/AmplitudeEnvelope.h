#pragma once

#include "engine/dsp/AtMost.h"

#include <cmath>

// A hit's loudness over time: a linear rise over the attack time multiplied by an exponential
// fall from the start of the hit. The voice runs the fall as a per-sample product
// (decayFactor); amplitudeEnvelopeAt is its closed form, for the sound studio's preview.

/** The linear rise at a hit's age in seconds; an attack of 0 starts at full level. */
inline double attackLevel (double age, double attack) noexcept
{
    if (! (attack > 0.0))
        return 1.0;

    return atMost (age / attack, 1.0);
}

/** The envelope at time t after the hit: the rise times a fall to 1/e per decay time. */
inline double amplitudeEnvelopeAt (double t, double attack, double decay) noexcept
{
    return attackLevel (t, attack) * std::exp (-t / decay);
}
