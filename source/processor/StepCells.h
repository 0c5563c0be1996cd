#pragma once

#include "engine/MachineSize.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class Radir;

/** The six fields of one voice's step, in the order of stepFieldNames: on, vel, pitch, gate,
    prob, accent. Operations that move or compare whole steps walk them in this order. */
using StepCell = std::array<float, numStepFields>;

namespace stepCells
{
/** The step's fields as the engine reads them now, through the processor's cached values. */
StepCell read (const Radir&, int voice, int step) noexcept;

/** A cleared step: off, every other field at its parameter's default (the same for every step). */
StepCell cleared (juce::AudioProcessorValueTreeState&);
} // namespace stepCells
