#include "processor/StepCells.h"

#include "Plugin.h"
#include "processor/ParameterWriter.h"

namespace stepCells
{
namespace
{
/** Where each field of stepFieldNames sits in a step's row of the processor's cached values. */
constexpr int cachedField[numStepFields] = { Radir::stepOn, Radir::stepVel, Radir::stepPitch,
                                             Radir::stepGate, Radir::stepProb, Radir::stepAccent };
} // namespace

StepCell read (const Radir& radir, int voice, int step) noexcept
{
    StepCell cell;
    for (int k = 0; k < numStepFields; ++k)
        cell[(size_t) k] = load (radir.stepValues[voice][step][cachedField[k]]);
    return cell;
}

StepCell cleared (juce::AudioProcessorValueTreeState& parameters)
{
    // "on" clears to off whatever its default: the first steps of some voices default to on.
    StepCell cell {};
    for (int k = 1; k < numStepFields; ++k)
        if (auto* first = parameters.getParameter (Radir::stepID (0, 0, stepFieldNames[k])))
            cell[(size_t) k] = ParameterWriter::plainDefault (*first);
    return cell;
}
} // namespace stepCells
