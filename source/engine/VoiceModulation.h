#pragma once

#include <juce_core/juce_core.h>

/** The two LFOs of one voice. */
class VoiceModulation
{
public:
    static constexpr int numLfos = 2;
    static constexpr int numFields = 7;

    /** LFO field names, in the order of each LFO's parameters. */
    static constexpr const char* fieldNames[numFields] = { "Target", "Shape", "Rate", "Depth", "Sync", "Division", "Retrigger" };

    /** Length of each division in beats, same index as divisionNames. */
    static constexpr double beats[8] = { 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 };

    static const juce::StringArray targetNames;
    static const juce::StringArray shapeNames;
    static const juce::StringArray divisionNames;

    /** "mod" + (lfo + 1) + field name; lfo 0 or 1, field 0..6. */
    static juce::String key (int lfo, int field);
};
