/*
 * Holds the modulation choice names and builds parameter keys.
 */
#include "engine/VoiceModulation.h"

const juce::StringArray VoiceModulation::targetNames { "Off", "Pitch", "Filter cutoff", "Wavetable frame", "Level", "Pan", "Drive" };
const juce::StringArray VoiceModulation::shapeNames { "Sine", "Triangle", "Saw up", "Square", "Sample & hold" };
// Index-matched to beats: "1/4" at 3 is 1.0 beat.
const juce::StringArray VoiceModulation::divisionNames { "1/32", "1/16", "1/8", "1/4", "1/2", "1 bar", "2 bars", "4 bars" };

// For example, key (1, 2) gives "mod2Rate".
juce::String VoiceModulation::key (int lfo, int field)
{
    return "mod" + juce::String (lfo + 1) + fieldNames[field];
}
