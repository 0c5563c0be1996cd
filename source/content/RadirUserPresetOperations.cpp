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

    const auto now = libraryClock();
    if (! force && now - lastLibraryRefresh < refreshIntervalMs)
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
        name = name.trim().substring (0, UserPresetLibrary::maxNameLength);
        if (name.isEmpty())
            name = kit.getProperty (kitNameProperty, UserPresetLibrary::untitledKitName).toString();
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
        else
        {
            if (slot < 0)
            {
                const auto free = freeBanks();
                if (free.empty())
                {
                    libraryStatus = UserPresetLibrary::allSlotsUsed;
                    return -1;
                }
                slot = free.front();
            }

            banks[(size_t) slot] = kit;
            libraryStatus = {};
        }

        parameters.state.setProperty (kitNameProperty, name, nullptr);
        if (deletedBankSlot == slot)
            forgetDeletedBank();
    }

    userPresetsChanged();
    return slot;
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

void Radir::mirrorLibrary (const juce::Result& result)
{
    copyLibraryStubs();
    libraryStatus = result.getErrorMessage();
}

void Radir::copyLibraryStubs()
{
    for (size_t slot = 0; slot < banks.size(); ++slot)
        banks[slot] = library->slots[slot].createCopy();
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
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}
