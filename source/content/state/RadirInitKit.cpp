/*
 * Builds a complete kit in memory, with every learnable parameter at its default and the step
 * switches off, and loads it through applyKit like any other kit. Requests still pending from the
 * previous kit are cleared first, and the transport position is reset after the kit is in.
 */
#include "Plugin.h"

#include "content/state/StateMigration.h"
#include "processor/ParameterWriter.h"

namespace
{
bool isStepSwitch (const juce::String& parameterID)
{
    return parameterID.contains ("_s") && parameterID.endsWith ("on");
}
} // namespace

void Radir::loadInit()
{
    flushPerformance();
    const juce::ScopedLock lock (stateLock);

    juce::ValueTree kit (parameters.state.getType());
    kit.setProperty ("formatVersion", stateMigration::currentFormatVersion, nullptr);
    kit.setProperty ("kitName", "INIT", nullptr);

    for (const auto* parameter : learnParameters)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", parameter->paramID, nullptr);
        // Step switches are forced to 0 whatever their own default, so the pattern starts empty.
        param.setProperty ("value", isStepSwitch (parameter->paramID) ? 0.0f : ParameterWriter::plainDefault (*parameter), nullptr);
        kit.appendChild (param, nullptr);
    }

    for (auto& trigger : auditionTriggers)
        trigger.store (0);
    stepCommand.store (0);
    triggerStepRequest.store (false);
    learnTarget.store (-1);
    learnedTarget.store (-1);

    applyKit (kit);

    transportStep.store (0);
    currentStep.store (-1);
}
