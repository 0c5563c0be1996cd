#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <ostream>

// How long a host waits for this plug-in when it opens a project: each round creates an instance
// from the already scanned description, prepares it and destroys it. Prints the median and the
// fastest wall-clock time of each phase over the rounds; a measuring aid, not a check, since wall
// time on a shared machine is only as steady as the machine. The scan's time, measured when the
// host started, is printed with them.
void timeInstantiation (const juce::PluginDescription& description, double sampleRate, int blockSize, int rounds,
                        double scanMilliseconds, std::ostream& out);
