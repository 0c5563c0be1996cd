#include "processor/ParameterWriter.h"

#include "Plugin.h"

juce::RangedAudioParameter* ParameterWriter::find (const juce::String& parameterID) const
{
    auto* parameter = parameters.getParameter (parameterID);
    jassert (parameter != nullptr);
    return parameter;
}

void ParameterWriter::gestured (juce::RangedAudioParameter& parameter, float plainValue)
{
    gesturedNormalised (parameter, parameter.convertTo0to1 (plainValue));
}

void ParameterWriter::gesturedNormalised (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void ParameterWriter::bare (juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

void ParameterWriter::bareIfChanged (juce::RangedAudioParameter& parameter, float plainValue)
{
    if (plainValue != parameter.convertFrom0to1 (parameter.getValue()))
        bare (parameter, plainValue);
}

float ParameterWriter::plainDefault (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

float ParameterWriter::storedPlain (const juce::RangedAudioParameter& parameter)
{
    // A restore sets the normalised form of the stored value and reads the plain value back, a
    // trip that moves some values of some ranges by a rounding step. Following the trip until it
    // stands still (a step or two) gives a value that every later restore keeps.
    constexpr int maxTrips = 8;
    float plain = parameter.convertFrom0to1 (parameter.getValue());
    for (int trip = 0; trip < maxTrips; ++trip)
    {
        const float restored = parameter.convertFrom0to1 (parameter.convertTo0to1 (plain));
        if (restored == plain)
            break;
        plain = restored;
    }
    return plain;
}

void ParameterWriter::gestured (const juce::String& parameterID, float plainValue) const
{
    if (auto* parameter = find (parameterID))
        gestured (*parameter, plainValue);
}

void ParameterWriter::bare (const juce::String& parameterID, float plainValue) const
{
    if (auto* parameter = find (parameterID))
        bare (*parameter, plainValue);
}

void ParameterWriter::toDefault (const juce::String& parameterID) const
{
    // The stored default goes in as it is, so that the value lands exactly where a fresh instance has it.
    if (auto* parameter = find (parameterID))
        gesturedNormalised (*parameter, parameter->getDefaultValue());
}

float ParameterWriter::plain (const juce::String& parameterID) const
{
    if (auto* value = parameters.getRawParameterValue (parameterID))
        return value->load();
    jassertfalse;
    return 0.0f;
}

void ParameterWriter::gestured (int voice, const juce::String& field, float plainValue) const
{
    gestured (Radir::id (voice, field), plainValue);
}

void ParameterWriter::bare (int voice, const juce::String& field, float plainValue) const
{
    bare (Radir::id (voice, field), plainValue);
}

void ParameterWriter::toDefault (int voice, const juce::String& field) const
{
    toDefault (Radir::id (voice, field));
}

float ParameterWriter::plain (int voice, const juce::String& field) const
{
    return plain (Radir::id (voice, field));
}
