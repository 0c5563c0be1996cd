/*
 * Gives tests access to parameters by ID, converting between plain units and the normalised 0..1
 * values that the framework stores. Lookups by ID go through one function that throws on an
 * unknown ID, so a misspelt name ends the test with a message. Snapshots work by position instead,
 * and are compared later against the same processor.
 */
#include "support/ParameterProbe.h"

#include <gtest/gtest.h>

#include <stdexcept>

juce::RangedAudioParameter& ParameterProbe::find (const juce::String& parameterID) const
{
    auto* parameter = parameters.getParameter (parameterID);
    if (parameter == nullptr)
        throw std::invalid_argument ("no parameter " + parameterID.toStdString());
    return *parameter;
}

float ParameterProbe::operator() (const juce::String& parameterID) const
{
    // Called only for its check: an unknown ID throws here, before the raw value pointer is used.
    find (parameterID);
    return parameters.getRawParameterValue (parameterID)->load();
}

float ParameterProbe::defaultOf (const juce::String& parameterID) const
{
    const auto& parameter = find (parameterID);
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

void ParameterProbe::set (const juce::String& parameterID, float plainValue) const
{
    auto& parameter = find (parameterID);
    // Listeners are told of the change, as they are for a host's write.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

std::vector<float> ParameterProbe::snapshot() const
{
    std::vector<float> values;
    for (auto* parameter : parameters.processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

juce::StringArray ParameterProbe::changedSince (const std::vector<float>& before) const
{
    juce::StringArray changed;
    const auto& all = parameters.processor.getParameters();
    // The comparison is exact, and a parameter beyond the end of the snapshot counts as changed.
    // One without an ID cannot be named, so it is left out.
    for (int i = 0; i < all.size(); ++i)
        if ((size_t) i >= before.size() || all[i]->getValue() != before[(size_t) i])
            if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (all[i]))
                changed.add (withID->paramID);
    return changed;
}
