#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>
#include <vector>

// The host-facing identity of a parameter: the format's stable ID where the parameter has one,
// otherwise its index.
juce::String parameterIdOf (const juce::AudioProcessorParameter& parameter);

// Every parameter a host automates: all automatable ones but the wrapper's own bypass.
std::vector<juce::AudioProcessorParameter*> automatableParameters (juce::AudioProcessor& processor);

// Matches the ID first, then the exact name; an unknown or ambiguous name is an error.
juce::AudioProcessorParameter& findParameter (juce::AudioProcessor& processor, const juce::String& idOrName);

// One tab-separated line per parameter after a header: index, id, name, value text, automatable.
void listParameters (const juce::AudioProcessor& processor, std::ostream& out);
