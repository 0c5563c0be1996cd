#pragma once

#include "content/presets/FactoryPresets.h"
#include "engine/MachineSize.h"

#include <juce_core/juce_core.h>

/** The "Random" beat generator: a whole pattern in one of the factory styles, made from per-style
    kick templates, the styles' snare, hat and percussion templates and fixed rules for ghost notes,
    doublings, rolls and fills. Pure: the same style, bars, grid and seed always give the same
    pattern. Any thread; the editor calls it on the message thread. */
namespace musicalPatterns
{
/** The voices the rules place hits on, by voice index. */
enum Voice
{
    kick1, snare1, clap, closedHat, openHat, lowTom, highTom, percussion, snare2, midTom, kick2, subKick
};

/** A generated pattern, a plain value without heap memory. */
struct Pattern
{
    struct Cell
    {
        bool on = false;
        float velocity = 0.8f;
        float gate = 0.8f;
    };

    /** Indexed [voice][bar * stepsPerBar + step]. */
    Cell cells[numVoices][maxSteps] {};

    /** The style used (a drawn one when any style was asked for), bars 1..8, 8, 16 or 32 steps. */
    int style = 0;
    int bars = 1;
    int stepsPerBar = 16;
};

/** Four kick templates per style, in the styles' order: one bar of sixteenths, 'x' a hit. */
extern const char* const kicks[factoryPresets::numStyles][4];

/** A new pattern. A style outside 0..15 draws one; bars are held to 1..8; steps per bar other
    than 8 or 32 mean 16. */
Pattern generate (int style, int bars, int stepsPerBar, juce::int64 seed);
} // namespace musicalPatterns
