#include "content/library/UserPresetLibrary.h"

#include "content/formats/CompressedTree.h"
#include "content/files/FolderOverride.h"
#include "content/files/OrderedJobs.h"
#include "content/state/KitLimits.h"
#include "content/library/PortableFiles.h"
#include "content/state/SafeStateXml.h"

#include <juce_cryptography/juce_cryptography.h>

#include <algorithm>

namespace
{
const juce::Identifier indexType ("UserPresets"), presetType ("Preset"), importedType ("Imported"),
    slotProperty ("slot"), idProperty ("id"), nameProperty ("name"), keyProperty ("key"),
    revisionProperty ("revision"), versionProperty ("version");
const auto& kitType = UserPresetLibrary::kitType;
const auto& kitNameProperty = UserPresetLibrary::kitNameProperty;

const juce::String indexFileName ("Library.xml"), presetExtension (portableFiles::presetExtension), untitled (UserPresetLibrary::untitledKitName);

const juce::String indexMissing ("The User library index is missing. Restore Library.xml before saving."),
    indexUnreadable ("The User library index could not be read. Your presets have not been changed."),
    indexUnsupported ("Unsupported or invalid User library index. Your presets have not been changed."),
    invalidEntry ("The User library contains an invalid entry. Your presets have not been changed."),
    fileMissing ("A User preset file is missing: "),
    invalidPreset ("Invalid User preset."),
    changedBeforeReplacing ("This preset changed in another instance. Select it again before replacing or deleting it."),
    changedBeforeLoading ("This preset changed in another instance. Select it again before loading or deleting it."),
    cannotWrite ("Cannot write to the User preset folder."),
    indexNotSaved ("Could not save the User library index. The previous library is intact."),
    noLongerExists ("This User preset no longer exists."),
    cannotRead ("Cannot read this User preset."),
    damaged ("This User preset file could not be read."),
    bankNotSaved ("Could not save the soundbank. Your existing library is unchanged."),
    bankNotPublished ("Could not publish the soundbank. Your existing library is unchanged."),
    snapshotFailed ("Could not copy a preset into the soundbank."),
    diskFullForBank (AtomicFileWrite::diskFullMessage ("No presets were imported."));
const auto& diskFull = UserPresetLibrary::diskFull;

constexpr int idLength = 32;
constexpr juce::int64 maxIndexBytes = 16 << 20;

juce::Result fail (const juce::String& message) { return juce::Result::fail (message); }

bool isPresetId (const juce::String& text)
{
    return text.length() == idLength && text.containsOnly ("0123456789abcdef");
}

/** A whole, non-negative number written as digits only (or held as an int); -1 for anything else. */
int wholeNumber (const juce::var& value)
{
    const auto text = value.toString();
    if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
        return -1;
    return text.getIntValue();
}

juce::String newId() { return juce::Uuid().toString(); }

juce::String kitNameOf (const juce::ValueTree& kit)
{
    return kit.getProperty (kitNameProperty, untitled).toString();
}

juce::ValueTree presetEntry (int slot, const juce::String& id, const juce::String& name)
{
    juce::ValueTree entry (presetType);
    entry.setProperty (slotProperty, slot, nullptr);
    entry.setProperty (idProperty, id, nullptr);
    entry.setProperty (nameProperty, name, nullptr);
    return entry;
}

/** The kit tree a preset file holds; invalid when the content is not a whole, checked kit. A file
    that inflates to more than any kit can be, or whose bytes stop looking like a kit, is given up
    where that shows. */
juce::ValueTree readKit (juce::InputStream& in)
{
    return compressedTree::read (in, kitLimits::largestKitBytes, CheckedValueTree::kit()).tree;
}

/** Only the kit's own properties, its name among them, from the first bytes of a preset file;
    invalid when those do not look like a kit. */
juce::ValueTree readKitHead (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    auto limits = CheckedValueTree::kit();
    limits.maxValueBytes = kitLimits::largestRootValueBytes;
    return compressedTree::readRoot (in, limits);
}

/** Whether a file name is one the library writes: its index, or a preset file named by an id. */
bool isOwnFileName (const juce::String& name)
{
    return name == indexFileName
        || (name.endsWith (presetExtension) && isPresetId (name.dropLastCharacters (presetExtension.length())));
}

/** Copies a file byte for byte through a write that never leaves a partial copy behind. */
AtomicFileWrite::Outcome copyWhole (const juce::File& source, const juce::File& target, const AtomicFileWrite::Faults& faults)
{
    return AtomicFileWrite::write (target, [&source] (juce::OutputStream& out)
    {
        juce::FileInputStream in (source);
        return in.openedOk() && out.writeFromInputStream (in, -1) == in.getTotalLength();
    }, faults);
}

/** The index file's tree; invalid when it is too large to be an index or is not readable XML. */
juce::ValueTree readIndexXml (const juce::File& file)
{
    if (file.getSize() > maxIndexBytes)
        return {};

    juce::MemoryBlock text;
    if (! file.loadFileAsData (text))
        return {};

    return SafeStateXml::fromText (static_cast<const char*> (text.getData()), text.getSize());
}
} // namespace

//==============================================================================
const juce::String UserPresetLibrary::allSlotsUsed ("All 99 User presets are used. Replace or delete a preset to make room.");
const juce::String UserPresetLibrary::outOfMemory ("There is not enough memory for this User preset. Close other programs and try again.");
const juce::String UserPresetLibrary::diskFull (AtomicFileWrite::diskFullMessage ("Your presets have not been changed."));

UserPresetLibrary::UserPresetLibrary (juce::File folderToUse)
    : folder (std::move (folderToUse)), index (indexType)
{
}

juce::File UserPresetLibrary::defaultDirectory()
{
    return folderOrOverride ("ZURE_DRUMS_TEST_PRESET_LIBRARY",
                             juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                 .getChildFile ("Application Support")
                                 .getChildFile ("Vozi Vorev/ZURE DRUMS/User Presets"));
}

juce::File UserPresetLibrary::presetFile (const juce::String& id) const
{
    return folder.getChildFile (id + presetExtension);
}

juce::File UserPresetLibrary::indexFile() const
{
    return folder.getChildFile (indexFileName);
}

juce::String UserPresetLibrary::fingerprint (const juce::ValueTree& kit)
{
    juce::MemoryOutputStream bytes;
    kit.writeToStream (bytes);
    return juce::SHA256 (bytes.getData(), bytes.getDataSize()).toHexString();
}

bool UserPresetLibrary::isDamaged (const juce::Result& readResult)
{
    return readResult.getErrorMessage() == damaged;
}

void UserPresetLibrary::cacheSlot (int slot, const juce::String& id, const juce::String& name)
{
    auto& stub = slots[(size_t) slot];
    stub = {};
    if (id.isNotEmpty())
    {
        stub = juce::ValueTree (kitType);
        stub.setProperty (kitNameProperty, name, nullptr);
    }
    ids[(size_t) slot] = id;
}

//==============================================================================
juce::Result UserPresetLibrary::underLock (Access access, const std::function<juce::Result()>& work)
{
    // A kit can be large enough that memory runs out while it is read or written; the operation
    // then fails like any other instead of taking the host down.
    try
    {
        const Guard guard (folder);
        if (! guard.locked)
            return fail (guard.message);

        if (guard.writable && ! std::exchange (swept, true))
            removeAbandonedWrites();

        const auto current = readLocked (guard.writable);
        if (current.failed())
            return current;

        if (access == Access::write && ! guard.writable)
            return fail (cannotWrite);

        return work();
    }
    catch (const std::bad_alloc&)
    {
        return fail (outOfMemory);
    }
}

void UserPresetLibrary::removeAbandonedWrites() const
{
    // A temporary file is stale when nobody can be writing it any more. Age cannot tell that (a
    // save of a large kit on a busy machine takes minutes), but locks can: each temporary file,
    // whether written under the folder lock or staged ahead of it, is locked by its own writer
    // for as long as it exists, which the system ends with the writer's process however it dies. So a file whose own lock can be taken belongs to a write
    // whose process is gone. Only the library's own names are touched: a file that a portable
    // export or anything else writes into this folder is left alone.
    AtomicFileWrite::removeAbandoned (folder, isOwnFileName);
}

juce::Result UserPresetLibrary::readLocked (bool mayWrite)
{
    const auto file = indexFile();
    if (! file.existsAsFile())
        return revision.isEmpty() ? indexFilesWithoutIndex (mayWrite) : fail (indexMissing);

    const auto read = readIndexXml (file);
    if (! read.hasType (indexType))
        return fail (indexUnreadable);

    const auto readRevision = read.getProperty (revisionProperty).toString();
    if (wholeNumber (read.getProperty (versionProperty)) != 1 || readRevision.length() != idLength)
        return fail (indexUnsupported);

    if (readRevision == revision)
        return juce::Result::ok();

    // The cache changes only once the whole index has passed, so a bad index leaves the last
    // good list on show and is checked again by the next operation.
    std::array<juce::ValueTree, numSlots> readSlots;
    std::array<juce::String, numSlots> readIds;
    for (const auto& entry : read)
    {
        if (! entry.hasType (presetType))
            continue;

        const int slot = wholeNumber (entry.getProperty (slotProperty));
        const auto id = entry.getProperty (idProperty).toString();
        if (slot < 0 || slot >= numSlots || readIds[(size_t) slot].isNotEmpty() || ! isPresetId (id))
            return fail (invalidEntry);

        readIds[(size_t) slot] = id;
        if (! presetFile (id).existsAsFile())
            return fail (fileMissing + id);

        readSlots[(size_t) slot] = juce::ValueTree (kitType);
        readSlots[(size_t) slot].setProperty (kitNameProperty, entry.getProperty (nameProperty, untitled).toString(), nullptr);
    }

    slots = readSlots;
    ids = readIds;
    index = read;
    revision = readRevision;
    return juce::Result::ok();
}

juce::Result UserPresetLibrary::indexFilesWithoutIndex (bool mayWrite)
{
    // Preset files without an index are presets whose index was lost; leaving them out would
    // orphan them, and the first save would publish an index without them.
    struct Found
    {
        juce::File file;
        juce::Time modified;
    };
    std::vector<Found> found;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*" + presetExtension))
        if (isPresetId (file.getFileNameWithoutExtension()))
            found.push_back ({ file, file.getLastModificationTime() });

    std::sort (found.begin(), found.end(), [] (const Found& a, const Found& b)
    {
        return a.modified != b.modified ? a.modified < b.modified : a.file.getFileName() < b.file.getFileName();
    });

    auto rebuilt = juce::ValueTree (indexType);
    int slot = 0;
    for (const auto& preset : found)
    {
        if (slot == numSlots)
            break;

        // Only the first bytes are read, for the name: a new instance must not wait on whole kits,
        // let alone on a damaged one. A file that does not begin like a kit stays where it is,
        // unlisted, as the files no index names always do; damage further in is found, and
        // reported, when the preset is loaded.
        const auto head = readKitHead (preset.file);
        if (head.isValid())
            rebuilt.appendChild (presetEntry (slot++, preset.file.getFileNameWithoutExtension(), kitNameOf (head)), nullptr);
    }

    // A folder this process cannot write is listed all the same; the index it lacks is rebuilt
    // by each operation that reads it, since none can be published, so the whole list is
    // replaced each time.
    juce::String rebuiltRevision;
    if (slot > 0 && mayWrite)
    {
        const auto published = publish (rebuilt, rebuiltRevision);
        if (published.failed())
            return published;
    }

    for (int i = 0; i < numSlots; ++i)
        cacheSlot (i, {}, {});
    for (const auto& entry : rebuilt)
        cacheSlot (entry.getProperty (slotProperty), entry.getProperty (idProperty), entry.getProperty (nameProperty));
    index = rebuilt;
    revision = rebuiltRevision;
    return juce::Result::ok();
}

juce::Result UserPresetLibrary::publish (juce::ValueTree& newIndex, juce::String& newRevision) const
{
    newRevision = newId();
    newIndex.setProperty (revisionProperty, newRevision, nullptr);
    newIndex.setProperty (versionProperty, 1, nullptr);

    const auto xml = newIndex.createXml();
    const auto written = AtomicFileWrite::write (indexFile(), [&xml] (juce::OutputStream& out)
    {
        xml->writeTo (out);
        return true;
    }, faults);

    return written.written ? juce::Result::ok() : fail (written.diskFull ? diskFull : indexNotSaved);
}

//==============================================================================
juce::Result UserPresetLibrary::refresh()
{
    return underLock (Access::read, [] { return juce::Result::ok(); });
}

juce::Result UserPresetLibrary::read (int slot, juce::ValueTree& out, juce::String expectedId)
{
    return underLock (Access::read, [&]
    {
        if (slot < 0 || slot >= numSlots || ids[(size_t) slot].isEmpty())
            return fail (noLongerExists);
        if (ids[(size_t) slot] != expectedId)
            return fail (changedBeforeLoading);

        juce::FileInputStream in (presetFile (ids[(size_t) slot]));
        if (! in.openedOk())
            return fail (cannotRead);

        const auto kit = readKit (in);
        if (! kit.isValid())
            return fail (damaged);

        out = kit;
        return juce::Result::ok();
    });
}

juce::Result UserPresetLibrary::chooseSlot (int& slot, const juce::String& expectedId) const
{
    if (slot < 0)
    {
        const auto free = std::find_if (slots.begin(), slots.end(), [] (const juce::ValueTree& s) { return ! s.isValid(); });
        if (free == slots.end())
            return fail (allSlotsUsed);
        slot = (int) (free - slots.begin());
    }
    else if (slot >= numSlots)
    {
        return fail (invalidPreset);
    }
    else if (ids[(size_t) slot] != expectedId)
    {
        return fail (changedBeforeReplacing);
    }
    return juce::Result::ok();
}

juce::Result UserPresetLibrary::write (int& slot, juce::ValueTree tree, juce::String expectedId, juce::String importKey)
{
    return underLock (Access::write, [&]
    {
        if (importKey.isNotEmpty())
            for (const auto& entry : index)
                if (entry.hasType (importedType) && entry.getProperty (keyProperty).toString() == importKey)
                {
                    slot = -2;
                    return juce::Result::ok();
                }

        const auto chosen = chooseSlot (slot, expectedId);
        return chosen.failed() ? chosen : commit (slot, tree, importKey);
    });
}

juce::Result UserPresetLibrary::write (int& slot, StagedPreset& staged, juce::String expectedId)
{
    StagedPreset used (std::move (staged));
    return underLock (Access::write, [&]
    {
        const auto chosen = chooseSlot (slot, expectedId);
        if (chosen.failed())
            return chosen;

        return commitFile (slot, used.id, used.name, {}, [this, &used] (const juce::File& target)
        {
            const auto renamed = AtomicFileWrite::publish (used.file, target, faults);
            return renamed.written ? juce::Result::ok() : fail (renamed.diskFull ? diskFull : cannotWrite);
        });
    });
}

juce::Result UserPresetLibrary::stage (const juce::ValueTree& tree, StagedPreset& staged, const progressStreams::Report& report,
                                      const juce::MemoryBlock* reusable) const
{
    // Outside the lock, so outside underLock's care: memory that runs out is reported here.
    try
    {
        const auto folderMade = folder.createDirectory();
        if (folderMade.failed())
            return folderMade;

        const auto written = stageFile (kitNameOf (tree), [&tree, &report, reusable] (juce::OutputStream& out)
        {
            return compressedTree::write (tree, out, report, reusable);
        }, staged);

        return written.written ? juce::Result::ok() : fail (written.diskFull ? diskFull : written.streamErrorOr (cannotWrite));
    }
    catch (const std::bad_alloc&)
    {
        return fail (outOfMemory);
    }
}

juce::Result UserPresetLibrary::stageBankPreset (const juce::String& name, const std::function<bool (juce::OutputStream&)>& content,
                                                StagedPreset& staged) const
{
    const auto written = stageFile (name, content, staged);
    return written.written ? juce::Result::ok() : fail (written.diskFull ? diskFullForBank : bankNotSaved);
}

AtomicFileWrite::Outcome UserPresetLibrary::stageFile (const juce::String& name, const std::function<bool (juce::OutputStream&)>& content,
                                                       StagedPreset& staged) const
{
    StagedPreset made;
    made.id = newId();
    made.name = name;
    const auto written = AtomicFileWrite::stage (presetFile (made.id), content, faults, {}, made.file);
    if (written.written)
        staged = std::move (made);
    return written;
}

juce::Result UserPresetLibrary::commit (int slot, const juce::ValueTree& tree, const juce::String& importKey)
{
    // Always a new file under a new id: the old preset stays whole until the index that drops it
    // is in place.
    const auto id = tree.isValid() ? newId() : juce::String();
    return commitFile (slot, id, kitNameOf (tree), importKey, [this, &tree] (const juce::File& target)
    {
        const auto written = AtomicFileWrite::write (target, [&tree] (juce::OutputStream& out)
        {
            return compressedTree::write (tree, out);
        }, faults);

        return written.written ? juce::Result::ok() : fail (written.diskFull ? diskFull : written.streamErrorOr (cannotWrite));
    });
}

juce::Result UserPresetLibrary::commitFile (int slot, const juce::String& id, const juce::String& name,
                                            const juce::String& importKey, const PutFile& putFile)
{
    const auto folderMade = folder.createDirectory();
    if (folderMade.failed())
        return folderMade;

    auto newIndex = index.createCopy();
    const auto oldId = ids[(size_t) slot];

    if (id.isNotEmpty())
    {
        const auto put = putFile (presetFile (id));
        if (put.failed())
            return put;
    }

    for (int i = newIndex.getNumChildren(); --i >= 0;)
    {
        const auto entry = newIndex.getChild (i);
        if (entry.hasType (presetType) && wholeNumber (entry.getProperty (slotProperty)) == slot)
            newIndex.removeChild (i, nullptr);
    }

    if (id.isNotEmpty())
        newIndex.appendChild (presetEntry (slot, id, name), nullptr);

    if (importKey.isNotEmpty())
    {
        juce::ValueTree imported (importedType);
        imported.setProperty (keyProperty, importKey, nullptr);
        newIndex.appendChild (imported, nullptr);
    }

    juce::String newRevision;
    const auto published = publish (newIndex, newRevision);
    if (published.failed())
    {
        if (id.isNotEmpty())
            presetFile (id).deleteFile();
        return published;
    }

    index = newIndex;
    revision = newRevision;
    cacheSlot (slot, id, name);

    if (oldId.isNotEmpty())
        presetFile (oldId).deleteFile();

    return juce::Result::ok();
}

juce::Result UserPresetLibrary::appendFiles (const PresetFiles& staged, std::vector<int>& slotsUsed)
{
    return appendEach (staged.size(), [&staged] (size_t j) { return staged[j].second; },
                       [this, &staged] (size_t j, const juce::File& target)
                       {
                           return copyWhole (staged[j].first, target, faults);
                       }, slotsUsed);
}

juce::Result UserPresetLibrary::appendStaged (std::vector<StagedPreset>& staged, std::vector<int>& slotsUsed)
{
    auto used = std::move (staged);
    staged.clear();
    return appendEach (used.size(), [&used] (size_t j) { return used[j].name; },
                       [this, &used] (size_t j, const juce::File& target)
                       {
                           return AtomicFileWrite::publish (used[j].file, target, faults);
                       }, slotsUsed);
}

juce::Result UserPresetLibrary::appendEach (size_t count, const std::function<juce::String (size_t)>& nameOf,
                                            const std::function<AtomicFileWrite::Outcome (size_t, const juce::File&)>& putFile,
                                            std::vector<int>& slotsUsed)
{
    return underLock (Access::write, [&]
    {
        std::vector<int> free;
        for (int slot = 0; slot < numSlots; ++slot)
            if (! slots[(size_t) slot].isValid())
                free.push_back (slot);

        if (count == 0 || count > free.size())
            return fail ("This soundbank needs " + juce::String ((int) count) + " free User slots; "
                         + juce::String ((int) free.size()) + " are available. No presets were imported.");

        auto newIndex = index.createCopy();
        std::vector<juce::String> created;
        const auto removeCreated = [&]
        {
            for (const auto& id : created)
                presetFile (id).deleteFile();
        };

        for (size_t j = 0; j < count; ++j)
        {
            const auto id = newId();
            created.push_back (id);

            const auto copied = putFile (j, presetFile (id));
            if (! copied.written)
            {
                removeCreated();
                return fail (copied.diskFull ? diskFullForBank : bankNotSaved);
            }

            newIndex.appendChild (presetEntry (free[j], id, nameOf (j)), nullptr);
        }

        juce::String newRevision;
        const auto published = publish (newIndex, newRevision);
        if (published.failed())
        {
            removeCreated();
            return fail (published.getErrorMessage() == diskFull ? diskFullForBank : bankNotPublished);
        }

        // Once the index is published the presets are in; taking it over directly (rather than
        // re-reading it) means no later failure can make a retry add them a second time.
        index = newIndex;
        revision = newRevision;
        slotsUsed.clear();
        for (size_t j = 0; j < count; ++j)
        {
            cacheSlot (free[j], created[j], nameOf (j));
            slotsUsed.push_back (free[j]);
        }
        return juce::Result::ok();
    });
}

std::unique_ptr<UserPresetLibrary> UserPresetLibrary::copy() const
{
    auto made = std::make_unique<UserPresetLibrary> (folder);
    made->adopt (*this);
    made->faults = faults;
    return made;
}

void UserPresetLibrary::adopt (const UserPresetLibrary& worked)
{
    // Deep copies: neither object shares a tree with the other, whatever thread uses it next.
    for (size_t slot = 0; slot < slots.size(); ++slot)
        slots[slot] = worked.slots[slot].createCopy();
    ids = worked.ids;
    index = worked.index.createCopy();
    revision = worked.revision;
}

//==============================================================================
juce::Result UserPresetLibrary::snapshotFiles (const juce::File& staging, PresetFiles& copies)
{
    return underLock (Access::read, [&]
    {
        // The files are copied side by side, each flushed to the disk on its own, and met in slot
        // order, so that the first failure in that order is the one reported.
        std::vector<size_t> used;
        for (size_t slot = 0; slot < ids.size(); ++slot)
            if (ids[slot].isNotEmpty())
                used.push_back (slot);

        const auto copyOf = [&staging] (size_t i) { return staging.getChildFile (portableFiles::bankEntryName ((int) i + 1)); };
        std::vector<AtomicFileWrite::Outcome> outcomes (used.size());
        auto result = juce::Result::ok();
        orderedJobs::run (used.size(), [&] (size_t i)
        {
            outcomes[i] = copyWhole (presetFile (ids[used[i]]), copyOf (i), faults);
        }, [&] (size_t i)
        {
            if (! outcomes[i].written)
            {
                result = fail (outcomes[i].diskFull ? diskFull : snapshotFailed);
                return false;
            }
            copies.emplace_back (copyOf (i), slots[used[i]].getProperty (kitNameProperty).toString());
            return true;
        });
        return result;
    });
}
