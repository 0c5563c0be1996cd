/*
 * Looks a parameter up by ID and sets it through the host-notifying call, with or without a
 * gesture around it. Plain values are first converted to the 0 to 1 scale which that call takes.
 */
#include "processor/ParameterWrites.h"

namespace parameterWrites
{
namespace
{
void gestured (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace

void withGesture (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float plainValue)
{
    if (auto* parameter = state.getParameter (parameterID))
        gestured (*parameter, parameter->convertTo0to1 (plainValue));
}

void bare (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float plainValue)
{
    if (auto* parameter = state.getParameter (parameterID))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void defaultWithGesture (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    // The default is already normalised, so it goes in without a conversion.
    if (auto* parameter = state.getParameter (parameterID))
        gestured (*parameter, parameter->getDefaultValue());
}
} // namespace parameterWrites
