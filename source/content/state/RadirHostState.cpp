#include "Plugin.h"

#include "content/state/KeepChildren.h"
#include "content/state/KitVoiceContent.h"
#include "content/state/SafeStateXml.h"
#include "content/state/StateMigration.h"
#include "content/state/StateXmlWriter.h"
#include "content/formats/StoredNumber.h"
#include "processor/ParameterWriter.h"

namespace
{
const juce::Identifier bankType ("Bank"), slotProperty ("slot"), viewType ("EditorView"), widthProperty ("width"),
    heightProperty ("height"), sharedProperty ("sharedUserPresets"), versionProperty ("formatVersion");

constexpr int maxEditorWidth = 1920, maxEditorHeight = 1440;

/** Mappings came with format 3; older states leave the current assignments alone. */
constexpr int firstVersionWithMappings = 3;

/** A slot's kit as the host's state gives it back. The state travels as XML, which returns every
    property as text; the format version goes back to the whole number it was saved as, because
    the preset check (and so the soundbank export) wants a number there, as in a preset file. */
juce::ValueTree restoredKit (const juce::ValueTree& kit)
{
    auto copy = kit.createCopy();
    const auto version = copy.getProperty (versionProperty);
    if (version.isString() && version.toString().length() <= 2 && version.toString().containsOnly ("0123456789")
        && version.toString().isNotEmpty())
        copy.setProperty (versionProperty, version.toString().getIntValue(), nullptr);
    return copy;
}

juce::ValueTree bank (int slot, const juce::ValueTree& kit)
{
    juce::ValueTree child (bankType);
    child.setProperty (slotProperty, slot, nullptr);
    child.appendChild (kit.createCopy(), nullptr);
    return child;
}
} // namespace

void Radir::getStateInformation (juce::MemoryBlock& destData)
{
    const MessageThreadHold hold (MessageThreadHold::Take::now);
    flushPerformance();
    const juce::ScopedLock lock (stateLock);

    auto state = kitTree();
    appendStatePresets (state);
    addMappings (state);

    juce::ValueTree view (viewType);
    view.setProperty (widthProperty, editorWidth.load(), nullptr);
    view.setProperty (heightProperty, editorHeight.load(), nullptr);
    state.appendChild (view, nullptr);

    stateXmlWriter::write (state, destData);
}

void Radir::setStateInformation (const void* data, int sizeInBytes)
{
    // Read and checked before the message thread is held, as the host's bytes may be large. A
    // state too large for the memory left changes nothing, like any other unreadable state.
    juce::ValueTree state;
    KitVoiceContent content;
    std::vector<float> values;
    try
    {
        SafeStateXml::RootParameters parameterValues;
        state = SafeStateXml::fromBinary (data, sizeInBytes, &parameterValues);
        if (! state.hasType (kitType))
            return;
        content = KitVoiceContent::fromKit (state);
        values = stateMigration::appliedValues (state, parameterValues, learnParameters);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }

    const MessageThreadHold hold (MessageThreadHold::Take::now);

    const auto view = state.getChildWithName (viewType);
    editorWidth.store (storedNumber::clamped (view.getProperty (widthProperty), 0, maxEditorWidth, 0));
    editorHeight.store (storedNumber::clamped (view.getProperty (heightProperty), 0, maxEditorHeight, 0));

    // Every view child goes, so that a stray second one cannot travel on inside the kit.
    keepChildren (state, [] (const juce::ValueTree& child) { return ! child.hasType (viewType); });
    state.removeProperty (sharedProperty, nullptr);

    const juce::ScopedLock lock (stateLock);
    readStatePresets (state);

    if (stateMigration::formatVersionOf (state) >= firstVersionWithMappings)
        readMappings (state);

    if (freshStandaloneStart)
        loadInit();
    else
        applyKit (state, std::move (content), values);

    // A restored state never starts playing or recording by itself.
    const ParameterWriter write (parameters);
    write.bare ("run", 0.0f);
    write.bare ("record", 0.0f);
}

void Radir::appendStatePresets (juce::ValueTree& state) const
{
    if (library != nullptr)
    {
        state.setProperty (sharedProperty, 1, nullptr);
        for (size_t i = 0; i < legacyPresets.size(); ++i)
            state.appendChild (bank ((int) i, legacyPresets[i]), nullptr);
        return;
    }

    for (size_t slot = 0; slot < banks.size(); ++slot)
        if (banks[slot].isValid())
            state.appendChild (bank ((int) slot, banks[slot]), nullptr);
}

void Radir::readStatePresets (const juce::ValueTree& state)
{
    // A deletion from before the restore can no longer be undone into the restored slots.
    forgetDeletedBank();
    legacyPresets.clear();
    if (library == nullptr)
        banks.fill ({});

    for (const auto& child : state)
    {
        if (! child.hasType (bankType))
            continue;

        // A writer may leave out a slot of 0, which the framework reads as 0.
        const int slot = storedNumber::clamped (child.getProperty (slotProperty, 0), -1, (int) banks.size(), -1);
        const auto kit = child.getChild (0);
        if (slot < 0 || slot >= (int) banks.size() || ! kit.hasType (kitType))
            continue;

        if (library != nullptr)
            legacyPresets.push_back (restoredKit (kit));
        else
            banks[(size_t) slot] = restoredKit (kit);
    }
    slotFileBytes.forgetReplaced (banks);
}
