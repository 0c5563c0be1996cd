#pragma once

#include <juce_core/juce_core.h>

#include <iterator>

namespace drumModels
{
    /** The drum model choices of every voice. */
    extern const juce::StringArray families;

    /** The kind of drum a voice plays, which picks its recipe in every model. */
    enum class DrumClass { kick, snare, clap, hat, tom, perc };

    /** The drum class of each voice. A table of static storage, where one local to classOf is
        built again on the stack at every call the compiler cannot fold. */
    inline constexpr DrumClass voiceClasses[] { DrumClass::kick, DrumClass::snare, DrumClass::clap,
                                                DrumClass::hat,  DrumClass::hat,   DrumClass::tom,
                                                DrumClass::tom,  DrumClass::perc,  DrumClass::snare,
                                                DrumClass::tom,  DrumClass::kick,  DrumClass::kick };

    /** The drum class of a voice index; indices outside 0..11 play as percussion. */
    constexpr DrumClass classOf (int voice) noexcept
    {
        return voice >= 0 && voice < (int) std::size (voiceClasses) ? voiceClasses[voice] : DrumClass::perc;
    }

    /** Where a model takes its sines and exponentials from: the library, exact to the last bit, or
        polynomials within 1e-8, a fraction of the cost. Only a sound that is rounded to steps
        afterwards (a crusher ahead, model 3's own grid) can tell them apart. */
    enum class Maths { library, polynomial };

    /** One sample of drum model 1..4 (any other number plays model 4) for a voice.

        phase is the unwrapped phase in cycles since the trigger (so partials at non-integer
        ratios run on as continuous sinusoids), time the seconds since the trigger, noise this
        sample's white noise in [-1, 1) and previousNoise the one before, character and snap the
        voice's controls, increment the phase increment per sample; model 3 always takes the
        library's maths, as it rounds to a grid itself. Pure: the same arguments
        always give the same value, from any thread, without allocating. */
    float render (int model, int voice, double phase, double time, float noise, float previousNoise,
                  float character, float snap, double increment, Maths maths = Maths::library) noexcept;
}
