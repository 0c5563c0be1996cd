#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <ostream>

using InstanceFactory = std::function<std::unique_ptr<juce::AudioPluginInstance>()>;

// What a DAW relies on when it reopens a project: sets a spread of automatable parameters on the
// given instance, moves its state into a fresh instance and compares every parameter there; the
// transport and record switches must come back off.
// Prints each mismatch and returns false when there is any.
bool checkStateRoundtrip (juce::AudioPluginInstance& source, int blockSize, const InstanceFactory& createFreshInstance,
                          std::ostream& out);
