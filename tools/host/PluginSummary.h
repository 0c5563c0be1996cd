#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>

// Prints what a DAW shows about a loaded plug-in, one "key: value" line per fact, so that
// scripts can check single lines.
void printPluginSummary (juce::AudioPluginInstance& instance, const juce::PluginDescription& description,
                         std::ostream& out);

// Whole numbers without a fraction, others with up to six decimals.
juce::String formatNumber (double value);
