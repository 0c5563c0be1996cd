#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The state as the processor hands it to a host that stores it in a project.
void savePluginState (juce::AudioProcessor& processor, const juce::File& file);
void loadPluginState (juce::AudioProcessor& processor, const juce::File& file);
