#include "Plugin.h"

#include "content/state/KitVoiceContent.h"
#include "content/state/StateMigration.h"
#include "processor/ParameterWriter.h"

#include <cmath>

namespace
{
const juce::Identifier paramType ("PARAM"), idProperty ("id"), valueProperty ("value"), versionProperty ("formatVersion");

/** The voices' current tables and samples, each store copied under its own lock. */
KitVoiceContent currentVoiceContent (const Radir& radir)
{
    KitVoiceContent content;
    content.tables = radir.tableStore.snapshot();
    content.samples = radir.sampleStore.snapshot();
    return content;
}

/** Every voice gets the kit's table and sample, or none: back to the built-in wave and to synthesis. */
void publishVoiceContent (Radir& radir, KitVoiceContent content)
{
    radir.tableStore.publish (std::move (content.tables));
    radir.sampleStore.publish (std::move (content.samples));
}
} // namespace

juce::ValueTree Radir::kitTree()
{
    const juce::ScopedLock lock (stateLock);
    auto kit = kitParameterTree();
    voiceContent().appendTo (kit);
    return kit;
}

KitVoiceContent Radir::voiceContent() const
{
    return currentVoiceContent (*this);
}

juce::ValueTree Radir::kitParameterTree()
{
    const juce::ScopedLock lock (stateLock);

    // Built from the parameters rather than copied from the framework's state tree, which lists
    // them in the order it first met their IDs and may hold IDs that name no parameter.
    juce::ValueTree kit (parameters.state.getType());
    kit.copyPropertiesFrom (parameters.state, nullptr);
    kit.setProperty (versionProperty, stateMigration::currentFormatVersion, nullptr);

    for (const auto* parameter : learnParameters)
    {
        juce::ValueTree param (paramType);
        param.setProperty (idProperty, parameter->paramID, nullptr);
        param.setProperty (valueProperty, ParameterWriter::storedPlain (*parameter), nullptr);
        kit.appendChild (param, nullptr);
    }

    return kit;
}

void Radir::applyKit (const juce::ValueTree& kit)
{
    if (! kit.hasType (parameters.state.getType()))
        return;

    // First, as the steps that may run out of memory for a large kit: nothing has changed yet.
    applyKit (kit, KitVoiceContent::fromKit (kit), stateMigration::appliedValues (kit, learnParameters));
}

void Radir::applyKit (const juce::ValueTree& kit, KitVoiceContent content, const std::vector<float>& values)
{
    const juce::ScopedLock lock (stateLock);
    startFreshKit();

    // The live state tree stays and only the parameters that change are written: replacing the
    // tree would make the framework connect every parameter to a new child and write each one,
    // which a host restoring the same state again and again pays for in full every time. The
    // framework's own timer brings the tree's children up to date with what changed.
    for (size_t i = 0; i < values.size(); ++i)
        if (! std::isnan (values[i]))
            ParameterWriter::bareIfChanged (*learnParameters[i], values[i]);

    parameters.state.copyPropertiesFrom (kit, nullptr);
    ParameterWriter (parameters).bare ("record", 0.0f);
    publishVoiceContent (*this, std::move (content));

    // Last, so that the engine's reset sees the whole kit.
    kitReset.store (true);
}

void Radir::startFreshKit()
{
    stepEntry.store (false);
    stepCursor.store (0);
    hearStep.store (-1);
    stepEntryChanged.store (true);
    editAudition.store (-1);
    patternGeneration.fetch_add (1);
    takeUndoAvailable.store (false);
    lastTakeId = 0;

    for (auto& voice : takeBackup)
        for (auto& step : voice)
            step.saved = false;
}
