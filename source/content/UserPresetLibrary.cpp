/*
 * Keeps the User presets in a folder that several instances share: one compressed file per preset,
 * named by a random id, and an XML index that maps slots to ids and names. Reads and changes of
 * the list run through underLock, which locks the folder, re-reads the index if its revision has
 * changed and then works on the cached slots, ids and index. A change writes new preset files
 * first, publishes a new index next and updates the cache last, so a failure on the way leaves the
 * old list valid.
 */
#include "content/UserPresetLibrary.h"

#include "content/CompressedTree.h"
#include "content/FolderOverride.h"
#include "content/PortableFiles.h"
#include "content/SafeStateXml.h"
#include "engine/samples/DrumSample.h"
#include "processor/ParameterVocabulary.h"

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

// isDamaged tells a damaged file from other failures by the text of damaged, so no other message
// here may have the same words.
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
    snapshotFailed ("Could not copy a preset into the soundbank.");

constexpr int idLength = 32;
constexpr juce::int64 maxIndexBytes = 16 << 20;

/** The largest kit this program writes: twelve samples of the longest stereo length and twelve
    wavetables of the most cycles, both as base-64 text, and the parameters, with room to spare. A
    preset file that inflates to more than this is not one of ours. */
constexpr juce::uint64 base64Bytes (juce::uint64 bytes) { return (bytes + 2) / 3 * 4 + 32; }
// Base-64 turns each started group of 3 bytes into 4 characters: for the wavetable part, 1,048,576
// bytes make 1,398,104 characters, plus 32 spare. The limit stops a small file from inflating
// without end when readKit unpacks it.
constexpr juce::uint64 maxPresetBytes = numVoices * (base64Bytes ((juce::uint64) DrumSample::maxFrames * 2 * sizeof (float))
                                                     + base64Bytes (1 << 20))
                                        + (32 << 20);

juce::Result fail (const juce::String& message) { return juce::Result::fail (message); }

// An id from the index becomes a file name, so 32 lowercase hexadecimal digits are the only form
// accepted: no slash or dot can lead out of the folder.
bool isPresetId (const juce::String& text)
{
    return text.length() == idLength && text.containsOnly ("0123456789abcdef");
}

/** A whole, non-negative number written as digits only (or held as an int); -1 for anything else. */
int wholeNumber (const juce::var& value)
{
    // Nine digits at most, because 999999999 still fits an int while ten digits may not. "7" gives
    // 7; "-1", "1.0" and an empty text give -1.
    const auto text = value.toString();
    if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
        return -1;
    return text.getIntValue();
}

juce::String newId() { return juce::Uuid().toString(); }

// An invalid tree has no properties and gets the untitled name too, so commit can call this for a
// deletion.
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

/** The kit tree a preset file holds; invalid when the content is not a whole, checked kit. */
juce::ValueTree readKit (juce::InputStream& in)
{
    auto tree = compressedTree::read (in, maxPresetBytes);
    return tree.hasType (kitType) ? tree : juce::ValueTree();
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

// Reads nothing from disk. The empty revision makes the first operation under the lock load the
// index.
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

// Sets the cached stub and id of a slot together; an empty id empties both. A stub holds only the
// name, and its validity is what marks the slot as used.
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
juce::Result UserPresetLibrary::underLock (const std::function<juce::Result()>& work)
{
    // The guard lives until work returns, so no other instance that takes the same lock can change
    // the index between the re-read and the work. If either the lock or the re-read fails, work is
    // not called and the cache is unchanged.
    const Guard guard (folder);
    if (! guard.locked)
        return fail (guard.message);

    const auto current = readLocked();
    if (current.failed())
        return current;

    return work();
}

juce::Result UserPresetLibrary::readLocked()
{
    const auto file = indexFile();
    // With an empty revision this object has loaded no index yet, so the library may be new or its
    // index may need rebuilding. Once one has been loaded, its disappearance is an error and
    // blocks every change until it is back.
    if (! file.existsAsFile())
        return revision.isEmpty() ? indexFilesWithoutIndex() : fail (indexMissing);

    const auto read = readIndexXml (file);
    if (! read.hasType (indexType))
        return fail (indexUnreadable);

    const auto readRevision = read.getProperty (revisionProperty).toString();
    if (wholeNumber (read.getProperty (versionProperty)) != 1 || readRevision.length() != idLength)
        return fail (indexUnsupported);

    // publish gives each new index a fresh revision, so an equal one means that the cache still
    // matches and the entries need no checking.
    if (readRevision == revision)
        return juce::Result::ok();

    // The cache changes only once the whole index has passed, so a bad index leaves the last
    // good list on show and is checked again by the next operation.
    std::array<juce::ValueTree, numSlots> readSlots;
    std::array<juce::String, numSlots> readIds;
    for (const auto& entry : read)
    {
        // Import keys are passed over here but stay in the tree kept as index, where write looks
        // for them.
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

// Rebuilds a lost index from the preset files that remain; the caller holds the lock. A folder
// without any is a new library and succeeds without writing an index.
juce::Result UserPresetLibrary::indexFilesWithoutIndex()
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

    if (found.empty())
        return juce::Result::ok();

    std::sort (found.begin(), found.end(), [] (const Found& a, const Found& b)
    {
        // The oldest file gets the lowest slot, and equal times are settled by name so that the
        // order does not depend on the folder listing. Files changed at 10:05 and 9:40 go to slots
        // 1 and 0.
        return a.modified != b.modified ? a.modified < b.modified : a.file.getFileName() < b.file.getFileName();
    });

    auto rebuilt = juce::ValueTree (indexType);
    int slot = 0;
    for (const auto& preset : found)
    {
        if (slot == numSlots)
            break;

        // A damaged file stays where it is, unlisted, as the files no index names always do.
        juce::FileInputStream in (preset.file);
        const auto kit = in.openedOk() ? readKit (in) : juce::ValueTree();
        // slot advances only for a readable kit: if the second of three files is damaged, the
        // others get slots 0 and 1.
        if (kit.isValid())
            rebuilt.appendChild (presetEntry (slot++, preset.file.getFileNameWithoutExtension(), kitNameOf (kit)), nullptr);
    }

    // No readable file means no index is written; revision stays empty, so the next operation
    // tries again.
    if (slot == 0)
        return juce::Result::ok();

    juce::String rebuiltRevision;
    const auto published = publish (rebuilt, rebuiltRevision);
    if (published.failed())
        return published;

    for (const auto& entry : rebuilt)
        cacheSlot (entry.getProperty (slotProperty), entry.getProperty (idProperty), entry.getProperty (nameProperty));
    index = rebuilt;
    revision = rebuiltRevision;
    return juce::Result::ok();
}

// Stamps newIndex with a fresh revision and replaces the index file in one step. The members are
// left alone: a caller takes newIndex and newRevision over only after success.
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

    return written.written ? juce::Result::ok() : fail (indexNotSaved);
}

//==============================================================================
juce::Result UserPresetLibrary::refresh()
{
    return underLock ([] { return juce::Result::ok(); });
}

// expectedId must be taken by value: callers pass an element of ids, and the re-read under the
// lock may overwrite that element. By reference, the new id would be compared with itself and a
// change in another instance would go unnoticed.
juce::Result UserPresetLibrary::read (int slot, juce::ValueTree& out, juce::String expectedId)
{
    return underLock ([&]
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

// Settles the slot for a write. A negative slot takes the first free one, so with 0 and 1 filled
// it becomes 2, and expectedId is not looked at. For a given slot the ids must match; an empty
// expectedId therefore means that the slot must still be free.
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

// Stores tree in the slot, or empties the slot when tree is invalid. An import key already in the
// index gives slot -2 and success with nothing written.
juce::Result UserPresetLibrary::write (int& slot, juce::ValueTree tree, juce::String expectedId, juce::String importKey)
{
    return underLock ([&]
    {
        // Runs after the re-read, so keys recorded by other instances count, and before a slot is
        // chosen, so a full library does not refuse a kit it already took in.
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
    // Moved into a local first: whatever happens below, staged comes back empty and the destructor
    // removes the temporary file if it was not renamed.
    const StagedPreset used (std::move (staged));
    return underLock ([&]
    {
        const auto chosen = chooseSlot (slot, expectedId);
        if (chosen.failed())
            return chosen;

        return commitFile (slot, used.id, used.name, {}, [this, &used] (const juce::File& target)
        {
            const auto renamed = AtomicFileWrite::publish (used.temporary, target, faults);
            return renamed.written ? juce::Result::ok() : fail (cannotWrite);
        });
    });
}

// Does the slow compression without the lock and leaves index and cache alone; the write that
// takes a StagedPreset then renames the finished file into place.
juce::Result UserPresetLibrary::stage (const juce::ValueTree& tree, StagedPreset& staged, const progressStreams::Report& report) const
{
    const auto folderMade = folder.createDirectory();
    if (folderMade.failed())
        return folderMade;

    StagedPreset made;
    made.id = newId();
    made.name = kitNameOf (tree);
    const auto written = AtomicFileWrite::stage (presetFile (made.id), [&tree, &report] (juce::OutputStream& out)
    {
        return compressedTree::write (tree, out, report);
    }, faults, {}, made.temporary);

    if (! written.written)
    {
        made.temporary = juce::File();
        return fail (written.streamErrorOr (cannotWrite));
    }

    staged = std::move (made);
    return juce::Result::ok();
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

        return written.written ? juce::Result::ok() : fail (written.streamErrorOr (cannotWrite));
    });
}

// The order matters: put the new file in place, publish an index that names it, update the cache,
// delete the old file. A stop at any point leaves an index whose files exist, and at worst one
// file that no index names. An empty id skips the new file and entry, which deletes the preset.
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

    // Backwards, because a removal shifts the children after it. Import keys have another type and
    // stay.
    for (int i = newIndex.getNumChildren(); --i >= 0;)
    {
        const auto entry = newIndex.getChild (i);
        if (entry.hasType (presetType) && wholeNumber (entry.getProperty (slotProperty)) == slot)
            newIndex.removeChild (i, nullptr);
    }

    if (id.isNotEmpty())
        newIndex.appendChild (presetEntry (slot, id, name), nullptr);

    // Published in the same index as the preset, so the key and the preset are recorded together
    // or not at all.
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

    // Other instances re-read the index before they open a preset, so they no longer look for this
    // file.
    if (oldId.isNotEmpty())
        presetFile (oldId).deleteFile();

    return juce::Result::ok();
}

juce::Result UserPresetLibrary::appendFiles (const PresetFiles& staged, std::vector<int>& slotsUsed)
{
    return appendEach (staged.size(), [&staged] (size_t j) { return staged[j].second; },
                       [this, &staged] (size_t j, const juce::File& target)
                       {
                           const auto& source = staged[j].first;
                           return AtomicFileWrite::write (target, [&source] (juce::OutputStream& out)
                           {
                               juce::FileInputStream in (source);
                               // -1 copies to the end; a count short of the file's length fails,
                               // so a partial copy is not published.
                               return in.openedOk() && out.writeFromInputStream (in, -1) == in.getTotalLength();
                           }, faults).written;
                       }, slotsUsed);
}

// staged comes back empty in any case; files not yet renamed go with used when the method returns.
juce::Result UserPresetLibrary::appendStaged (std::vector<StagedPreset>& staged, std::vector<int>& slotsUsed)
{
    const auto used = std::move (staged);
    staged.clear();
    return appendEach (used.size(), [&used] (size_t j) { return used[j].name; },
                       [this, &used] (size_t j, const juce::File& target)
                       {
                           return AtomicFileWrite::publish (used[j].temporary, target, faults).written;
                       }, slotsUsed);
}

// Adds count presets at once, through a single index: putFile must bring each one to the path it
// is given, and nameOf gives its name. If one file or the index fails, the files made so far are
// deleted and no slot changes.
juce::Result UserPresetLibrary::appendEach (size_t count, const std::function<juce::String (size_t)>& nameOf,
                                            const std::function<bool (size_t, const juce::File&)>& putFile,
                                            std::vector<int>& slotsUsed)
{
    return underLock ([&]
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
            // Recorded before the file is written, so that a failed attempt is cleaned up too.
            created.push_back (id);

            if (! putFile (j, presetFile (id)))
            {
                removeCreated();
                return fail (bankNotSaved);
            }

            newIndex.appendChild (presetEntry (free[j], id, nameOf (j)), nullptr);
        }

        juce::String newRevision;
        if (publish (newIndex, newRevision).failed())
        {
            removeCreated();
            return fail (bankNotPublished);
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
    // Must go with the slots and index it belongs to: readLocked skips an index with this
    // revision, so a mismatch would leave an old list on show.
    revision = worked.revision;
}

//==============================================================================
UserPresetLibrary::StagedPreset::StagedPreset (StagedPreset&& other) noexcept
    : temporary (std::exchange (other.temporary, juce::File())), id (std::move (other.id)), name (std::move (other.name))
{
}

UserPresetLibrary::StagedPreset& UserPresetLibrary::StagedPreset::operator= (StagedPreset&& other) noexcept
{
    if (this != &other)
    {
        if (temporary != juce::File())
            temporary.deleteFile();
        // The other object is left with an empty path, so just one of the two deletes the file.
        temporary = std::exchange (other.temporary, juce::File());
        id = std::move (other.id);
        name = std::move (other.name);
    }
    return *this;
}

UserPresetLibrary::StagedPreset::~StagedPreset()
{
    // A staged file that was renamed into place no longer exists under its temporary name.
    if (temporary != juce::File())
        temporary.deleteFile();
}

// Copies the filled slots' preset files into staging, listed in slot order. Under the lock no
// other instance can delete a file halfway; after a failure copies may hold the files copied so
// far.
juce::Result UserPresetLibrary::snapshotFiles (const juce::File& staging, PresetFiles& copies)
{
    return underLock ([&]
    {
        int copied = 0;
        for (int slot = 0; slot < numSlots; ++slot)
        {
            if (ids[(size_t) slot].isEmpty())
                continue;

            const auto copy = staging.getChildFile (portableFiles::bankEntryName (++copied));
            if (! presetFile (ids[(size_t) slot]).copyFileTo (copy))
                return fail (snapshotFailed);

            copies.emplace_back (copy, slots[(size_t) slot].getProperty (kitNameProperty).toString());
        }
        return juce::Result::ok();
    });
}
