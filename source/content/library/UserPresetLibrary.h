#pragma once

#include "content/files/AtomicFileWrite.h"
#include "content/files/ProgressStreams.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/** The User preset folder that every instance of the plug-in shares, in any host and process.

    The folder holds the index "Library.xml" (which slot holds which preset file, and its name),
    one zlib-compressed kit tree per used slot, named by the preset's id, and the lock file. Every
    operation takes the folder lock, re-reads the index under it and only then decides; a slot is
    replaced, read or deleted only when it still holds the preset this instance last saw there
    (the expected id). Files are written beside their final name and renamed into place, and the
    index is replaced the same way, so a reader never meets a half-written file.

    One object per processor, used from the message thread only with the processor's state lock
    held; the folder lock is what keeps instances and processes apart.
*/
class UserPresetLibrary
{
public:
    /** The type of every kit tree, and the property that names its kit; a kit without a name shows
        as untitledKitName. */
    static inline const juce::Identifier kitType { "ZURE_DRUMS" };
    static inline const juce::Identifier kitNameProperty { "kitName" };
    static inline const juce::String untitledKitName { "Untitled kit" };

    static constexpr int numSlots = 99;

    /** A preset's name is cut to this many characters when it is saved or imported. */
    static constexpr int maxNameLength = 40;

    /** What a save into the lowest free slot reports when there is none. */
    static const juce::String allSlotsUsed;

    /** What an operation reports when memory ran out in the middle of it (a very large kit). */
    static const juce::String outOfMemory;
    /** What a write that met a full disk reports; also said by the preset writes outside the folder. */
    static const juce::String diskFull;

    /** (staged preset file, display name) pairs. */
    using PresetFiles = std::vector<std::pair<juce::File, juce::String>>;

    /** Touches no file; the first operation reads the folder. */
    explicit UserPresetLibrary (juce::File folderToUse);

    /** The shared folder; the environment can point it elsewhere for tests. */
    static juce::File defaultDirectory();

    /** Re-reads the index; the cache then reflects the folder. */
    juce::Result refresh();

    /** The slot's full kit into out (untouched on failure), when the slot still holds expectedId. */
    juce::Result read (int slot, juce::ValueTree& out, juce::String expectedId);

    /** Stores the tree in the slot, or deletes the slot's preset when the tree is invalid. A negative
        slot asks for the lowest free one and receives it; -2 comes back (with success) when the
        import key is already recorded and nothing was written. */
    juce::Result write (int& slot, juce::ValueTree tree, juce::String expectedId, juce::String importKey);

    /** A preset file written ahead of the folder lock: complete, under a hidden temporary name in
        the folder, locked so that no sweep of abandoned files takes it, with the id and name it
        will have. Only write or appendStaged put it in place; otherwise it is removed when the
        object goes. Move-only, as its file is. */
    struct StagedPreset
    {
        AtomicFileWrite::Staged file;
        juce::String id, name;
    };

    /** Writes the kit as a staged preset file, without the lock and without looking at the cache,
        so that the long part of a save keeps the folder free for others; the report hears how much
        is written and can stop it. reusable: bytes the tree was just read from, offered to
        compressedTree::write. */
    juce::Result stage (const juce::ValueTree& tree, StagedPreset& staged, const progressStreams::Report& report,
                        const juce::MemoryBlock* reusable = nullptr) const;

    /** stage for one preset of a soundbank import, which appendStaged then puts in place: content
        writes the file's bytes as they are (a kit the import encoded already), and name is the
        preset's. The folder must exist. A failure is worded as appendStaged words one, since
        both are the import's writing into this folder. Safe on any thread: it touches neither
        the cache nor the lock. */
    juce::Result stageBankPreset (const juce::String& name, const std::function<bool (juce::OutputStream&)>& content,
                                  StagedPreset& staged) const;

    /** write for a staged preset: the same decisions under the lock, and the staged file becomes
        the slot's file by a rename. The staged preset is used up whatever the outcome. */
    juce::Result write (int& slot, StagedPreset& staged, juce::String expectedId);

    /** appendFiles for staged presets, which are renamed into place instead of copied; they are used
        up whatever the outcome. */
    juce::Result appendStaged (std::vector<StagedPreset>& staged, std::vector<int>& slotsUsed);

    /** An object on the same folder with a copy of this one's cache and faults, for a worker thread
        to use while this one stays with the message thread. */
    std::unique_ptr<UserPresetLibrary> copy() const;

    /** Takes over the cache of a copy that worked on the folder since it was made. A cache that is
        older than the folder is harmless: every operation re-reads the index under the lock, and
        the next refresh sees the newer revision. */
    void adopt (const UserPresetLibrary& worked);

    /** Copies ready-made preset files into free slots, all or nothing; slots receives the slots used,
        in the order of the staged list. */
    juce::Result appendFiles (const PresetFiles& staged, std::vector<int>& slotsUsed);

    /** Copies every used slot's file into the staging folder as "preset-001.radizeved" and on, in
        slot order, and appends (copy, kit name) pairs. */
    juce::Result snapshotFiles (const juce::File& staging, PresetFiles& copies);

    /** The import key of a kit: the SHA-256 of its binary form, 64 lower-case hex digits. */
    static juce::String fingerprint (const juce::ValueTree& kit);

    juce::File presetFile (const juce::String& id) const;

    /** True when read refused the slot because its file's content is damaged (not because it could
        not be opened or changed meanwhile): such a preset may be deleted without an undo copy. */
    static bool isDamaged (const juce::Result& readResult);

    /** The folder lock for the lifetime of the object: an advisory lock on the lock file, tried for
        about half a second. Two objects exclude each other also within one process.

        A folder that this process may only read still lets it read: the lock is then shared, on
        a lock file opened for reading, or there is none when the lock file cannot be created or
        opened (nobody who could change such a folder is kept out by it); only writing is refused. */
    class Guard
    {
    public:
        explicit Guard (const juce::File& folder);
        ~Guard();

        /** The folder may be used: its lock is held, or it may only be read and has no lock to take. */
        bool locked = false;
        /** This process may write the folder: its lock file opened for writing and new files may be
            made beside it. */
        bool writable = false;
        juce::String message;
        int fd = -1;

        JUCE_DECLARE_NON_COPYABLE (Guard)
    };

    /** Name stubs ("ZURE_DRUMS" trees with only "kitName") of the used slots; invalid when free. */
    std::array<juce::ValueTree, numSlots> slots;
    /** The id of each used slot, empty exactly where the stub is invalid. */
    std::array<juce::String, numSlots> ids;
    const juce::File folder;
    /** The index as last read or written. */
    juce::ValueTree index;
    /** Its revision; empty until an index was read or written. */
    juce::String revision;

    AtomicFileWrite::Faults faults;

private:
    enum class Access { read, write };

    /** Takes the lock, re-reads the index and runs the work, releasing the lock on every path; work
        that writes is refused in a folder this process cannot write. Memory that runs out inside
        is reported, never thrown. */
    juce::Result underLock (Access access, const std::function<juce::Result()>& work);
    /** Re-reads the index; the caller holds the lock. A lost index is rebuilt, and published when
        the folder may be written. */
    juce::Result readLocked (bool mayWrite);
    /** Puts the new preset file of a commit in place under its final name. */
    using PutFile = std::function<juce::Result (const juce::File& target)>;

    /** The slot that write uses: the lowest free one for a negative slot, else the slot when it
        still holds expectedId; the caller holds the lock and has just re-read. */
    juce::Result chooseSlot (int& slot, const juce::String& expectedId) const;
    /** Writes a slot and publishes a new index; the caller holds the lock and has just re-read. */
    juce::Result commit (int slot, const juce::ValueTree& tree, const juce::String& importKey);
    /** commit with the new file's id and name (an empty id deletes the slot's preset) and what
        puts the file in place. */
    juce::Result commitFile (int slot, const juce::String& id, const juce::String& name, const juce::String& importKey,
                             const PutFile& putFile);
    /** stage and stageBankPreset: the staged file, under a new id, with what content writes. */
    AtomicFileWrite::Outcome stageFile (const juce::String& name, const std::function<bool (juce::OutputStream&)>& content,
                                        StagedPreset& staged) const;
    /** appendFiles and appendStaged: count presets into free slots, each file put in place under
        a new id by putFile (index, target), with its name. */
    juce::Result appendEach (size_t count, const std::function<juce::String (size_t)>& nameOf,
                             const std::function<AtomicFileWrite::Outcome (size_t, const juce::File&)>& putFile,
                             std::vector<int>& slotsUsed);

    /** Replaces "Library.xml" by the tree, stamped with a new revision that comes back in newRevision. */
    juce::Result publish (juce::ValueTree& newIndex, juce::String& newRevision) const;
    /** A folder without an index whose preset files are still there gets an index of them. */
    juce::Result indexFilesWithoutIndex (bool mayWrite);
    /** Deletes the temporary files that writes of this library left behind when their process
        died; the caller holds the lock. */
    void removeAbandonedWrites() const;
    /** The slot's entry in both caches. */
    void cacheSlot (int slot, const juce::String& id, const juce::String& name);

    juce::File indexFile() const;

    /** Whether this object already cleared the folder of abandoned temporary files. */
    bool swept = false;
};
