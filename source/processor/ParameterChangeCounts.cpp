/*
 * Wires one listener per group and row to its change count, registers it for the parameters to be
 * watched, and removes those registrations on destruction.
 */
#include "processor/ParameterChangeCounts.h"

ParameterChangeCounts::ParameterChangeCounts (juce::AudioProcessorValueTreeState& tree) noexcept : parameters (tree)
{
    // Each raiser keeps a pointer into this object's own array, so the object must stay at one
    // address.
    for (int group = 0; group < numGroups; ++group)
        for (int row = 0; row < numRows; ++row)
            raisers[group][row].count = &changes[group][row];
}

ParameterChangeCounts::~ParameterChangeCounts()
{
    for (auto& [parameterID, raiser] : watched)
        parameters.removeParameterListener (parameterID, raiser);
}

void ParameterChangeCounts::watch (Group group, int row, juce::StringRef parameterID)
{
    jassert (group >= 0 && group < numGroups && row >= 0 && row < numRows);
    auto* raiser = &raisers[group][row];
    parameters.addParameterListener (parameterID, raiser);
    watched.emplace_back (juce::String (parameterID), raiser);
}
