#pragma once

#include "Plugin.h"

#include <memory>

/** MIDI and host state as a host hands them to a processor, for the tests of learning and
    mappings that start from the editor. */
namespace liveMidi
{
/** One short audio block carrying these messages; prepares the processor first if no host has. */
void play (Radir&, std::initializer_list<juce::MidiMessage>);

/** The learn-map index of a note or a controller on a channel 1..16. */
int noteSource (int channel, int note);
int controllerSource (int channel, int number);

/** A new processor restored from this one's saved host state. */
std::unique_ptr<Radir> reloaded (Radir&);
} // namespace liveMidi
