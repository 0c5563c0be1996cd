#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The program names a VST3 plug-in publishes through the unit information of its component.
//
// JUCE's hosting only reports programs that come with a program-change parameter, and JUCE-built
// plug-ins add that parameter only when they have more than one program, so a single-program
// plug-in shows no programs through AudioProcessor::getNumPrograms(). Hosts that read the root
// unit's program list do see that program; this reads the list the same way.
// Returns nothing for plug-ins of other formats or without unit information.
juce::StringArray readVst3UnitProgramNames (const juce::AudioPluginInstance& instance);
