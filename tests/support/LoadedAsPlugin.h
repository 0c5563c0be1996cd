#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Makes the process look like a VST3 plug-in loaded by a host for as long as it lives. */
struct LoadedAsPlugin
{
    LoadedAsPlugin() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3; }
    ~LoadedAsPlugin() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }
    const juce::AudioProcessor::WrapperType previous = juce::PluginHostType::getPluginLoadedAs();
};
