/*
 * Exercises a preset library that keeps 99 numbered slots in a folder: one file per preset, named
 * by id, an index called Library.xml that maps slots to ids and names, and a lock file. A library
 * object caches names, ids and a revision; a caller hands back the id it last saw, and a mismatch
 * with the index is refused. The tests drive this through real folders, with a second library
 * object, injected file faults or a second process standing in for other users of the folder.
 * Tests under UserLibraryOtherProcess are bodies for such a process: they skip unless started with
 * the matching role, and the parent test passes folders to them through environment variables.
 */
#include "content/library/UserPresetLibrary.h"
#include "support/HostileSlotCorpus.h"
#include "support/OtherProcess.h"
#include "support/Promptly.h"
#include "support/UserLibraryFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The tests compare messages in full, so changing a wording in the library means changing it here
// too.
const juce::String busy ("User library is busy. Try again in a moment.");
// Writes, deletions included, report a stale id with this text; reads use the one below, which
// differs in a single word.
const juce::String changedBeforeReplacing ("This preset changed in another instance. Select it again before replacing or deleting it.");
const juce::String changedBeforeLoading ("This preset changed in another instance. Select it again before loading or deleting it.");

// Each test gets a fresh instance, so no folder or cached list carries over from one test to the
// next.
struct UserLibrary : ::testing::Test
{
    // Must be declared before the library, which is built from its folder; members are made in
    // this order and destroyed in reverse.
    UserLibraryFolder disk;
    UserPresetLibrary library { disk.folder };

    /** Saves a kit of that name into the slot (-1: the lowest free one); the slot used. */
    int saved (const juce::String& name, int slot = -1)
    {
        // The slot goes in by reference: a -1 comes back as the slot the library picked, so the
        // return below must follow this call.
        const auto message = UserLibraryFolder::save (library, slot, name);
        EXPECT_EQ (message, "");
        return slot;
    }

    // Reads through the object's own cached id, so a stale cache shows up as a refusal. A failed
    // read returns "refused: " and its message, which makes a comparison with a kit name fail and
    // print the reason. The slot must lie in 0 to 98, as it indexes the id array directly.
    juce::String kitNameIn (UserPresetLibrary& which, int slot)
    {
        juce::ValueTree kit;
        const auto result = which.read (slot, kit, which.ids[(size_t) slot]);
        return result.wasOk() ? kit.getProperty ("kitName").toString() : "refused: " + result.getErrorMessage();
    }
};

/** What an index check must leave alone. */
struct Cache
{
    juce::StringArray names;
    std::array<juce::String, UserPresetLibrary::numSlots> ids;
    juce::String revision;

    // Copies the values, so a later refresh of the same library cannot alter the snapshot it is
    // compared with.
    explicit Cache (const UserPresetLibrary& library)
        : names (UserLibraryFolder::names (library)), ids (library.ids), revision (library.revision) {}

    bool operator== (const Cache& other) const { return names == other.names && ids == other.ids && revision == other.revision; }
};
} // namespace

TEST_F (UserLibrary, anEmptyFolderIsAnEmptyLibraryUntilTheFirstSave)
{
    // Opening an unused folder makes the folder and its lock file but no index; that appears with
    // the first save.
    ASSERT_TRUE (library.refresh().wasOk());
    EXPECT_TRUE (disk.folder.isDirectory());
    EXPECT_EQ (disk.fileNames(), juce::StringArray (".library.lock"));

    struct stat info {};
    ASSERT_EQ (::stat (disk.folder.getChildFile (".library.lock").getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    for (const auto& stub : library.slots)
        EXPECT_FALSE (stub.isValid());

    EXPECT_EQ (saved ("First"), 0);

    // The raw text is checked as well as the parsed form, because parsing would hide a changed
    // header or line ending.
    const auto text = disk.indexText();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "UserPresets");
    // The length of a juce::Uuid written without dashes: 32 hex digits.
    EXPECT_EQ (xml->getStringAttribute ("revision").length(), 32);
    EXPECT_EQ (xml->getStringAttribute ("revision"), library.revision);
    EXPECT_EQ (xml->getIntAttribute ("version"), 1);
    ASSERT_EQ (xml->getNumChildElements(), 1);
    const auto* entry = xml->getChildElement (0);
    EXPECT_EQ (entry->getTagName(), "Preset");
    EXPECT_EQ (entry->getIntAttribute ("slot"), 0);
    EXPECT_EQ (entry->getStringAttribute ("id"), library.ids[0]);
    EXPECT_EQ (entry->getStringAttribute ("name"), "First");

    // The leading bytes are pinned so that a change in how presets are stored shows here, even
    // when the library can still read back its own files.
    juce::MemoryBlock file;
    ASSERT_TRUE (library.presetFile (library.ids[0]).loadFileAsData (file));
    EXPECT_EQ ((juce::uint8) file[0], 0x78);
    EXPECT_EQ ((juce::uint8) file[1], 0x9c);

    juce::ValueTree read;
    ASSERT_TRUE (library.read (0, read, library.ids[0]).wasOk());
    // Compares contents: the tree read from disk is a different object from the one built here.
    EXPECT_TRUE (read.isEquivalentTo (UserLibraryFolder::kit ("First")));
}

// A replacement is stored under a new id and therefore in a new file; the old file goes, and the
// entry is appended rather than changed in place.
TEST_F (UserLibrary, replacingASlotLeavesOneFileAndMovesItsEntryLast)
{
    saved ("Four", 4);
    saved ("Five", 5);
    // Copied before the replacement, since the cached id in slot 4 is overwritten by it.
    const auto firstId = library.ids[4];

    saved ("Four again", 4);

    EXPECT_NE (library.ids[4], firstId);
    EXPECT_FALSE (library.presetFile (firstId).exists());
    EXPECT_TRUE (library.presetFile (library.ids[4]).existsAsFile());
    EXPECT_EQ (disk.fileNames().size(), 4);   // the lock, the index, two presets

    const auto xml = juce::parseXML (disk.index());
    // The index follows the order of writing, not the slot numbers: Four, Five becomes Five, Four
    // again, although slot 4 comes before slot 5.
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "Five");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("name"), "Four again");
    EXPECT_EQ (kitNameIn (library, 4), "Four again");
}

// Writing an invalid tree is how a slot is deleted; the id must still match, just as for a
// replacement.
TEST_F (UserLibrary, anInvalidTreeDeletesTheSlot)
{
    saved ("Doomed", 3);
    // Kept aside because the deletion empties the cached id, and the path of the removed file is
    // needed afterwards.
    const auto id = library.ids[3];
    const auto revision = library.revision;

    int slot = 3;
    ASSERT_TRUE (library.write (slot, {}, id, {}).wasOk());

    EXPECT_FALSE (library.slots[3].isValid());
    EXPECT_TRUE (library.ids[3].isEmpty());
    // A deletion changes the revision too, which sets the new index apart from the one other
    // instances have loaded.
    EXPECT_NE (library.revision, revision);
    EXPECT_FALSE (library.presetFile (id).exists());
    // Deleting the last preset leaves an index without entries. It must not remove the index,
    // since a missing one is treated as an error.
    EXPECT_EQ (juce::parseXML (disk.index())->getNumChildElements(), 0);
}

// Slots run from 0 to 98. For a write, -1 asks for a free slot and fails when there is none; for a
// read, -1 is just another slot that does not exist.
TEST_F (UserLibrary, aFullLibraryAndBadSlotsAreRefused)
{
    for (int i = 0; i < UserPresetLibrary::numSlots; ++i)
        saved ("Kit " + juce::String (i), i);

    int slot = -1;
    EXPECT_EQ (UserLibraryFolder::save (library, slot, "One more"), "All 99 User presets are used. Replace or delete a preset to make room.");
    slot = 99;
    EXPECT_EQ (library.write (slot, UserLibraryFolder::kit ("x"), {}, {}).getErrorMessage(), "Invalid User preset.");

    // Stays invalid through both refused reads: a refusal must not hand the caller a partly filled
    // tree.
    juce::ValueTree untouched;
    EXPECT_EQ (library.read (99, untouched, {}).getErrorMessage(), "This User preset no longer exists.");
    EXPECT_EQ (library.read (-1, untouched, {}).getErrorMessage(), "This User preset no longer exists.");
    EXPECT_FALSE (untouched.isValid());
}

// A second object on the same folder replaces slot 2, empties slot 6 and fills slot 9, while the
// first still holds the ids from before. Each later call is judged against the index on disk, not
// against the caller's cache.
TEST_F (UserLibrary, aStaleIdIsRefusedAndTheCacheCatchesUp)
{
    UserPresetLibrary other (disk.folder);
    saved ("Mine", 2);
    saved ("Emptied", 6);
    // Gives the second object the current ids, without which its own changes to slots 2 and 6
    // would be stale.
    ASSERT_TRUE (other.refresh().wasOk());

    int slot = 2;
    ASSERT_EQ (UserLibraryFolder::save (other, slot, "Theirs"), "");
    slot = 6;
    ASSERT_TRUE (other.write (slot, {}, other.ids[6], {}).wasOk());
    slot = 9;
    ASSERT_EQ (UserLibraryFolder::save (other, slot, "Filled"), "");

    // Taken before the first refused write, because that write brings the cached ids up to date
    // and the old ones would be lost.
    const auto staleTwo = library.ids[2];
    const auto staleSix = library.ids[6];
    slot = 2;
    EXPECT_EQ (library.write (slot, UserLibraryFolder::kit ("Mine again"), staleTwo, {}).getErrorMessage(), changedBeforeReplacing);
    // The refusal has already refreshed the list, so the user sees what is in the slot now without
    // a separate refresh.
    EXPECT_EQ (UserLibraryFolder::names (library)[2], "Theirs");

    juce::ValueTree kit;
    EXPECT_EQ (library.read (2, kit, staleTwo).getErrorMessage(), changedBeforeLoading);
    // Reading a slot that was emptied elsewhere says the preset is gone; deleting the same slot
    // below reports a change instead.
    EXPECT_EQ (library.read (6, kit, staleSix).getErrorMessage(), "This User preset no longer exists.");
    slot = 6;
    EXPECT_EQ (library.write (slot, {}, staleSix, {}).getErrorMessage(), changedBeforeReplacing);
    slot = 9;
    // An empty id states that the caller believes the slot is free. Slot 9 was filled elsewhere,
    // so the write is refused instead of overwriting that preset.
    EXPECT_EQ (library.write (slot, UserLibraryFolder::kit ("Restored"), {}, {}).getErrorMessage(), changedBeforeReplacing);
    EXPECT_FALSE (kit.isValid());

    EXPECT_EQ (kitNameIn (library, 2), "Theirs");
    EXPECT_EQ (kitNameIn (library, 9), "Filled");
}

// Puts one damaged index after another in place and checks that a refresh names the problem and
// leaves names, ids and revision as they were.
TEST_F (UserLibrary, aBadIndexIsRefusedAndTheLastGoodListStays)
{
    saved ("Seven", 7);
    saved ("Eight", 8);
    const Cache before (library);
    const auto good = disk.indexText();
    const auto revision = library.revision;
    const auto id7 = library.ids[7], id8 = library.ids[8];
    // Takes the slot as text, so that a case can use a value such as "seven" that is no number.
    const auto entry = [] (const juce::String& slot, const juce::String& id)
    {
        return "<Preset slot=\"" + slot + "\" id=\"" + id + "\" name=\"n\"/>";
    };
    const auto index = [] (const juce::String& attributes, const juce::String& children)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<UserPresets " + attributes + ">" + children + "</UserPresets>";
    };
    // A well-formed revision that differs from the cached one, so an index built with it cannot
    // pass for the one already loaded.
    const auto fresh = "revision=\"" + juce::Uuid().toString() + "\" version=\"1\"";

    const juce::String unreadable ("The User library index could not be read. Your presets have not been changed.");
    const juce::String unsupported ("Unsupported or invalid User library index. Your presets have not been changed.");
    const juce::String invalid ("The User library contains an invalid entry. Your presets have not been changed.");
    const auto orphanId = juce::Uuid().toString();

    struct Case { juce::String what, text, message; };
    // Each built index has a single flaw, so the message can be traced to it. Dropping one
    // character from a 32-character revision gives 31; the repeated slot 7 uses two ids whose
    // files both exist, leaving the repetition as the fault; in the last case slot 7 is valid and
    // the id for slot 9 has no file.
    const Case cases[] = {
        { "not XML", "not an index", unreadable },
        { "another root", "<Library/>", unreadable },
        { "a document type", "<!DOCTYPE UserPresets>" + index (fresh, {}).fromFirstOccurrenceOf ("\n", false, false), unreadable },
        { "version 2", index ("revision=\"" + juce::Uuid().toString() + "\" version=\"2\"", {}), unsupported },
        { "no version", index ("revision=\"" + juce::Uuid().toString() + "\"", {}), unsupported },
        { "a 31-character revision", index ("revision=\"" + juce::Uuid().toString().substring (1) + "\" version=\"1\"", {}), unsupported },
        { "slot 99", index (fresh, entry ("99", id7)), invalid },
        { "slot -1", index (fresh, entry ("-1", id7)), invalid },
        { "a slot that is not a number", index (fresh, entry ("seven", id7)), invalid },
        { "slot 7 twice", index (fresh, entry ("7", id7) + entry ("7", id8)), invalid },
        { "an upper-case id", index (fresh, entry ("7", id7.toUpperCase())), invalid },
        { "a short id", index (fresh, entry ("7", id7.dropLastCharacters (1))), invalid },
        { "a missing file", index (fresh, entry ("7", id7) + entry ("9", orphanId)), "A User preset file is missing: " + orphanId },
    };

    for (const auto& c : cases)
    {
        // The library goes from one bad index straight to the next, so the comparison below also
        // shows that earlier refusals left nothing behind.
        ASSERT_TRUE (disk.index().replaceWithText (c.text));
        EXPECT_EQ (library.refresh().getErrorMessage(), c.message) << c.what;
        EXPECT_TRUE (Cache (library) == before) << c.what;
    }

    // With the good text back, the same object recovers; a refusal does not put it into a lasting
    // error state.
    ASSERT_TRUE (disk.index().replaceWithText (good));
    EXPECT_TRUE (library.refresh().wasOk());
    EXPECT_EQ (library.revision, revision);
}

// A write carries over index elements it does not know, so data added by a newer format is not
// lost when this code saves.
TEST_F (UserLibrary, unknownElementsAreKeptByLaterWrites)
{
    saved ("Kept", 0);
    auto xml = juce::parseXML (disk.index());
    xml->createNewChildElement ("Future")->setAttribute ("note", "from a later version");
    // The edited index gets a revision of its own, as a write by another instance would give it.
    xml->setAttribute ("revision", juce::Uuid().toString());
    ASSERT_TRUE (xml->writeTo (disk.index()));

    EXPECT_TRUE (library.refresh().wasOk());
    // Goes to slot 1, the lowest free one, and makes the library write the index again with the
    // foreign element in it.
    saved ("Next");

    const auto written = juce::parseXML (disk.index());
    ASSERT_NE (written->getChildByName ("Future"), nullptr);
    EXPECT_EQ (written->getChildByName ("Future")->getStringAttribute ("note"), "from a later version");
    EXPECT_EQ (UserLibraryFolder::names (library)[1], "Next");
}

// An object that has loaded an index takes its absence for a loss, not for an empty library.
// Contrast this with a new object, which rebuilds the index from the preset files.
TEST_F (UserLibrary, aLostIndexIsAnErrorForAnObjectThatSawIt)
{
    saved ("Older", 0);
    saved ("Newer", 1);
    ASSERT_TRUE (disk.index().deleteFile());

    const juce::String missing ("The User library index is missing. Restore Library.xml before saving.");
    int slot = -1;
    juce::ValueTree kit;
    EXPECT_EQ (library.refresh().getErrorMessage(), missing);
    EXPECT_EQ (UserLibraryFolder::save (library, slot, "Another"), missing);
    EXPECT_EQ (library.read (0, kit, library.ids[0]).getErrorMessage(), missing);
    // The refused save must not create an index either: a new one holding just "Another" would
    // drop the two older presets from the list.
    EXPECT_FALSE (disk.index().exists());
}

// A new object has no earlier index to miss, so it lists the presets it finds in the folder,
// ordered by file time, and writes an index for them.
TEST_F (UserLibrary, aNewObjectIndexesPresetFilesThatLostTheirIndex)
{
    // Three presets saved in this order, then the index is lost; a damaged file and a file that is
    // no preset lie beside them.
    for (const auto* name : { "Oldest", "Middle", "Newest" })
        saved (name);
    // Saves in quick succession could carry nearly equal file times. Setting them to 60, 59 and 58
    // minutes ago for slots 0, 1 and 2 makes the expected order certain.
    const auto base = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_TRUE (library.presetFile (library.ids[(size_t) slot]).setLastModificationTime (base + juce::RelativeTime::minutes (slot)));

    ASSERT_TRUE (disk.index().deleteFile());
    // A proper id as its name makes this file look like a preset until it is read; the file below
    // fails by name already.
    const auto damagedId = juce::Uuid().toString();
    ASSERT_TRUE (library.presetFile (damagedId).replaceWithText ("damaged"));
    ASSERT_TRUE (disk.folder.getChildFile ("notes.radizeved").replaceWithText ("not a preset"));

    UserPresetLibrary fresh (disk.folder);
    ASSERT_TRUE (fresh.refresh().wasOk());

    const auto names = UserLibraryFolder::names (fresh);
    EXPECT_EQ (names[0], "Oldest");
    EXPECT_EQ (names[1], "Middle");
    EXPECT_EQ (names[2], "Newest");
    // The damaged file gets no slot, yet it stays on disk as checked below, so its contents are
    // not thrown away.
    EXPECT_EQ (names[3], "");
    // The id is part of the file name, so a preset keeps it when the index is rebuilt and ids held
    // by other objects stay valid.
    EXPECT_EQ (fresh.ids[0], library.ids[0]);
    EXPECT_TRUE (disk.index().existsAsFile());
    EXPECT_TRUE (library.presetFile (damagedId).existsAsFile());

    // Everyone sees the rebuilt index from now on, the object that lost it too.
    EXPECT_TRUE (library.refresh().wasOk());
    EXPECT_EQ (kitNameIn (library, 2), "Newest");
}

TEST_F (UserLibrary, aHeldLockMakesEveryOperationReportBusy)
{
    saved ("Present", 0);
    // Held by this same process until the test ends, so the lock has to exclude a second holder
    // within one process as well as between processes.
    const UserPresetLibrary::Guard holder (disk.folder);
    ASSERT_TRUE (holder.locked);

    // The counter is unsigned, so the difference taken below stays right even if it wraps in
    // between.
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_EQ (library.refresh().getErrorMessage(), busy);
    // The bound is the wait the lock promises: about half a second, never less.
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 500u);

    // Every operation starts with the same lock; one that writes and one that reads stand for them.
    int slot = 1;
    juce::ValueTree kit;
    EXPECT_EQ (UserLibraryFolder::save (library, slot, "Blocked"), busy);
    EXPECT_EQ (library.read (0, kit, library.ids[0]).getErrorMessage(), busy);
    // A busy save must leave the cached list alone, just as a busy read leaves the caller's tree
    // invalid.
    EXPECT_FALSE (library.slots[1].isValid());
    EXPECT_FALSE (kit.isValid());
}

TEST_F (UserLibrary, aFolderThatCannotBeMadeOrLockedIsReported)
{
    // With a plain file at the folder's path, the directory cannot be created.
    ASSERT_TRUE (disk.folder.replaceWithText ("a file"));
    EXPECT_EQ (library.refresh().getErrorMessage(), "Cannot access the User preset folder.");
    // Clears the way for the second case, where the folder can be made but a directory sits at the
    // path of the lock file and cannot be opened as one.
    ASSERT_TRUE (disk.folder.deleteFile());

    ASSERT_TRUE (disk.folder.getChildFile (".library.lock").createDirectory());
    EXPECT_EQ (library.refresh().getErrorMessage(), "Cannot lock the User preset folder. Check its permissions.");
}

// A write may carry a key that identifies the imported kit. The index keeps that key apart from
// the preset entry, so it outlives the preset and stops a second import from bringing back what
// the user deleted.
TEST_F (UserLibrary, anImportKeyIsRecordedOnceAndNeverRemoved)
{
    const auto kit = UserLibraryFolder::kit ("Older");
    const auto key = UserPresetLibrary::fingerprint (kit);
    EXPECT_EQ (key.length(), 64);
    EXPECT_TRUE (key.containsOnly ("0123456789abcdef"));
    // The key depends on the contents: a separate copy of the tree gives the same one, a kit with
    // another name a different one.
    EXPECT_EQ (key, UserPresetLibrary::fingerprint (kit.createCopy()));
    EXPECT_NE (key, UserPresetLibrary::fingerprint (UserLibraryFolder::kit ("Other")));

    int slot = -1;
    ASSERT_TRUE (library.write (slot, kit, {}, key).wasOk());
    EXPECT_EQ (slot, 0);
    const auto xml = juce::parseXML (disk.index());
    // One save with a key adds two elements, the preset entry and then the record of the import.
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "Imported");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("key"), key);

    // Passes no key, and must leave the recorded one in the index.
    ASSERT_TRUE (library.write (slot, {}, library.ids[0], {}).wasOk());
    const auto afterDelete = disk.indexText();

    slot = -1;
    ASSERT_TRUE (library.write (slot, kit, {}, key).wasOk());
    // A repeated import succeeds but stores nothing: -2 tells the caller that the key was known,
    // and the unchanged index text shows that no write took place.
    EXPECT_EQ (slot, -2);
    EXPECT_EQ (disk.indexText(), afterDelete);
    EXPECT_FALSE (library.slots[0].isValid());
}

// Slots 0, 1, 3, 4 and 7 to 98 are taken, which leaves 2, 5 and 6. Four files must be refused as a
// whole; three fit exactly.
TEST_F (UserLibrary, appendFilesFillsFreeSlotsAllOrNothing)
{
    saved ("Zero", 0);
    saved ("One", 1);
    saved ("Three", 3);
    saved ("Four", 4);
    for (int slot = 7; slot < UserPresetLibrary::numSlots; ++slot)
        saved ("Filler", slot);

    UserLibraryFolder staging;
    ASSERT_TRUE (staging.folder.createDirectory());
    UserPresetLibrary::PresetFiles staged;
    for (const auto* name : { "A", "B", "C", "D" })
    {
        const auto file = staging.folder.getChildFile (juce::String (name) + ".radizeved");
        // The four files are copies of the preset in slot 0, so the names expected later can only
        // come from the name paired with each file.
        ASSERT_TRUE (library.presetFile (library.ids[0]).copyFileTo (file));
        staged.emplace_back (file, name);
    }

    const auto before = disk.indexText();
    // The 42 is a marker: it must survive both refusals, showing that the output is set on success
    // alone.
    std::vector<int> slots { 42 };
    EXPECT_EQ (library.appendFiles (staged, slots).getErrorMessage(),
               "This soundbank needs 4 free User slots; 3 are available. No presets were imported.");
    // An empty batch is refused too, even though slots are free, and reports its count of 0 in the
    // same message.
    EXPECT_EQ (library.appendFiles ({}, slots).getErrorMessage(),
               "This soundbank needs 0 free User slots; 3 are available. No presets were imported.");
    EXPECT_EQ (disk.indexText(), before);
    EXPECT_EQ (slots, std::vector<int> { 42 });

    staged.pop_back();
    ASSERT_TRUE (library.appendFiles (staged, slots).wasOk());
    // The order of the batch is kept across the gaps: A goes to 2, B to 5 and C to 6.
    EXPECT_EQ (slots, (std::vector<int> { 2, 5, 6 }));
    EXPECT_EQ (UserLibraryFolder::names (library)[5], "B");
    EXPECT_TRUE (library.presetFile (library.ids[6]).hasIdenticalContentTo (staged[2].first));

    // Reads the folder afresh, which shows that the names reached the index and not just the cache
    // of the first object.
    UserPresetLibrary other (disk.folder);
    ASSERT_TRUE (other.refresh().wasOk());
    EXPECT_EQ (UserLibraryFolder::names (other), UserLibraryFolder::names (library));
}

// The copies are numbered from 1 by their place in slot order, not by slot number or order of
// saving: slots 3, 10 and 40 become 001, 002 and 003.
TEST_F (UserLibrary, snapshotFilesNumbersCopiesBySlotOrder)
{
    saved ("Forty", 40);
    saved ("Three", 3);
    saved ("Ten", 10);

    UserLibraryFolder staging;
    ASSERT_TRUE (staging.folder.createDirectory());
    UserPresetLibrary::PresetFiles copies;
    ASSERT_TRUE (library.snapshotFiles (staging.folder, copies).wasOk());

    ASSERT_EQ (copies.size(), 3u);
    const char* expected[][2] = { { "preset-001.radizeved", "Three" }, { "preset-002.radizeved", "Ten" }, { "preset-003.radizeved", "Forty" } };
    for (size_t i = 0; i < copies.size(); ++i)
    {
        EXPECT_EQ (copies[i].first, staging.folder.getChildFile (expected[i][0]));
        EXPECT_EQ (copies[i].second, expected[i][1]);
    }
    EXPECT_TRUE (copies[0].first.hasIdenticalContentTo (library.presetFile (library.ids[3])));
}

// Puts damaged variants of a real preset file into the middle slot of three. Each read must end in
// time with the same error, and the index, the file list and both neighbours must stay as they
// were.
TEST_F (UserLibrary, aHostileSlotFileIsRefusedQuicklyAndNothingElseChanges)
{
    saved ("Before", 0);
    saved ("Target", 1);
    saved ("After", 2);
    const auto file = library.presetFile (library.ids[1]);
    juce::MemoryBlock good;
    ASSERT_TRUE (file.loadFileAsData (good));
    const auto index = disk.indexText();
    const auto files = disk.fileNames();

    for (const auto& entry : hostileSlotCorpus::around (good))
    {
        // Deleting first matters: a juce::FileOutputStream opens an existing file at its end, so
        // the bytes would be added to the previous variant.
        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (juce::FileOutputStream (file).write (entry.bytes.getData(), entry.bytes.getSize()));

        juce::ValueTree kit;
        // No value means that the read did not return in time; the test then stops instead of
        // going on with a read that may still be running.
        const auto refusal = runPromptly ([&] { return library.read (1, kit, library.ids[1]); });
        ASSERT_TRUE (refusal.has_value()) << entry.what << " hung";
        const auto& result = *refusal;

        EXPECT_EQ (result.getErrorMessage(), "This User preset file could not be read.") << entry.what;
        EXPECT_TRUE (UserPresetLibrary::isDamaged (result)) << entry.what;
        EXPECT_FALSE (kit.isValid()) << entry.what;
        EXPECT_EQ (disk.indexText(), index) << entry.what;
        EXPECT_EQ (disk.fileNames(), files) << entry.what;
        EXPECT_EQ (kitNameIn (library, 0), "Before") << entry.what;
        EXPECT_EQ (kitNameIn (library, 2), "After") << entry.what;
    }

    // Damage is told apart from a file that is only out of reach (gone behind the index's back).
    ASSERT_TRUE (file.deleteFile());
    juce::ValueTree kit;
    const auto unreachable = library.read (1, kit, library.ids[1]);
    EXPECT_EQ (unreachable.getErrorMessage(), "Cannot read this User preset.");
    EXPECT_FALSE (UserPresetLibrary::isDamaged (unreachable));
}

// Makes a save fail at each file step in turn, first for the preset file and then for the index.
// The preset file comes first, so a failure at the index must also take the new preset file away
// again.
TEST_F (UserLibrary, aFailureAtAnyFileStepKeepsTheIndexAndThePreviousPreset)
{
    saved ("Previous", 4);
    const auto index = disk.indexText();
    const auto files = disk.fileNames();
    const auto revision = library.revision;

    // Comparing the file list catches leftovers, such as a temporary file or a new preset file
    // that no index entry names.
    const auto expectUnchanged = [&] (const juce::String& what)
    {
        EXPECT_EQ (disk.indexText(), index) << what;
        EXPECT_EQ (disk.fileNames(), files) << what;
        EXPECT_EQ (library.revision, revision) << what;
        EXPECT_EQ (UserLibraryFolder::names (library)[4], "Previous") << what;
    };

    using Step = AtomicFileWrite::Step;
    // indexFile picks the file whose write fails; the message depends on that choice and not on
    // the step.
    struct Case { const char* what; bool indexFile; Step step; const char* message; };
    const Case cases[] = {
        { "preset file, open", false, Step::open, "Cannot write to the User preset folder." },
        { "preset file, write", false, Step::write, "Cannot write to the User preset folder." },
        { "preset file, flush", false, Step::flush, "Cannot write to the User preset folder." },
        { "preset file, rename", false, Step::rename, "Cannot write to the User preset folder." },
        { "index, open", true, Step::open, "Could not save the User library index. The previous library is intact." },
        { "index, write", true, Step::write, "Could not save the User library index. The previous library is intact." },
        { "index, flush", true, Step::flush, "Could not save the User library index. The previous library is intact." },
        { "index, rename", true, Step::rename, "Could not save the User library index. The previous library is intact." },
    };

    for (const auto& c : cases)
    {
        // The library asks this hook before a step, and true makes the step fail. The case is
        // captured by value because the library, a fixture member, keeps the hook after this
        // function's locals are gone.
        library.faults = [c] (const juce::File& target, Step step)
        {
            // The two sides are equal when the index is meant and is the target, or when neither
            // holds; so with indexFile false the fault hits the preset file alone.
            return step == c.step && (target.getFileName() == "Library.xml") == c.indexFile;
        };

        int slot = 4;
        EXPECT_EQ (UserLibraryFolder::save (library, slot, "Replacement"), c.message) << c.what;
        expectUnchanged (c.what);

        // A deletion writes only the index.
        if (c.indexFile)
        {
            slot = 4;
            EXPECT_EQ (library.write (slot, {}, library.ids[4], {}).getErrorMessage(), c.message) << c.what;
            expectUnchanged (c.what);
        }

        // The faults are still in force here, so this also shows that reading the old preset does
        // not depend on the steps that write.
        EXPECT_EQ (kitNameIn (library, 4), "Previous") << c.what;
    }
}

// Two files are appended with a fault either in a preset copy or in the index. In both cases the
// copies already made have to be removed, as they have no entry yet.
TEST_F (UserLibrary, aFailedSoundbankCopyOrPublishLeavesNothingBehind)
{
    saved ("Source", 0);
    const auto index = disk.indexText();
    const auto files = disk.fileNames();
    const UserPresetLibrary::PresetFiles staged { { library.presetFile (library.ids[0]), "A" },
                                                  { library.presetFile (library.ids[0]), "B" } };

    using Step = AtomicFileWrite::Step;
    for (const auto step : { Step::open, Step::write, Step::flush, Step::rename })
        for (const bool indexFile : { false, true })
        {
            // A preset fault hits the second copy, once the first one is in place.
            juce::StringArray presetTargets;
            library.faults = [&] (const juce::File& target, Step s)
            {
                if (target.getFileName() == "Library.xml")
                    return indexFile && s == step;
                // Counts distinct target names. All steps of the first copy see a size of 1; the
                // second copy raises it to 2, and from then on the chosen step fails.
                presetTargets.addIfNotAlreadyThere (target.getFileName());
                return ! indexFile && s == step && presetTargets.size() == 2;
            };

            std::vector<int> slots;
            EXPECT_EQ (library.appendFiles (staged, slots).getErrorMessage(),
                       indexFile ? "Could not publish the soundbank. Your existing library is unchanged."
                                 : "Could not save the soundbank. Your existing library is unchanged.");
            EXPECT_EQ (disk.indexText(), index);
            EXPECT_EQ (disk.fileNames(), files);
            EXPECT_TRUE (slots.empty());
            // Slot 1 is where the first of the two would have gone, as slot 0 is taken.
            EXPECT_EQ (UserLibraryFolder::names (library)[1], "");
        }
}

// Opening sweeps away temporary files left by killed writers, recognised by their full name
// pattern. A file that misses the pattern in one point belongs to somebody else and must stay.
TEST_F (UserLibrary, openingRemovesOnlyItsOwnAbandonedTemporaryFiles)
{
    saved ("Kept", 0);
    const auto id = library.ids[0];
    const auto uuid = [] { return juce::Uuid().toString(); };
    // Creates the file and returns its name, so the lists below make the files and record them in
    // one go.
    const auto put = [this] (const juce::String& name)
    {
        EXPECT_TRUE (disk.folder.getChildFile (name).replaceWithText ("left behind")) << name;
        return name;
    };

    // What a write that was killed leaves: a hidden copy of a preset file or of the index.
    const juce::StringArray abandoned { put ("." + juce::Uuid().toString() + ".radizeved." + uuid() + ".tmp"),
                                        put (".Library.xml." + uuid() + ".tmp") };
    // Near misses of the pattern: an upper-case id, a unique part of 31 instead of 32 characters,
    // a further ending, another file type, or no unique part.
    const juce::StringArray foreign {
        put (".hidden"),
        put (".notes.radizeved." + uuid() + ".tmp"),                  // not a preset id
        put ("." + id.toUpperCase() + ".radizeved." + uuid() + ".tmp"),
        put ("." + id + ".radizeved." + uuid().substring (1) + ".tmp"),
        put ("." + id + ".radizeved." + uuid() + ".tmp.keep"),
        put ("." + id + ".wav." + uuid() + ".tmp"),
        put (id + ".radizeved." + uuid() + ".tmp"),                   // not hidden
        put (".Library.xml.tmp"),
    };

    // A new object, since the fixture's library has already opened the folder with its first save.
    UserPresetLibrary reopened (disk.folder);
    ASSERT_TRUE (reopened.refresh().wasOk());
    for (const auto& name : abandoned)
        EXPECT_FALSE (disk.folder.getChildFile (name).exists()) << name;
    for (const auto& name : foreign)
        EXPECT_TRUE (disk.folder.getChildFile (name).exists()) << name;
    EXPECT_EQ (kitNameIn (reopened, 0), "Kept");
}

// A preset can be written to its temporary file before the lock is taken, then put in its slot
// under the lock. In between, the file looks much like an abandoned one, and a sweep has to tell
// the two apart.
TEST_F (UserLibrary, aPresetStagedAheadOfTheLockOutlivesAnotherInstanceOpeningTheFolder)
{
    saved ("Kept", 0);
    UserPresetLibrary::StagedPreset staged;
    ASSERT_TRUE (library.stage (UserLibraryFolder::kit ("Staged"), staged, {}).wasOk());

    // Another instance opens the folder while the save waits for the lock: it sweeps, and must
    // take the staged file for one whose writer is still at work.
    UserPresetLibrary other (disk.folder);
    ASSERT_TRUE (other.refresh().wasOk());
    ASSERT_TRUE (staged.file.file().existsAsFile());

    // Publishes the file staged above; with slot 0 taken, the lowest free slot is 1.
    int slot = -1;
    ASSERT_TRUE (library.write (slot, staged, {}).wasOk());
    EXPECT_EQ (slot, 1);
    ASSERT_TRUE (other.refresh().wasOk());
    EXPECT_EQ (kitNameIn (other, 1), "Staged");
}

// Whether a temporary file is abandoned depends on its writer being alive. The same file must
// survive one opening while the other process runs and disappear at the next one after that
// process is killed.
TEST_F (UserLibrary, aSaveInProgressElsewhereKeepsItsFileUntilItsProcessIsKilled)
{
    saved ("Kept", 0);
    // The other process creates this file once its first bytes are written, so its presence means
    // that a save is under way.
    const auto writing = disk.folder.getChildFile ("writing");
    auto child = otherProcess::start ("UserLibraryOtherProcess.writesWithoutEnd", "write",
                                      { "ZURE_TEST_LIBRARY_FOLDER=" + disk.folder.getFullPathName() });
    ASSERT_NE (child, nullptr);
    // Waits up to 30 seconds, 3000 times 10 ms, and goes on as soon as the signal appears.
    for (int i = 0; i < 3000 && ! writing.exists(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (writing.exists());

    const auto temporaries = [this]
    {
        juce::StringArray names;
        for (const auto& name : disk.fileNames())
            if (name.endsWith (".tmp"))
                names.add (name);
        return names;
    };
    ASSERT_EQ (temporaries().size(), 1);

    // Another process is still writing: its file stays, whoever opens the library.
    UserPresetLibrary whileWriting (disk.folder);
    ASSERT_TRUE (whileWriting.refresh().wasOk());
    EXPECT_EQ (temporaries().size(), 1);

    // A killed process runs no cleanup of its own, so the temporary file is left behind as after a
    // crash.
    ASSERT_TRUE (child->kill());
    // The process must be gone before the next opening, or its file would still count as in use.
    EXPECT_TRUE (child->waitForProcessToFinish (10000));

    UserPresetLibrary afterwards (disk.folder);
    ASSERT_TRUE (afterwards.refresh().wasOk());
    EXPECT_EQ (temporaries().size(), 0);
    EXPECT_EQ (kitNameIn (afterwards, 0), "Kept");
}

// In a normal run of the test program this skips; the test above starts it by name in a second
// process with the role "write".
TEST (UserLibraryOtherProcess, writesWithoutEnd)
{
    if (otherProcess::role() != "write")
        GTEST_SKIP() << "runs only as the other process";

    // A save of a preset file that never finishes, as the library writes one, until this
    // process is killed.
    const juce::File folder (juce::SystemStats::getEnvironmentVariable ("ZURE_TEST_LIBRARY_FOLDER", {}));
    const UserPresetLibrary library (folder);
    AtomicFileWrite::write (library.presetFile (juce::Uuid().toString()), [&] (juce::OutputStream& out)
    {
        out << "the first bytes of a preset";
        out.flush();
        // The signal comes after the flush and from inside the write, so the parent cannot see it
        // before the temporary file exists.
        folder.getChildFile ("writing").create();
        for (int i = 0; i < 600; ++i)   // a minute at most, should the test fail to kill it
            juce::Thread::sleep (100);
        return false;
    });
}

TEST (UserLibraryReadOnly, aFolderThatCannotBeWrittenIsReadAndOnlyWritesAreRefused)
{
    // Each folder holds two presets and is then made read-only; they differ in the lock file,
    // which a reader may not be able to create, open or lock.
    struct Case { const char* what; int lockMode; bool index; };
    const Case cases[] = {
        { "no lock file", -1, true },
        { "a lock file it cannot open", 0600, true },
        { "a lock file it can only read", 0644, true },
        { "no lock file and no index", -1, false },
    };

    // Keeps the folders beyond the loop, since the other process reads them and their permissions
    // are restored at the end.
    std::vector<std::unique_ptr<UserLibraryFolder>> disks;
    juce::StringArray folders;
    for (const auto& c : cases)
    {
        disks.push_back (std::make_unique<UserLibraryFolder>());
        const auto& folder = disks.back()->folder;
        UserPresetLibrary library (folder);
        for (const auto* name : { "Alpha", "Beta" })
        {
            int slot = -1;
            ASSERT_EQ (UserLibraryFolder::save (library, slot, name), "");
        }

        const auto lock = folder.getChildFile (".library.lock");
        // Both branches yield true on success: deleteFile directly, chmod through the comparison
        // with 0, which belongs to the second branch alone.
        ASSERT_TRUE (c.lockMode < 0 ? lock.deleteFile() : ::chmod (lock.getFullPathName().toRawUTF8(), (mode_t) c.lockMode) == 0) << c.what;
        if (! c.index)
        {
            // Without an index the presets are listed by age.
            const auto base = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
            // Alpha becomes 60 minutes old and Beta 59, so listing by age gives the same order as
            // the index does in the other cases.
            for (int slot = 0; slot < 2; ++slot)
                ASSERT_TRUE (library.presetFile (library.ids[(size_t) slot]).setLastModificationTime (base + juce::RelativeTime::minutes (slot)));
            ASSERT_TRUE (disks.back()->index().deleteFile());
        }
        // Has to come last: without write permission on the folder, its files can no longer be
        // created, renamed or deleted, and the steps above do that.
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
        folders.add (folder.getFullPathName());
    }

    // The checks run in a process of their own, which gives up its rights when it has any that
    // would let it write the folders anyway.
    auto child = otherProcess::start ("UserLibraryOtherProcess.readsAReadOnlyFolder", "read-only",
                                      { "ZURE_TEST_LIBRARY_FOLDERS=" + folders.joinIntoString ("|") });
    ASSERT_NE (child, nullptr);
    juce::String output;
    otherProcess::finishedCleanly (*child, output);

    // Removing files from a folder needs write permission on it, so it is given back before the
    // folders are cleaned up.
    for (const auto& disk : disks)
        ::chmod (disk->folder.getFullPathName().toRawUTF8(), 0755);
}

// Checks the folders prepared by the test above: listing and reading work with or without a lock
// file or index, while saving and deleting are refused and leave no file behind.
TEST (UserLibraryOtherProcess, readsAReadOnlyFolder)
{
    if (otherProcess::role() != "read-only")
        GTEST_SKIP() << "runs only as the other process";

    // Permission bits do not stop root, so it has to become an ordinary user first. The order
    // counts: groups go before the user, because after setuid the process may no longer change
    // them. To that user a lock file of mode 0600 is closed and one of 0644 readable.
    if (::geteuid() == 0)
    {
        constexpr uid_t nobody = 65534;
        ASSERT_EQ (::setgroups (0, nullptr), 0);
        ASSERT_EQ (::setgid (nobody), 0);
        ASSERT_EQ (::setuid (nobody), 0);
    }

    const juce::String cannotWrite ("Cannot write to the User preset folder.");
    for (const auto& path : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("ZURE_TEST_LIBRARY_FOLDERS", {}), "|", {}))
    {
        const juce::File folder (path);
        ASSERT_TRUE (folder.isDirectory()) << path << ": the folder must be reachable by every user";
        // Includes hidden files, so a lock or temporary file created by a refused write would show
        // up in the comparison below.
        const auto before = folder.findChildFiles (juce::File::findFiles, false, "*");

        UserPresetLibrary library (folder);
        ASSERT_EQ (library.refresh().getErrorMessage(), "") << path;
        // In the folder without an index this order comes from the file times; the list is built
        // in memory, as no index can be written there.
        EXPECT_EQ (UserLibraryFolder::names (library)[0], "Alpha") << path;
        EXPECT_EQ (UserLibraryFolder::names (library)[1], "Beta") << path;

        juce::ValueTree kit;
        ASSERT_TRUE (library.read (1, kit, library.ids[1]).wasOk()) << path;
        EXPECT_EQ (kit["kitName"].toString(), "Beta") << path;

        int slot = -1;
        EXPECT_EQ (UserLibraryFolder::save (library, slot, "Gamma"), cannotWrite) << path;
        slot = 0;
        // Deleting needs write access just as saving does, and the refused attempt must leave the
        // preset in the cached list.
        EXPECT_EQ (library.write (slot, {}, library.ids[0], {}).getErrorMessage(), cannotWrite) << path;
        EXPECT_EQ (UserLibraryFolder::names (library)[0], "Alpha") << path;
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*"), before) << path;

        // The list and the reading stay the same on every later look.
        ASSERT_TRUE (library.refresh().wasOk()) << path;
        ASSERT_TRUE (library.read (0, kit, library.ids[0]).wasOk()) << path;
        EXPECT_EQ (kit["kitName"].toString(), "Alpha") << path;
    }
}

// Two marker files keep the processes in step: "ready" says that the other one has made its
// changes and holds the lock, "release" lets it go.
TEST_F (UserLibrary, anotherProcessSeesTheSameFolderAndItsLock)
{
    saved ("Shared", 0);
    // Remembered from before the other process replaces slot 0, to be used as an outdated id
    // later.
    const auto staleId = library.ids[0];
    const auto ready = disk.folder.getChildFile ("ready"), release = disk.folder.getChildFile ("release");
    auto child = otherProcess::start ("UserLibraryOtherProcess.replacesAndHoldsTheLock", "hold",
                                      { "ZURE_TEST_LIBRARY_FOLDER=" + disk.folder.getFullPathName() });
    ASSERT_NE (child, nullptr);

    for (int i = 0; i < 3000 && ! ready.exists(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (ready.exists());

    EXPECT_EQ (library.refresh().getErrorMessage(), busy);
    int slot = 1;
    EXPECT_EQ (UserLibraryFolder::save (library, slot, "Waiting"), busy);
    // Slot 2 is already filled on disk, but a busy refresh cannot look at the index, so the cache
    // still shows it empty.
    EXPECT_EQ (UserLibraryFolder::names (library)[2], "");

    ASSERT_TRUE (release.create());
    juce::String output;
    // Waits for the other process to end, which frees the lock that the calls below need.
    otherProcess::finishedCleanly (*child, output);

    // What the other process wrote before it took the lock.
    slot = 0;
    EXPECT_EQ (library.write (slot, UserLibraryFolder::kit ("Mine"), staleId, {}).getErrorMessage(), changedBeforeReplacing);
    // No refresh is needed before these reads: the refused write has loaded the new ids for slots
    // 0 and 2.
    EXPECT_EQ (kitNameIn (library, 0), "Replaced elsewhere");
    EXPECT_EQ (kitNameIn (library, 2), "From the other process");
}

// Runs in the second process: changes slots 0 and 2, then holds the lock until the parent creates
// "release" or 30 seconds have passed.
TEST (UserLibraryOtherProcess, replacesAndHoldsTheLock)
{
    if (otherProcess::role() != "hold")
        GTEST_SKIP() << "runs only as the other process";

    const juce::File folder (juce::SystemStats::getEnvironmentVariable ("ZURE_TEST_LIBRARY_FOLDER", {}));
    UserPresetLibrary library (folder);
    ASSERT_TRUE (library.refresh().wasOk());
    int slot = 0;
    ASSERT_EQ (UserLibraryFolder::save (library, slot, "Replaced elsewhere"), "");
    slot = 2;
    ASSERT_EQ (UserLibraryFolder::save (library, slot, "From the other process"), "");

    // Taken after the saves, which need the same lock and would report busy if this process
    // already held it.
    const UserPresetLibrary::Guard guard (folder);
    ASSERT_TRUE (guard.locked);
    // Created once the lock is held, so a parent that sees it can count on its own calls being
    // refused.
    ASSERT_TRUE (folder.getChildFile ("ready").create());

    for (int i = 0; i < 3000 && ! folder.getChildFile ("release").exists(); ++i)
        juce::Thread::sleep (10);
    EXPECT_TRUE (folder.getChildFile ("release").exists());
}
