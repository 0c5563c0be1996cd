#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** The groups from a parameter tree's root down to a parameter, as
    juce::AudioProcessorParameterGroup::getGroupsForParameter gives them, found at once when the
    parameter sits directly in the root at its own index (where every parameter of this plug-in
    sits); nothing when it does not, and the framework's own search must answer.

    JUCE 7's VST3 wrapper asks this for every parameter while it is instantiated, and its search
    walks the tree from the start each time: for 21,635 parameters, most of a host's loading time. */
std::optional<juce::Array<const juce::AudioProcessorParameterGroup*>>
    shortcutGroupsForParameter (const juce::AudioProcessorParameterGroup& tree, juce::AudioProcessorParameter* parameter) noexcept;
