/*
 * Runs the saving, loading, deleting, undoing and refreshing of user presets on Radir processors,
 * often two that share one folder on disk. Each processor keeps its own view of the slots, so a
 * typical test lets one change the folder and then checks what the other returns, what
 * libraryStatus says and whether its view caught up. Swing values act as fingerprints: a kit is
 * saved with one value, the live parameter is changed, and a load must bring the saved value back.
 * Further tests damage preset files, fake a full disk and hand the folder to a second process.
 */
#include "Plugin.h"
#include "support/AddressSpaceCap.h"
#include "support/BinaryTreeBytes.h"
#include "support/FolderBytes.h"
#include "support/HostileSlotCorpus.h"
#include "support/OtherProcess.h"
#include "support/PerformanceProbe.h"
#include "support/Promptly.h"
#include "support/StateBytes.h"
#include "support/UserLibraryFolder.h"
#include "support/VoiceContent.h"

#include <gtest/gtest.h>

namespace
{
// These texts are compared whole with libraryStatus, so a change of wording in the processor has
// to be made here too. The busy text is used as the first part of a longer message in the import
// test.
const juce::String busy ("User library is busy. Try again in a moment.");
const juce::String changedBeforeReplacing ("This preset changed in another instance. Select it again before replacing or deleting it.");
const juce::String noLongerExists ("This User preset no longer exists.");
const juce::String damaged ("This User preset file could not be read.");

// An instance works on the folder only after enableSharedUserPresets; without that call it keeps
// its slots to itself, as the test with no shared folder shows.
std::unique_ptr<Radir> sharedInstance (const juce::File& folder)
{
    auto radir = std::make_unique<Radir>();
    radir->enableSharedUserPresets (folder);
    return radir;
}

// The position in the result is the slot number: a free slot has no kitName and gives an empty
// string instead of being left out. That is why callers may index the result by slot, or turn
// indexOf on it back into a slot.
juce::StringArray names (const Radir& radir)
{
    juce::StringArray all;
    for (const auto& bank : radir.banks)
        all.add (bank.getProperty ("kitName").toString());
    return all;
}

// Taken from the live state, not from a slot, so it tells which kit the instance is playing
// whatever its list shows.
juce::String kitName (const Radir& radir)
{
    return radir.parameters.state.getProperty ("kitName").toString();
}

/** Two instances of the processor on one User library folder. */
struct UserPresets : ::testing::Test
{
    // Declared first because the initialisers of both instances use its folder. Members are
    // destroyed in reverse order, so the folder also outlives the instances.
    UserLibraryFolder disk;
    std::unique_ptr<Radir> first = sharedInstance (disk.folder);
    std::unique_ptr<Radir> second = sharedInstance (disk.folder);
    PerformanceProbe firstProbe { *first }, secondProbe { *second };

    /** Saves first's current kit with this swing under the name; the slot. */
    int saveFirst (const juce::String& name, float swing, int slot = -1)
    {
        // The swing value marks the saved kit, so that a later load can be recognised by it.
        firstProbe.set ("swing", swing);
        // Slot -1 asks for a free slot, and the return value tells which one was taken; -1 as a
        // result means nothing was saved.
        const int written = first->saveUserPreset (slot, name);
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns an int.
        EXPECT_EQ (first->libraryStatus, "");
        return written;
    }
};
} // namespace

TEST_F (UserPresets, twoInstancesSaveLoadDeleteAndUndoOnOneFolder)
{
    ASSERT_EQ (saveFirst ("Groove", 0.3f), 0);
    // Saving also gives the live kit the name of the preset.
    EXPECT_EQ (kitName (*first), "Groove");
    EXPECT_EQ (names (*first)[0], "Groove");

    // The other instance sees it after a refresh and loads the whole kit.
    EXPECT_TRUE (second->refreshUserPresets (true));
    EXPECT_EQ (names (*second)[0], "Groove");
    ASSERT_TRUE (second->loadBank (0));
    // The second instance never set swing itself, so 0.3 shows that the parameters travelled
    // through the file and not just the name.
    EXPECT_NEAR (secondProbe.get ("swing"), 0.3f, 1e-6f);
    EXPECT_EQ (kitName (*second), "Groove");

    // A deletion in one instance is found by the other's next operation on the slot.
    ASSERT_TRUE (first->deleteBank (0));
    EXPECT_EQ (first->deletedBankSlot, 0);
    EXPECT_FALSE (first->banks[0].isValid());
    EXPECT_FALSE (second->loadBank (0));
    // The second instance still listed the preset, so the load went as far as the folder. The
    // failure also frees the slot in its view.
    EXPECT_EQ (second->libraryStatus, noLongerExists);
    EXPECT_FALSE (second->banks[0].isValid());

    // Undo puts it back under a new id; the other instance loads it after a refresh.
    const auto oldId = second->library->ids[0];
    ASSERT_EQ (first->undoBankDeletion(), 0);
    EXPECT_EQ (first->deletedBankSlot, -1);
    EXPECT_NE (first->library->ids[0], oldId);
    EXPECT_FALSE (second->loadBank (0));   // still shown free here: nothing to load
    EXPECT_TRUE (second->refreshUserPresets (true));
    // Moves swing away from 0.3, so the value checked below can only come from the load.
    secondProbe.set ("swing", 0.0f);
    ASSERT_TRUE (second->loadBank (0));
    EXPECT_NEAR (secondProbe.get ("swing"), 0.3f, 1e-6f);
    EXPECT_EQ (second->libraryStatus, "");
}

// A save over a slot must be based on what the folder holds now. When the second instance has
// replaced slot 12, the first one's save fails with -1 instead of overwriting a preset its user
// has not seen.
TEST_F (UserPresets, aStaleViewOfASlotIsRefusedAndThenCaughtUp)
{
    ASSERT_EQ (saveFirst ("Mine", 0.1f, 12), 12);
    ASSERT_TRUE (second->refreshUserPresets (true));
    secondProbe.set ("swing", 0.6f);
    ASSERT_EQ (second->saveUserPreset (12, "Theirs"), 12);

    firstProbe.set ("swing", 0.2f);
    EXPECT_EQ (first->saveUserPreset (12, "Mine again"), -1);
    EXPECT_EQ (first->libraryStatus, changedBeforeReplacing);
    // The refusal itself updates the list, with no refresh in between, while the live kit keeps
    // its old name.
    EXPECT_EQ (names (*first)[12], "Theirs");
    EXPECT_EQ (kitName (*first), "Mine");

    // The list now on show is current, so the next load goes through.
    ASSERT_TRUE (first->loadBank (12));
    EXPECT_NEAR (firstProbe.get ("swing"), 0.6f, 1e-6f);
    EXPECT_EQ (first->libraryStatus, "");

    // A slot the other instance filled while this one saw it free.
    ASSERT_EQ (second->saveUserPreset (30, "Filled meanwhile"), 30);
    // The first instance has to see the preset before it can delete it. The deletion then leaves
    // it holding an undo for slot 30.
    ASSERT_TRUE (first->refreshUserPresets (true));
    ASSERT_TRUE (first->deleteBank (30));
    // Lets the second instance see slot 30 as free before it saves there again.
    ASSERT_TRUE (second->refreshUserPresets (true));
    ASSERT_EQ (second->saveUserPreset (30, "Lands in 30"), 30);
    EXPECT_EQ (first->undoBankDeletion(), -1);
    EXPECT_EQ (first->libraryStatus, changedBeforeReplacing);
    // A refused undo keeps its buffer, although the list already shows the new occupant. It is a
    // later refresh that drops the buffer, as the undo buffer test shows.
    EXPECT_EQ (first->deletedBankSlot, 30);
    EXPECT_EQ (names (*first)[30], "Lands in 30");
}

TEST_F (UserPresets, namesAreTrimmedCutAndDefaulted)
{
    // Each call takes a new free slot, so the name is read back from the slot that the save
    // returned.
    const auto savedAs = [this] (const juce::String& name)
    {
        const int slot = saveFirst (name, 0.1f);
        return names (*first)[slot];
    };
    const auto forty = juce::String::repeatedString ("x", 40);

    EXPECT_EQ (savedAs ("  Spaced out \t"), "Spaced out");
    // Fifty characters are cut to forty, and the live kit gets the cut name as well.
    EXPECT_EQ (savedAs (juce::String::repeatedString ("x", 50)), forty);
    EXPECT_EQ (kitName (*first), forty);

    // Only blanks leave nothing after trimming, so the live kit's name is used, which is still the
    // forty characters of the save before.
    EXPECT_EQ (savedAs ("   "), forty);
    // With the live kit's name gone too, the last fallback is the fixed default.
    first->parameters.state.removeProperty ("kitName", nullptr);
    EXPECT_EQ (savedAs ({}), "Untitled kit");
    EXPECT_EQ (kitName (*first), "Untitled kit");
}

// Valid slots run from 0 to 98. Calls outside that range, and loads or deletions of a free slot,
// have to return early without touching the status, the revision or the disk.
TEST_F (UserPresets, slotsOutsideTheRangeChangeNothing)
{
    first->libraryStatus = "left alone";
    // One waiting event serves as a tripwire: a save that got past the range check and went on to
    // drain the queue would leave zero ready instead of one.
    ASSERT_TRUE (first->pushPerformance (Radir::PerformanceEvent::press, 0, 0, 1.0f));
    const auto revision = first->library->revision;

    EXPECT_EQ (first->saveUserPreset (99, "Nowhere"), -1);
    // Only -1 stands for any free slot; other negative numbers are refused.
    EXPECT_EQ (first->saveUserPreset (-2, "Nowhere"), -1);
    EXPECT_EQ (first->performanceFifo.getNumReady(), 1);   // not even the queue was drained
    EXPECT_FALSE (first->loadBank (99));
    // Slot 5 is within the range but free, which is just as silent as a slot that does not exist.
    EXPECT_FALSE (first->loadBank (5));
    EXPECT_FALSE (first->deleteBank (-1));
    EXPECT_FALSE (first->deleteBank (5));
    EXPECT_EQ (first->undoBankDeletion(), -1);

    EXPECT_EQ (first->libraryStatus, "left alone");
    EXPECT_EQ (first->library->revision, revision);
    // No save has succeeded, so the index must not have been created as a side effect.
    EXPECT_FALSE (disk.index().exists());
}

// Both directions are tried, a kit saved running and loaded while stopped, then the reverse. A
// load that always stopped or always started playback would fail one of them.
TEST_F (UserPresets, loadingKeepsThePlayState)
{
    firstProbe.set ("run", 1.0f);
    const int running = saveFirst ("Saved running", 0.1f);
    firstProbe.set ("run", 0.0f);
    const int stopped = saveFirst ("Saved stopped", 0.2f);

    ASSERT_TRUE (first->loadBank (running));
    EXPECT_EQ (firstProbe.get ("run"), 0.0f);
    firstProbe.set ("run", 1.0f);
    ASSERT_TRUE (first->loadBank (stopped));
    EXPECT_EQ (firstProbe.get ("run"), 1.0f);
    // Shows that the second load did replace the other parameters and left only run alone.
    EXPECT_NEAR (firstProbe.get ("swing"), 0.2f, 1e-6f);
}

// The undo buffer belongs to one slot and is good only while that slot stays free. It goes when
// the undo is used, when this instance saves there, or when a refresh finds the slot filled.
TEST_F (UserPresets, theUndoBufferGoesWhenItsSlotIsTaken)
{
    saveFirst ("Five", 0.5f, 5);
    ASSERT_TRUE (first->deleteBank (5));
    ASSERT_EQ (first->undoBankDeletion(), 5);
    EXPECT_EQ (names (*first)[5], "Five");

    // Saved over by this instance.
    ASSERT_TRUE (first->deleteBank (5));
    saveFirst ("New five", 0.1f, 5);
    EXPECT_EQ (first->deletedBankSlot, -1);
    EXPECT_EQ (first->undoBankDeletion(), -1);

    // Filled by the other one and seen by a refresh.
    ASSERT_TRUE (first->deleteBank (5));
    // The second instance must see slot 5 as free, or its save would rest on an outdated view.
    ASSERT_TRUE (second->refreshUserPresets (true));
    ASSERT_EQ (second->saveUserPreset (5, "Theirs"), 5);
    // The save by the other instance is not noticed here until this one refreshes.
    EXPECT_EQ (first->deletedBankSlot, 5);
    ASSERT_TRUE (first->refreshUserPresets (true));
    EXPECT_EQ (first->deletedBankSlot, -1);
    EXPECT_FALSE (first->deletedBank.isValid());
}

TEST_F (UserPresets, refreshesAreThrottledByTheClock)
{
    saveFirst ("Seen", 0.1f);
    juce::uint32 now = 100000;
    // The clock is replaced by a variable captured by reference, so the test moves time by
    // changing now and never waits.
    first->libraryClock = [&now] { return now; };
    // Sets the starting point: a successful read at 100000, from which the interval below is
    // counted.
    ASSERT_TRUE (first->refreshUserPresets (true));

    // A broken index shows only when a refresh really reads it.
    ASSERT_TRUE (disk.index().replaceWithText ("broken"));
    const juce::String unreadable ("The User library index could not be read. Your presets have not been changed.");

    // After 749 the interval of 750 has not passed, so the call returns the earlier success
    // without opening the broken file.
    now += 749;
    EXPECT_TRUE (first->refreshUserPresets (false));
    EXPECT_EQ (first->libraryStatus, "");

    // At exactly 750 the index is read again and the damage shows.
    now += 1;
    EXPECT_FALSE (first->refreshUserPresets (false));
    EXPECT_EQ (first->libraryStatus, unreadable);

    ASSERT_TRUE (disk.index().deleteFile());
    // The failed read restarted the interval too. Only 10 have passed since, so the unreadable
    // message stays although the file is now gone.
    now += 10;
    EXPECT_FALSE (first->refreshUserPresets (false));   // the last outcome, not the folder's
    EXPECT_EQ (first->libraryStatus, unreadable);
    // Forcing skips the interval. An instance that has already worked with an index reports its
    // absence as an error and does not take the library for empty.
    EXPECT_FALSE (first->refreshUserPresets (true));
    EXPECT_EQ (first->libraryStatus, "The User library index is missing. Restore Library.xml before saving.");

    // The counter wraps around without stopping the refreshes.
    now = 0xffffff00u;
    EXPECT_FALSE (first->refreshUserPresets (false));
    // 0xffffff00 + 0x300 wraps to 0x200. The unsigned difference is still 0x300, or 768, which is
    // above 750, so the refresh runs; comparing the two times directly would put it off for a very
    // long time.
    now += 0x300;
    EXPECT_FALSE (first->refreshUserPresets (false));
    EXPECT_EQ (first->lastLibraryRefresh, 0x200u);
}

TEST_F (UserPresets, olderPresetsFromAHostStateMoveIntoTheLibraryOnce)
{
    // A state saved by an instance that kept its presets in the host state.
    Radir local;
    // This processor never gets a shared folder, so its presets are stored inside the state it
    // hands to the host.
    PerformanceProbe localProbe { local };
    for (int i = 0; i < 3; ++i)
    {
        localProbe.set ("swing", 0.1f * (float) (i + 1));
        ASSERT_EQ (local.saveUserPreset (-1, "Older " + juce::String (i)), i);
    }
    juce::MemoryBlock state;
    local.getStateInformation (state);

    // Occupies slot 1, so the import has to go round it: the older presets land in slots 0, 2 and
    // 3.
    saveFirst ("Already here", 0.5f, 1);
    stateBytes::restore (*first, state);
    // Restoring only queues the older presets; they get slots when a refresh succeeds.
    ASSERT_EQ (first->legacyPresets.size(), 3u);

    // Presets wait while the library cannot take them, and travel on in the host state.
    {
        // Holds the library for the length of this block, which makes the refresh fail as busy.
        const UserPresetLibrary::Guard holder (disk.folder);
        EXPECT_FALSE (first->refreshUserPresets (true));
        EXPECT_EQ (first->libraryStatus, busy + " 3 older saved presets are waiting to import.");
    }
    // While they wait, the presets are still written under Bank, so a host project saved at this
    // moment does not lose them.
    EXPECT_EQ (stateBytes::saved (*first).getChildWithName ("Bank").getChild (0).getProperty ("kitName").toString(), "Older 0");

    ASSERT_TRUE (first->refreshUserPresets (true));
    EXPECT_TRUE (first->legacyPresets.empty());
    const auto shown = names (*first);
    EXPECT_EQ (shown[0], "Older 0");
    EXPECT_EQ (shown[1], "Already here");
    EXPECT_EQ (shown[2], "Older 1");
    EXPECT_EQ (shown[3], "Older 2");
    // Seven children: the four presets shown and three more after importing three presets.
    EXPECT_EQ (juce::parseXML (disk.index())->getNumChildElements (), 4 + 3);
    EXPECT_FALSE (stateBytes::saved (*first).getChildWithName ("Bank").isValid());

    ASSERT_TRUE (first->loadBank (3));
    // Slot 3 holds the third older preset, saved with 0.1 * 3.
    EXPECT_NEAR (firstProbe.get ("swing"), 0.3f, 1e-6f);

    // The same state in another instance adds nothing, and its waiting list empties.
    const auto index = disk.indexText();
    // The presets are recognised as already imported. Without that, each project holding this
    // state would add another three copies.
    stateBytes::restore (*second, state);
    ASSERT_EQ (second->legacyPresets.size(), 3u);
    ASSERT_TRUE (second->refreshUserPresets (true));
    EXPECT_TRUE (second->legacyPresets.empty());
    EXPECT_EQ (disk.indexText(), index);
    EXPECT_EQ (names (*second), names (*first));
}

TEST_F (UserPresets, aDamagedPresetIsRefusedButCanBeDeleted)
{
    saveFirst ("Keep", 0.1f, 0);
    saveFirst ("Damaged", 0.2f, 1);
    // Differs from both saved values, so a refused load that changed any part of the swing setting
    // would show.
    firstProbe.set ("swing", 0.55f);
    const auto file = first->library->presetFile (first->library->ids[1]);
    juce::MemoryBlock good;
    ASSERT_TRUE (file.loadFileAsData (good));

    for (const auto& entry : hostileSlotCorpus::around (good))
    {
        // A FileOutputStream on an existing file writes at its end, so the file is deleted first.
        // The temporary stream closes at the end of its statement, before the load reads the file.
        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (juce::FileOutputStream (file).write (entry.bytes.getData(), entry.bytes.getSize()));

        EXPECT_FALSE (first->loadBank (1)) << entry.what;
        EXPECT_EQ (first->libraryStatus, damaged) << entry.what;
        EXPECT_EQ (names (*first)[1], "Damaged") << entry.what;
        EXPECT_NEAR (firstProbe.get ("swing"), 0.55f, 1e-6f) << entry.what;
    }

    // Fills the undo buffer with a good preset first. Deleting the damaged one must then empty the
    // buffer, or undo would bring back the preset of an earlier deletion.
    ASSERT_TRUE (first->deleteBank (0));
    ASSERT_TRUE (first->deleteBank (1));
    EXPECT_EQ (first->libraryStatus, "");
    EXPECT_FALSE (first->banks[1].isValid());
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (first->deletedBankSlot, -1);   // nothing to bring back, and only one step of undo
    EXPECT_EQ (first->undoBankDeletion(), -1);
}

TEST_F (UserPresets, aSlotFileOfAGigabyteOfZerosIsRefusedAtOnceAndNeverHoldsUpANewInstance)
{
    saveFirst ("Before", 0.1f, 0);
    saveFirst ("Zeros", 0.2f, 1);
    saveFirst ("After", 0.3f, 2);
    firstProbe.set ("swing", 0.55f);

    // About 1.2 MB on disk that inflate to 1.2 GB, more than this process may now map: reading it
    // whole would fail as it does in a host under a memory cap. The second file begins like a kit,
    // with a name, and turns into zeros right after.
    const auto zeros = binaryTreeBytes::compressedWithZeros ({}, 1200);
    // A tree with one property, its name, that announces three children. The zeros that follow
    // take the place of those children.
    const auto head = binaryTreeBytes::Bytes().name ("ZURE_DRUMS").count (1).name ("kitName").textValue ("Head only").count (3).block();
    const auto headThenZeros = binaryTreeBytes::compressedWithZeros (head, 1200);
    // Keeps the test about inflating: the file itself has to stay small enough to pass for an
    // ordinary one.
    ASSERT_LT (zeros.getSize(), 1400000u);
    const auto file = first->library->presetFile (first->library->ids[1]);
    ASSERT_TRUE (file.replaceWithData (zeros.getData(), zeros.getSize()));

    // 768 MiB, well under the 1200 MB the data inflates to. It comes after the test data is built,
    // so only the processor's work has to manage within it.
    const AddressSpaceCap cap (768 << 20);

    EXPECT_FALSE (first->loadBank (1));
    EXPECT_EQ (first->libraryStatus, damaged);
    EXPECT_NEAR (firstProbe.get ("swing"), 0.55f, 1e-6f);
    // The failed read must leave the instance able to load the next slot under the same cap.
    EXPECT_TRUE (first->loadBank (2));
    EXPECT_EQ (kitName (*first), "After");

    ASSERT_TRUE (first->deleteBank (1));
    EXPECT_EQ (first->libraryStatus, "");
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (first->deletedBankSlot, -1);

    // Both files left behind without an index: a new instance lists what it can name from the
    // first bytes, quickly, and the one that only begins like a kit is refused when loaded.
    const auto lone = first->library->presetFile (juce::Uuid().toString());
    // New ids that no index has listed, so these files can be found only by looking through the
    // folder.
    const auto named = first->library->presetFile (juce::Uuid().toString());
    ASSERT_TRUE (lone.replaceWithData (zeros.getData(), zeros.getSize()));
    ASSERT_TRUE (named.replaceWithData (headThenZeros.getData(), headThenZeros.getSize()));
    ASSERT_TRUE (disk.index().deleteFile());

    // Built by hand and not with sharedInstance, so that the time measured covers only the opening
    // of the folder.
    auto third = std::make_unique<Radir>();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    third->enableSharedUserPresets (disk.folder);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0);
    EXPECT_EQ (third->libraryStatus, "");

    auto listed = names (*third);
    // Free slots are empty strings and are dropped here. The list is sorted because the test does
    // not depend on which slot each found file gets.
    listed.removeEmptyStrings();
    listed.sort (false);
    EXPECT_EQ (listed, juce::StringArray ({ "After", "Before", "Head only" }));

    // Searches the unfiltered list, where the position is still the slot number.
    const int headSlot = names (*third).indexOf ("Head only");
    EXPECT_FALSE (third->loadBank (headSlot));
    EXPECT_EQ (third->libraryStatus, damaged);
    EXPECT_TRUE (third->deleteBank (headSlot));
    EXPECT_FALSE (named.exists());
    EXPECT_TRUE (lone.exists());   // unlisted, as files that no index names always are
    EXPECT_TRUE (third->loadBank (names (*third).indexOf ("Before")));
    EXPECT_EQ (kitName (*third), "Before");
}

TEST_F (UserPresets, hostileEmbeddedAudioLeavesOnlyThatVoiceEmpty)
{
    first->setSample (3, voiceContent::sample (2, 64, 0.3f));
    first->setTable (4, voiceContent::table (1, 0.4f));
    const int slot = saveFirst ("Embedded", 0.4f);
    // Emptied after saving, so the snapshots checked below can only come from the loaded preset.
    first->setSample (3, nullptr);
    first->setTable (4, nullptr);

    ASSERT_TRUE (first->loadBank (slot));
    ASSERT_NE (first->sampleSnapshot (3), nullptr);
    ASSERT_NE (first->tableSnapshot (4), nullptr);

    // One broken value: the property of the kit's child of this type that is overwritten before
    // the kit is written back.
    struct Case { const char* what; const char* type; const char* property; juce::var value; };
    // The text form is a byte count, a dot and the encoded bytes. "2147483647.AAAA" thus announces
    // nearly two gigabytes but carries four characters, and a reader that allocates by the count
    // would fail on it.
    const Case cases[] = {
        { "a sample asking for two gigabytes", "Sample", "data", "2147483647.AAAA" },
        { "a sample of the wrong length", "Sample", "data", "12.AAAA" },
        { "a sample outside the alphabet", "Sample", "data", "512.***" },
        { "a sample with three channels", "Sample", "channels", 3 },
        { "a sample with a billion frames", "Sample", "frames", 1000000000 },
        { "a sample as binary", "Sample", "data", juce::MemoryBlock (16, true) },
        { "a table asking for two gigabytes", "Table", "data", "2147483647.AAAA" },
        { "a table of 4,100 bytes", "Table", "data", juce::MemoryBlock (4100, true).toBase64Encoding() },
        { "a table outside the alphabet", "Table", "data", "4096.!!!!" },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree kit;
        // Reading and writing through the library keeps the preset file and the index in step, so
        // the load gets as far as the embedded audio and is not stopped earlier.
        ASSERT_TRUE (first->library->read (slot, kit, first->library->ids[(size_t) slot]).wasOk());
        kit.getChildWithName (c.type).setProperty (c.property, c.value, nullptr);
        int target = slot;
        ASSERT_TRUE (first->library->write (target, kit, first->library->ids[(size_t) slot], {}).wasOk());
        // Moved off 0.4, so the check below proves that the rest of the kit was still loaded.
        firstProbe.set ("swing", 0.0f);

        // A refusal that reads what the numbers claim would hang or exhaust memory, not just be slow.
        const auto loaded = runPromptly ([&] { return first->loadBank (slot); });
        ASSERT_TRUE (loaded.has_value()) << c.what << " did not finish";
        ASSERT_TRUE (*loaded) << c.what;

        const bool sampleCase = juce::String (c.type) == "Sample";
        // Exactly one of the two snapshots may be missing: the broken one is dropped and its
        // neighbour stays.
        EXPECT_EQ (first->sampleSnapshot (3) == nullptr, sampleCase) << c.what;
        EXPECT_EQ (first->tableSnapshot (4) == nullptr, ! sampleCase) << c.what;
        EXPECT_NEAR (firstProbe.get ("swing"), 0.4f, 1e-6f) << c.what;

        // Back to the good kit for the next case.
        first->setSample (3, voiceContent::sample (2, 64, 0.3f));
        first->setTable (4, voiceContent::table (1, 0.4f));
        firstProbe.set ("swing", 0.4f);
        ASSERT_EQ (first->saveUserPreset (slot, "Embedded"), slot);
    }
}

TEST_F (UserPresets, withoutASharedFolderTheSlotsLiveInTheProcessor)
{
    Radir local;
    PerformanceProbe probe { local };
    probe.set ("swing", 0.25f);
    ASSERT_EQ (local.saveUserPreset (-1, "Local"), 0);
    probe.set ("swing", 0.0f);
    ASSERT_TRUE (local.loadBank (0));
    EXPECT_NEAR (probe.get ("swing"), 0.25f, 1e-6f);
    ASSERT_TRUE (local.deleteBank (0));
    ASSERT_EQ (local.undoBankDeletion(), 0);
    EXPECT_TRUE (local.refreshUserPresets (false));
    EXPECT_EQ (stateBytes::saved (local).getChildWithName ("Bank").getChild (0).getProperty ("kitName").toString(), "Local");

    // Fills the remaining slots directly from slot 0, which spares a save for each of them.
    for (int slot = 1; slot < UserPresetLibrary::numSlots; ++slot)
        local.banks[(size_t) slot] = local.banks[0];
    EXPECT_EQ (local.saveUserPreset (-1, "No room"), -1);
    EXPECT_EQ (local.libraryStatus, "All 99 User presets are used. Replace or delete a preset to make room.");
    // A full library refuses only new presets; naming an occupied slot still replaces it and
    // clears the message.
    EXPECT_EQ (local.saveUserPreset (42, "Replaced"), 42);
    EXPECT_EQ (local.libraryStatus, "");
}

TEST_F (UserPresets, aFullDiskIsNamedAndChangesNothing)
{
    ASSERT_EQ (saveFirst ("Kept", 0.1f), 0);
    // The bytes of the whole folder are compared, so a leftover temporary file would fail the test
    // as well as a changed preset.
    const auto before = folderBytes (disk.folder);

    using Step = AtomicFileWrite::Step;
    using Fault = AtomicFileWrite::Fault;
    // Two targets times four steps gives eight places to fail, each tried with a replacement and
    // with a new preset.
    for (const bool index : { false, true })
        for (const auto step : { Step::open, Step::write, Step::flush, Step::rename })
        {
            // The preset file, or the index published after it, meets the full disk.
            first->library->faults = [&] (const juce::File& target, Step s)
            {
                // Only the chosen step on the chosen kind of file fails; a default Fault lets the
                // others go ahead.
                return (target.getFileName() == "Library.xml") == index && s == step ? Fault::diskFull() : Fault();
            };

            firstProbe.set ("swing", 0.2f);
            EXPECT_EQ (first->saveUserPreset (0, "Replacement"), -1);
            EXPECT_EQ (first->libraryStatus, "The disk is full. Your presets have not been changed.") << index << (int) step;
            EXPECT_EQ (first->saveUserPreset (-1, "New"), -1);
            EXPECT_EQ (first->libraryStatus, "The disk is full. Your presets have not been changed.") << index << (int) step;
            EXPECT_EQ (kitName (*first), "Kept");
            EXPECT_EQ (names (*first)[0], "Kept");
            EXPECT_EQ (folderBytes (disk.folder), before);
        }
}

TEST_F (UserPresets, anotherProcessSavesAndDeletesInTheSameFolder)
{
    // The child relies on these two slots: it checks the name in slot 0 and deletes slot 1.
    saveFirst ("Parent's", 0.1f, 0);
    saveFirst ("Doomed", 0.2f, 1);

    auto child = otherProcess::start ("UserPresetsOtherProcess.savesAndDeletes", "radir",
                                      { "ZURE_TEST_LIBRARY_FOLDER=" + disk.folder.getFullPathName() });
    ASSERT_NE (child, nullptr);
    juce::String output;
    // The child has to be finished before the parent goes on, or the parent could look at the
    // folder before slot 2 is saved.
    ASSERT_TRUE (otherProcess::finishedCleanly (*child, output));

    // This instance still shows slot 1 and learns on its first use that it went.
    EXPECT_FALSE (first->loadBank (1));
    EXPECT_EQ (first->libraryStatus, noLongerExists);
    // The refused load brought the whole list up to date, not only slot 1.
    EXPECT_EQ (names (*first)[2], "From another process");

    ASSERT_TRUE (first->loadBank (2));
    EXPECT_NEAR (firstProbe.get ("swing"), 0.45f, 1e-6f);
    ASSERT_TRUE (first->deleteBank (2));
    ASSERT_EQ (first->undoBankDeletion(), 2);
    // The child left slot 0 alone, so the parent's view of it is still good and the replacement is
    // accepted.
    EXPECT_EQ (first->saveUserPreset (0, "Parent's again"), 0);
}

// The child's half of the test above. In an ordinary run the role does not match and it skips
// itself.
TEST (UserPresetsOtherProcess, savesAndDeletes)
{
    if (otherProcess::role() != "radir")
        GTEST_SKIP() << "runs only as the other process";

    auto radir = sharedInstance (juce::File (juce::SystemStats::getEnvironmentVariable ("ZURE_TEST_LIBRARY_FOLDER", {})));
    EXPECT_EQ (radir->libraryStatus, "");
    EXPECT_EQ (names (*radir)[0], "Parent's");
    ASSERT_TRUE (radir->deleteBank (1));
    // The parent looks for this value after loading slot 2.
    PerformanceProbe { *radir }.set ("swing", 0.45f);
    EXPECT_EQ (radir->saveUserPreset (2, "From another process"), 2);
}
