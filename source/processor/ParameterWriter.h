#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Writes parameters of the tree by ID from program code, in plain values; message thread only.

    A gestured write is what a user's edit looks like to the host (begin gesture, set, end gesture);
    a bare write is the set alone, for the processor's own disarms and switch-offs. An ID that the
    tree does not hold is ignored.
*/
class ParameterWriter
{
public:
    explicit ParameterWriter (juce::AudioProcessorValueTreeState& tree) noexcept : parameters (tree) {}

    void gestured (const juce::String& parameterID, float plainValue) const;
    void bare (const juce::String& parameterID, float plainValue) const;

    /** Gestured write of the parameter's own default. */
    void toDefault (const juce::String& parameterID) const;

    /** The voice's field, with the ID "v" + voice + "_" + field. */
    void gestured (int voice, const juce::String& field, float plainValue) const;
    void bare (int voice, const juce::String& field, float plainValue) const;
    void toDefault (int voice, const juce::String& field) const;
    float plain (int voice, const juce::String& field) const;

    /** The current plain value; 0 for an unknown ID. */
    float plain (const juce::String& parameterID) const;

    static void gestured (juce::RangedAudioParameter&, float plainValue);
    static void bare (juce::RangedAudioParameter&, float plainValue);

    /** A bare write only when the plain value differs from the parameter's, as the framework's
        tree compares when it restores a state. */
    static void bareIfChanged (juce::RangedAudioParameter&, float plainValue);

    /** Gestured write of a normalised value (0..1), for learned controllers and toggles, which
        work on the host's scale whatever the parameter's range. */
    static void gesturedNormalised (juce::RangedAudioParameter&, float normalisedValue);
    static float plainDefault (const juce::RangedAudioParameter&);

    /** The current plain value as a saved kit holds it: one that a restore brings back exactly,
        so that saving what was restored gives the same kit again. */
    static float storedPlain (const juce::RangedAudioParameter&);

    juce::AudioProcessorValueTreeState& parameters;

private:
    juce::RangedAudioParameter* find (const juce::String& parameterID) const;
};
