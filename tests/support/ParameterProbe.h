#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Reads and arranges the values of a parameter tree by ID, in plain units, for tests. */
class ParameterProbe
{
public:
    explicit ParameterProbe (juce::AudioProcessorValueTreeState& tree) : parameters (tree) {}

    /** The value the engine reads. */
    float operator() (const juce::String& parameterID) const;
    float defaultOf (const juce::String& parameterID) const;

    /** Sets a value the way a host would, to arrange a test. */
    void set (const juce::String& parameterID, float plainValue) const;

    /** Every parameter's normalised value, in host order. */
    std::vector<float> snapshot() const;

    /** IDs whose value differs from the snapshot. */
    juce::StringArray changedSince (const std::vector<float>& before) const;

private:
    juce::RangedAudioParameter& find (const juce::String& parameterID) const;

    juce::AudioProcessorValueTreeState& parameters;
};
