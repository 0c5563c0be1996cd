#include "Plugin.h"

#include "processor/ParameterWriter.h"

#include <algorithm>

namespace
{
const auto& kitNameProperty = UserPresetLibrary::kitNameProperty;

/** A refresh within this long of the last one reports that one's outcome instead. */
constexpr juce::uint32 refreshIntervalMs = 750;

bool isSlot (int slot) noexcept
{
    return juce::isPositiveAndBelow (slot, UserPresetLibrary::numSlots);
}
} // namespace

void Radir::enableSharedUserPresets (const juce::File& folder)
{
    const juce::ScopedLock lock (stateLock);
    library = std::make_unique<UserPresetLibrary> (folder);
    refreshUserPresets (true);
}

bool Radir::refreshUserPresets (bool force)
{
    const juce::ScopedLock lock (stateLock);
    if (library == nullptr)
        return true;

    // A file operation's worker may hold the folder lock for a while; its finish brings the list
    // up to date, and waiting for the lock here would only stall the editor.
    const auto now = libraryClock();
    if ((! force && now - lastLibraryRefresh < refreshIntervalMs) || presetFileJobs.busy())
        return libraryStatus.isEmpty();

    lastLibraryRefresh = now;
    auto result = library->refresh();

    // Older presets from a restored state move into the library one by one. The import key makes
    // a preset that any instance already moved come back as -2 instead of a second copy.
    while (result.wasOk() && ! legacyPresets.empty())
    {
        const auto& kit = legacyPresets.front();
        int slot = -1;
        result = library->write (slot, kit.createCopy(), {}, UserPresetLibrary::fingerprint (kit));
        if (result.wasOk())
            legacyPresets.erase (legacyPresets.begin());
    }

    mirrorLibrary (result);
    if (result.failed() && ! legacyPresets.empty())
        libraryStatus << " " << (int) legacyPresets.size() << " older saved presets are waiting to import.";

    // Another instance filled the slot, so the deleted preset has nowhere to go back to.
    if (isSlot (deletedBankSlot) && banks[(size_t) deletedBankSlot].isValid())
        forgetDeletedBank();

    return result.wasOk();
}

int Radir::saveUserPreset (int slot, juce::String name)
{
    if (slot < -1 || slot >= UserPresetLibrary::numSlots)
        return -1;

    // Hits recorded up to now belong to the saved pattern.
    flushPerformance();
    {
        const juce::ScopedLock lock (stateLock);

        auto kit = kitTree();
        name = savedPresetName (kit, name);
        kit.setProperty (kitNameProperty, name, nullptr);

        // A preset that could not be exported is not saved either, and says why in the words the
        // export would use.
        juce::String tooLarge;
        if (! checkPortableSize (kit, tooLarge))
        {
            libraryStatus = tooLarge;
            return -1;
        }

        if (library != nullptr)
        {
            const auto expectedId = slot < 0 ? juce::String() : library->ids[(size_t) slot];
            const auto result = library->write (slot, kit, expectedId, {});
            mirrorLibrary (result);
            if (result.failed())
                return -1;
        }
        else if (! storeLocalPreset (slot, kit))
        {
            return -1;
        }

        presetSaved (slot, name);
    }

    userPresetsChanged();
    return slot;
}

bool Radir::startSavingUserPreset (int slot, juce::String name)
{
    if (presetFileJobs.busy())
        return false;

    if (slot < -1 || slot >= UserPresetLibrary::numSlots)
    {
        presetFileOutcome = PresetFileOutcome { PresetFileOutcome::Operation::save };
        return true;
    }

    // Everything the save needs is taken now, on this thread: the parameters as a tree, the
    // voices' samples and tables as the immutable objects they are, and a copy of the library's
    // cache for the worker. Encoding the samples, compressing and writing happen on the worker.
    flushPerformance();
    juce::ValueTree kit;
    KitVoiceContent content;
    juce::String expectedId;
    std::shared_ptr<UserPresetLibrary> worker;
    juce::var nameBefore;
    {
        const juce::ScopedLock lock (stateLock);
        kit = kitParameterTree();
        content = voiceContent();
        name = savedPresetName (kit, name);
        kit.setProperty (kitNameProperty, name, nullptr);
        nameBefore = parameters.state.getProperty (kitNameProperty);

        if (library != nullptr)
        {
            expectedId = slot < 0 ? juce::String() : library->ids[(size_t) slot];
            worker = library->copy();
        }
    }

    return startPresetFileJob ("Saving " + name + " to User", [this, kit, content, slot, expectedId, worker, name, nameBefore]
                                                               (const PresetFileJobs::Progress& report) mutable
    {
        // A job told to stop runs through quickly: every later step hears the same answer.
        content.appendTo (kit, progressStreams::phase (report, 0.0, 0.1));
        auto result = juce::Result::ok();
        if (worker != nullptr)
        {
            UserPresetLibrary::StagedPreset staged;
            result = worker->stage (kit, staged, progressStreams::phase (report, 0.1, 1.0));
            if (result.wasOk())
                result = worker->write (slot, staged, expectedId);

            // The encoded kit is freed here, not on the message thread.
            kit = {};
        }

        return [this, result, kit, slot, worker, name, nameBefore]() mutable
        {
            PresetFileOutcome outcome { PresetFileOutcome::Operation::save };
            {
                const juce::ScopedLock lock (stateLock);
                if (worker != nullptr && library != nullptr)
                {
                    adoptLibraryWork (*worker, result);
                    outcome.succeeded = result.wasOk();
                }
                else
                {
                    outcome.succeeded = storeLocalPreset (slot, kit);
                }

                if (outcome.succeeded)
                {
                    // A kit loaded meanwhile keeps its own name.
                    if (parameters.state.getProperty (kitNameProperty) == nameBefore)
                        presetSaved (slot, name);
                    else if (deletedBankSlot == slot)
                        forgetDeletedBank();
                }
            }

            outcome.slot = outcome.succeeded ? slot : -1;
            outcome.name = name;
            outcome.error = outcome.succeeded ? juce::String() : libraryStatus;
            presetFileOutcome = outcome;
            if (outcome.succeeded)
                userPresetsChanged();
        };
    });
}

juce::String Radir::savedPresetName (const juce::ValueTree& kit, juce::String name)
{
    name = name.trim().substring (0, UserPresetLibrary::maxNameLength);
    return name.isNotEmpty() ? name : kit.getProperty (kitNameProperty, UserPresetLibrary::untitledKitName).toString();
}

bool Radir::storeLocalPreset (int& slot, const juce::ValueTree& kit)
{
    if (slot < 0)
    {
        const auto free = freeBanks();
        if (free.empty())
        {
            libraryStatus = UserPresetLibrary::allSlotsUsed;
            return false;
        }
        slot = free.front();
    }

    banks[(size_t) slot] = kit;
    libraryStatus = {};
    return true;
}

void Radir::presetSaved (int slot, const juce::String& name)
{
    parameters.state.setProperty (kitNameProperty, name, nullptr);
    if (deletedBankSlot == slot)
        forgetDeletedBank();
}

bool Radir::loadBank (int slot)
{
    flushPerformance();
    if (! isSlot (slot))
        return false;

    const juce::ScopedLock lock (stateLock);
    if (! banks[(size_t) slot].isValid())
        return false;

    auto kit = banks[(size_t) slot].createCopy();
    if (library != nullptr)
    {
        const auto result = library->read (slot, kit, library->ids[(size_t) slot]);
        mirrorLibrary (result);
        if (result.failed())
            return false;
    }

    // Loading a preset neither starts nor stops playback.
    const ParameterWriter write (parameters);
    const auto run = write.plain ("run");
    try
    {
        applyKit (kit);
    }
    catch (const std::bad_alloc&)
    {
        // The kit's samples are decoded before anything of the current kit is replaced.
        libraryStatus = UserPresetLibrary::outOfMemory;
        return false;
    }
    write.bare ("run", run);
    return true;
}

bool Radir::deleteBank (int slot)
{
    {
        const juce::ScopedLock lock (stateLock);
        if (! isSlot (slot) || ! banks[(size_t) slot].isValid())
            return false;

        auto full = banks[(size_t) slot].createCopy();
        if (library != nullptr)
        {
            const auto expectedId = library->ids[(size_t) slot];
            auto result = library->read (slot, full, expectedId);

            // A damaged preset can still be deleted, only not brought back: the user must never
            // be stuck with a slot that neither loads nor goes away.
            if (UserPresetLibrary::isDamaged (result))
            {
                full = {};
                result = juce::Result::ok();
            }

            if (result.wasOk())
            {
                int target = slot;
                result = library->write (target, {}, expectedId, {});
            }

            mirrorLibrary (result);
            if (result.failed())
                return false;
        }
        else
        {
            banks[(size_t) slot] = {};
        }

        // One step of undo: an earlier deleted preset is dropped.
        forgetDeletedBank();
        if (full.isValid())
        {
            deletedBank = full;
            deletedBankSlot = slot;
        }
    }

    userPresetsChanged();
    return true;
}

int Radir::undoBankDeletion()
{
    int slot = -1;
    {
        const juce::ScopedLock lock (stateLock);
        slot = deletedBankSlot;
        if (! isSlot (slot) || ! deletedBank.isValid() || banks[(size_t) slot].isValid())
            return -1;

        if (library != nullptr)
        {
            // An empty expected id: the slot must still be free in the folder too.
            int target = slot;
            const auto result = library->write (target, deletedBank.createCopy(), {}, {});
            mirrorLibrary (result);
            if (result.failed())
                return -1;
        }
        else
        {
            banks[(size_t) slot] = deletedBank;
        }

        forgetDeletedBank();
    }

    userPresetsChanged();
    return slot;
}

void Radir::adoptLibraryWork (const UserPresetLibrary& worked, const juce::Result& result)
{
    library->adopt (worked);
    mirrorLibrary (result);
}

void Radir::mirrorLibrary (const juce::Result& result)
{
    copyLibraryStubs();
    libraryStatus = result.getErrorMessage();
}

void Radir::copyLibraryStubs()
{
    for (size_t slot = 0; slot < banks.size(); ++slot)
        banks[slot] = library->slots[slot].createCopy();
    slotFileBytes.forgetReplaced (banks);
}

std::vector<int> Radir::freeBanks() const
{
    std::vector<int> free;
    for (int slot = 0; slot < UserPresetLibrary::numSlots; ++slot)
        if (! banks[(size_t) slot].isValid())
            free.push_back (slot);
    return free;
}

void Radir::forgetDeletedBank()
{
    deletedBank = {};
    deletedBankSlot = -1;
}

void Radir::userPresetsChanged()
{
    // Every change of the slot list passes here: file bytes kept for a kit that left its slot go.
    slotFileBytes.forgetReplaced (banks);
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}
