#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Writes of a parameter made by the program, as the host should see them. An unknown ID writes
    nothing. */
namespace parameterWrites
{
/** Begin change gesture, set with host notification, end change gesture. */
void withGesture (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float plainValue);

/** Set with host notification and no gesture. */
void bare (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float plainValue);

/** Back to the parameter's default, inside a change gesture. */
void defaultWithGesture (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);
} // namespace parameterWrites
