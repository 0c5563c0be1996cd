#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>

/** Opens the plug-in's editor in a window as a host does, lets it paint, and closes it again;
    false when the plug-in has no editor or it shows nothing. */
bool openEditorOnce (juce::AudioPluginInstance&, std::ostream&);
