#include "Plugin.h"

#include "content/KeepChildren.h"
#include "content/KitVoiceContent.h"
#include "content/StateMigration.h"
#include "content/StoredNumber.h"
#include "processor/ParameterWriter.h"

namespace
{
const juce::Identifier paramType ("PARAM"), idProperty ("id"), valueProperty ("value"), versionProperty ("formatVersion");

/** Leaves only the kit's parameter values: wavetables, samples, presets, mappings and anything
    unknown go (a foreign child kept in the live state would travel into every later save), and so
    does a parameter child without a finite value, which must never reach its parameter. A value
    read from text stays as the number it reads as, so the framework does not read it again. */
void keepOnlyParameterValues (juce::ValueTree& kit)
{
    keepChildren (kit, [] (const juce::ValueTree& child) {
        double value = 0.0;
        if (! child.hasType (paramType) || ! storedNumber::finite (child.getProperty (valueProperty), value))
            return false;
        juce::ValueTree (child).setProperty (valueProperty, value, nullptr);
        return true;
    });
}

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

void Radir::applyKit (juce::ValueTree kit)
{
    if (! kit.hasType (parameters.state.getType()))
        return;

    const juce::ScopedLock lock (stateLock);
    startFreshKit();

    auto content = KitVoiceContent::fromKit (kit);
    keepOnlyParameterValues (kit);
    stateMigration::completeParameterValues (kit, learnParameters);

    parameters.replaceState (kit);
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
