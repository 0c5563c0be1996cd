#pragma once

#include "PluginLoader.h"

#include <ostream>

// How long a host waits for this plug-in when it opens a project: each round creates an instance
// from the already scanned description, prepares it and destroys it. Prints the median and the
// fastest wall-clock time of each phase over the rounds; a measuring aid, not a check, since wall
// time on a shared machine is only as steady as the machine. The loader's scan time, measured when
// the host started, is printed with them.
void timeInstantiation (PluginLoader& loader, const juce::PluginDescription& description, double sampleRate,
                        int blockSize, int rounds, std::ostream& out);
