#pragma once

#include <juce_core/juce_core.h>

namespace drumModels
{
    /** The drum model choices of every voice. */
    extern const juce::StringArray families;
}

namespace drumModels
{
    /** The drum class of a voice index; any index outside 0..11 counts as perc. */
    enum class DrumClass { kick, snare, clap, hat, tom, perc };
    DrumClass classOf (int voice) noexcept;

    /** One sample of a drum model for a voice; pure, any thread. */
    float render (int model, int voice, double phase, double time, float noise, float previousNoise,
                  float character, float snap, double increment);
}
