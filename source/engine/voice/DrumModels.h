#pragma once

#include <juce_core/juce_core.h>

#include <iterator>

namespace drumModels
{
    /** The drum model choices of every voice. */
    extern const juce::StringArray families;

    /** The kind of drum a voice plays, which picks its recipe in every model. */
    enum class DrumClass { kick, snare, clap, hat, tom, perc };

    /** The drum class of a voice index; indices outside 0..11 play as percussion. */
    constexpr DrumClass classOf (int voice) noexcept
    {
        constexpr DrumClass classes[] { DrumClass::kick, DrumClass::snare, DrumClass::clap,
                                        DrumClass::hat,  DrumClass::hat,   DrumClass::tom,
                                        DrumClass::tom,  DrumClass::perc,  DrumClass::snare,
                                        DrumClass::tom,  DrumClass::kick,  DrumClass::kick };

        return voice >= 0 && voice < (int) std::size (classes) ? classes[voice] : DrumClass::perc;
    }

    /** One sample of drum model 1..4 (any other number plays model 4) for a voice.

        phase is the unwrapped phase in cycles since the trigger (so partials at non-integer
        ratios run on as continuous sinusoids), time the seconds since the trigger, noise this
        sample's white noise in [-1, 1) and previousNoise the one before, character and snap the
        voice's controls, increment the phase increment per sample. Pure: the same arguments
        always give the same value, from any thread, without allocating. */
    float render (int model, int voice, double phase, double time, float noise, float previousNoise,
                  float character, float snap, double increment) noexcept;
}
