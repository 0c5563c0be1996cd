/*
 * Exports User presets into a single zip soundbank and imports them back, against two Radir
 * instances: `local`, whose presets sit in its `banks` slots, and `shared`, whose presets are
 * files in a library folder. Export tests write to a scratch file and then inspect the archive;
 * import tests build archives from Entry lists, damage them in one respect and compare the exact
 * message. Imports into the library go through importShared(), which also checks that a refusal
 * changed no byte of the folder. Failing disks are simulated by fault callbacks asked at the steps
 * of a file write, which tests clear or replace before the locals they capture go away.
 */
#include "Plugin.h"
#include "content/formats/CheckedZip.h"
#include "content/state/KitVoiceContent.h"
#include "content/library/PortableFiles.h"
#include "support/FolderBytes.h"
#include "support/PortableKits.h"
#include "support/PrivateTempFolder.h"
#include "support/TestAudioFiles.h"
#include "support/UserLibraryFolder.h"
#include "support/VoiceContent.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace
{
// Expected messages, compared as whole strings, so a change of wording in the program has to be
// made here too. `nothingImported` is a prefix: the import puts the preset reader's own message
// after it, as in `nothingImported + damaged`.
const juce::String notABank ("This is not a supported ZURE DRUMS soundbank."),
    badIndex ("The soundbank index is incomplete or from a newer version."),
    invalidEntry ("The soundbank contains an invalid preset entry. Nothing was imported."),
    cannotReadIndex ("Cannot read the soundbank index."),
    nothingImported ("Nothing imported: "),
    damaged ("The preset file is damaged or incomplete."),
    badParameters ("The preset contains invalid or duplicate parameters."),
    notEnoughSlots ("Not enough free User slots. No presets were imported.");

using portableKits::param;
using zipBytes::Entry;

// Builds the index by plain concatenation, without escaping, so names passed here must not contain
// characters such as & or <. `files` and `names` run in parallel; a StringArray gives an empty
// string past its end, so a shorter `names` yields name="" for the rest. `version` is open so that
// an unsupported index can be made.
juce::String indexText (const juce::StringArray& files, const juce::StringArray& names = {}, int version = 1)
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZURE_DRUMS_SOUNDBANK version=\"" + juce::String (version) + "\">\n";
    for (int i = 0; i < files.size(); ++i)
        text << "  <Preset file=\"" << files[i] << "\" name=\"" << names[i] << "\"/>\n";
    return text + "</ZURE_DRUMS_SOUNDBANK>\n";
}

// Takes the text as it is, well formed or not, and files it under the entry name the program
// itself uses, so the refusal tests can pass any content as an index.
Entry indexEntry (const juce::String& text)
{
    return { portableFiles::bankIndexName, zipBytes::text (text) };
}

// Member order matters: members are built from top to bottom and destroyed in reverse. `disk`
// stands above `shared` because the latter opens disk.folder in its initializer, and the folder
// then outlives the instance that works in it.
struct Soundbanks : ::testing::Test
{
    // Holds the banks that tests export or build. It is separate from `temp`, so a bank written
    // here does not count as a leftover.
    testAudio::Folder scratch;
    UserLibraryFolder disk;
    std::unique_ptr<Radir> local = std::make_unique<Radir>();
    std::unique_ptr<Radir> shared = [this] { auto r = std::make_unique<Radir>(); r->enableSharedUserPresets (disk.folder); return r; }();
    /** Last, so that only what the operations leave behind lands in it. */
    PrivateTempFolder temp;

    // A kit with the current sounds of `local` under the given name. Tests keep several of these
    // in slots at once and expect different names in them; since copies of a ValueTree share their
    // data, this relies on kitTree() giving a new tree at each call.
    juce::ValueTree kit (const juce::String& name) const
    {
        auto tree = local->kitTree();
        tree.setProperty ("kitName", name, nullptr);
        return tree;
    }

    /** "preset-1.radizeved" and on with the named kits, then the index listing them. */
    std::vector<Entry> bankEntries (const juce::StringArray& names) const
    {
        std::vector<Entry> entries;
        juce::StringArray files;
        for (int i = 0; i < names.size(); ++i)
        {
            // Numbered without leading zeros, unlike the "preset-001" of an export. Imports of
            // these banks show that the index decides which entries are presets, not the exact
            // form of the number.
            files.add ("preset-" + juce::String (i + 1) + ".radizeved");
            entries.push_back ({ files[i], portableKits::fileBytes (kit (names[i])) });
        }
        // The index has to stay the last entry: the refusal tests reach it with back() and drop it
        // with end() - 1.
        entries.push_back (indexEntry (indexText (files, names)));
        return entries;
    }

    // Overwrites a file of the same name, so one test can put many banks through the default name
    // in turn.
    juce::File bankFile (const juce::MemoryBlock& bytes, const juce::String& name = "Bank.zodiruri") const
    {
        const auto file = scratch.file (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** Imports into the shared library; a refusal must leave every byte of it as it was, and no
        import or export may leave anything in the temporary folder. */
    int importShared (const juce::File& bank, juce::String& error, int& firstSlot)
    {
        // A snapshot of the folder's contents, taken before the call because a refusal is judged
        // by comparing bytes, not by the returned count alone.
        const auto before = folderBytes (disk.folder);
        const int count = shared->importUserSoundbank (bank, error, firstSlot);
        // A count of 0 stands for a refusal, and the slot must then be -1, since 0 is a real slot.
        // On success the folder is expected to change, so it is not compared.
        if (count == 0)
        {
            EXPECT_EQ (firstSlot, -1) << error;
            EXPECT_EQ (folderBytes (disk.folder), before) << error;
        }
        EXPECT_EQ (temp.leftovers(), juce::StringArray()) << error;
        return count;
    }

    // Expects the bank to be turned down and returns the message. `first` starts at 0, a real
    // slot, so the check for -1 in importShared() shows that the import set it.
    juce::String refusal (const juce::MemoryBlock& bank)
    {
        juce::String error;
        int first = 0;
        EXPECT_EQ (importShared (bankFile (bank), error, first), 0);
        return error;
    }

    /** The output and exit code of a tool run on a file; nothing when the tool is missing. */
    static std::optional<std::pair<juce::String, int>> run (const juce::StringArray& command)
    {
        // A missing tool gives nullopt here rather than a failed check, which leaves each caller
        // to decide between failing and skipping.
        if (! juce::File (command[0]).existsAsFile())
            return std::nullopt;
        juce::ChildProcess process;
        if (! process.start (command))
            return std::nullopt;
        // The output is read before the wait: a tool that fills the pipe stops until somebody
        // empties it, and waiting first could use up the whole 30 seconds.
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (30000);
        return std::make_pair (output, (int) process.getExitCode());
    }
};
} // namespace

// Uses slots 0, 7 and 98, with gaps between them, to show that entry names count the exported
// presets and not the slots: slot 98 becomes preset-003. The second name holds & and < so that
// escaping in the index is covered.
TEST_F (Soundbanks, anExportStoresThePresetsInSlotOrderAndTheIndexLast)
{
    for (const auto& [slot, name] : { std::pair { 0, "Alpha" }, { 7, "Beta & <Gamma>" }, { 98, "Omega" } })
        local->banks[(size_t) slot] = kit (name);

    const auto target = scratch.file ("Three.zodiruri");
    // Both outputs start with values that a successful export cannot leave standing, so the two
    // checks below prove that they were set.
    juce::String error = "stale";
    int count = -1;
    ASSERT_TRUE (local->exportUserSoundbank (target, error, count)) << error;
    EXPECT_EQ (error, "");
    EXPECT_EQ (count, 3);
    EXPECT_EQ (temp.leftovers(), juce::StringArray());

    const CheckedZip bank (target, 100);
    ASSERT_TRUE (bank.isValid());
    juce::StringArray names;
    for (const auto& entry : bank.entries())
        names.add (entry.name);
    EXPECT_EQ (names, juce::StringArray ({ "preset-001.radizeved", "preset-002.radizeved", "preset-003.radizeved", "Soundbank.xml" }));

    // Each entry stored as it is: its bytes stand in the archive unchanged, and a preset's are the
    // slot's file bytes.
    const auto archive = portableKits::bytesOf (target);
    const int slots[] = { 0, 7, 98 };
    for (size_t i = 0; i < bank.entries().size(); ++i)
    {
        // Presets are zlib streams already, so the archive stores them without compressing again.
        // Stored size and size must then agree, and the content can be compared directly with the
        // archive bytes from dataStart on.
        const auto& entry = bank.entries()[i];
        EXPECT_FALSE (entry.deflated) << entry.name;
        EXPECT_EQ (entry.storedSize, entry.size) << entry.name;
        juce::MemoryBlock content;
        ASSERT_TRUE (bank.readWhole (entry, entry.size, content)) << entry.name;
        EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (archive.getData()) + entry.dataStart, (size_t) entry.size), content);
        // Entries 0 to 2 are the presets, matched with slots 0, 7 and 98 by position. Entry 3 is
        // the index, compared as a whole text: declaration, blank line, escaped name and CRLF line
        // ends all count.
        if (i < 3)
            EXPECT_EQ (content, portableKits::fileBytes (local->banks[(size_t) slots[i]])) << entry.name;
        else
            EXPECT_EQ (content.toString(),
                       juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
                                     "<ZURE_DRUMS_SOUNDBANK version=\"1\">\n"
                                     "  <Preset file=\"preset-001.radizeved\" name=\"Alpha\"/>\n"
                                     "  <Preset file=\"preset-002.radizeved\" name=\"Beta &amp; &lt;Gamma&gt;\"/>\n"
                                     "  <Preset file=\"preset-003.radizeved\" name=\"Omega\"/>\n"
                                     "</ZURE_DRUMS_SOUNDBANK>\n")
                           .replace ("\n", "\r\n"));
    }

    // The framework's own reader agrees.
    juce::ZipFile plain (target);
    ASSERT_EQ (plain.getNumEntries(), 4);
    EXPECT_EQ (plain.getEntry (3)->filename, "Soundbank.xml");
}

// Reads an exported bank with two tools that share no code with the program, so a mistake made
// alike by its zip writer and its zip reader would still show.
TEST_F (Soundbanks, aBankWrittenHereOpensWithOtherZipReaders)
{
    local->banks[3] = kit ("One");
    local->banks[4] = kit ("Two");
    const auto target = scratch.file ("Tools.zodiruri");
    juce::String error;
    int count = 0;
    ASSERT_TRUE (local->exportUserSoundbank (target, error, count)) << error;

    const auto python = run ({ "/usr/bin/python3", "-m", "zipfile", "-l", target.getFullPathName() });
    // Python is required and its absence fails the test, while a missing unzip further down leads
    // to a skip.
    ASSERT_TRUE (python.has_value());
    EXPECT_EQ (python->second, 0) << python->first;
    const auto listed = juce::StringArray::fromLines (python->first.trim());
    ASSERT_EQ (listed.size(), 4) << python->first; // a header line, then the entries
    EXPECT_TRUE (listed[1].startsWith ("preset-001.radizeved")) << python->first;
    EXPECT_TRUE (listed[2].startsWith ("preset-002.radizeved")) << python->first;
    EXPECT_TRUE (listed[3].startsWith ("Soundbank.xml")) << python->first;

    // With -t unzip unpacks each entry and compares its checksum; with -v it lists the compression
    // method of each.
    const auto test = run ({ "/usr/bin/unzip", "-t", target.getFullPathName() });
    const auto verbose = run ({ "/usr/bin/unzip", "-v", target.getFullPathName() });
    // The Python checks have run by this point, so a skip gives up the unzip part alone.
    if (! test.has_value() || ! verbose.has_value())
        GTEST_SKIP() << "unzip is not installed (scripts/setup installs it)";
    EXPECT_EQ (test->second, 0) << test->first;
    EXPECT_TRUE (test->first.contains ("No errors detected")) << test->first;
    EXPECT_EQ (verbose->second, 0) << verbose->first;
    // The method column of unzip reads "Stored" for uncompressed entries and begins with "Defl"
    // for deflated ones.
    EXPECT_FALSE (verbose->first.contains ("Defl")) << verbose->first;
    EXPECT_TRUE (verbose->first.contains ("Stored")) << verbose->first;
}

// Takes one bank through both import paths. The slots and library are arranged so that the target
// slots differ from the source slots, which shows that order in the bank counts and not the old
// position.
TEST_F (Soundbanks, aRoundTripFillsTheFreeSlotsInBankOrderWithTheAudioBitExact)
{
    // The audio is loaded before the kits are made, so each kit taken from `local` afterwards
    // carries this sample and this table.
    local->setSample (2, voiceContent::sample (2, 3000, 0.021f));
    local->setTable (9, voiceContent::table (3, 0.04f));
    local->banks[10] = kit ("First");
    local->banks[20] = local->kitTree();
    local->banks[20].setProperty ("kitName", "Second", nullptr);
    local->banks[30] = kit ("Third");

    const auto target = scratch.file ("Round.zodiruri");
    juce::String error;
    int count = 0;
    ASSERT_TRUE (local->exportUserSoundbank (target, error, count)) << error;
    ASSERT_EQ (count, 3);

    // Into a library whose free slots are 2, 5 and 6.
    Radir importer;
    for (auto& bank : importer.banks)
        bank = kit ("Taken");
    // An invalid, empty tree marks a slot as free. The loop above filled all of them, so these
    // three are the only places the presets can go.
    for (const int slot : { 2, 5, 6 })
        importer.banks[(size_t) slot] = {};

    int first = -1;
    EXPECT_EQ (importer.importUserSoundbank (target, error, first), 3) << error;
    EXPECT_EQ (error, "");
    // The reported slot is the first one filled: the bank's presets went to 2, 5 and 6 in that
    // order, so it is 2.
    EXPECT_EQ (first, 2);
    EXPECT_EQ (importer.banks[2].getProperty ("kitName").toString(), "First");
    EXPECT_EQ (importer.banks[5].getProperty ("kitName").toString(), "Second");
    EXPECT_EQ (importer.banks[6].getProperty ("kitName").toString(), "Third");
    // isEquivalentTo compares types, properties and children in depth. The == of ValueTree would
    // ask whether both are the same object, which an imported kit is not.
    EXPECT_TRUE (importer.banks[5].isEquivalentTo (local->banks[20]));
    EXPECT_EQ (temp.leftovers(), juce::StringArray());

    // The stored kit is turned back into playable content, so the comparison is made on decoded
    // audio and cycles and not just on the text that holds them.
    const auto content = KitVoiceContent::fromKit (importer.banks[5]);
    ASSERT_NE (content.samples[2], nullptr);
    ASSERT_NE (content.tables[9], nullptr);
    EXPECT_TRUE (voiceContent::sameAudio (*content.samples[2], *local->sampleSnapshot (2)));
    EXPECT_TRUE (voiceContent::sameCycles (*content.tables[9], *local->tableSnapshot (9)));

    // Into the shared library: three new presets, and its export gives the same bank back.
    EXPECT_EQ (importShared (target, error, first), 3) << error;
    // The shared library was empty until now, so the same three presets start at slot 0 here.
    EXPECT_EQ (first, 0);
    EXPECT_EQ (UserLibraryFolder::names (*shared->library)[1], "Second");
    const auto again = scratch.file ("Again.zodiruri");
    ASSERT_TRUE (shared->exportUserSoundbank (again, error, count)) << error;
    EXPECT_EQ (count, 3);
    EXPECT_EQ (portableKits::bytesOf (again).getSize(), portableKits::bytesOf (target).getSize());
    EXPECT_EQ (temp.leftovers(), juce::StringArray());
}

// Covers the failures of an export in sequence: no presets, each failing step of the archive, a
// preset that cannot be staged, a full disk, and an unanswered question about replacing a file. In
// each of them an existing bank must survive and the count must be 0.
TEST_F (Soundbanks, anExportWithoutPresetsOrIntoAFailingFileWritesNothing)
{
    const auto target = scratch.file ("Empty.zodiruri");
    juce::String error;
    // Starts at a value no empty library can give, so the check for 0 shows that a failed export
    // resets the count.
    int count = 5;
    for (auto* radir : { local.get(), shared.get() })
    {
        EXPECT_FALSE (radir->exportUserSoundbank (target, error, count));
        EXPECT_EQ (error, "Save a User preset before exporting a soundbank.");
        EXPECT_EQ (count, 0);
        EXPECT_FALSE (target.exists());
        EXPECT_EQ (temp.leftovers(), juce::StringArray());
    }

    local->banks[0] = kit ("Kept");
    // Stands in for a bank saved earlier. Every failed export below has to leave this text in
    // place, which means the new archive may replace it only once it is complete.
    target.replaceWithText ("an older bank");
    using Step = AtomicFileWrite::Step;
    // A failure on opening has a message of its own that points to the folder; failures of the
    // later steps share one message.
    const struct
    {
        Step step;
        juce::String message;
    } faults[] = {
        { Step::open, "Choose a writable folder for the soundbank." },
        { Step::write, "Could not save the soundbank. Your User library is unchanged." },
        { Step::flush, "Could not save the soundbank. Your User library is unchanged." },
        { Step::rename, "Could not save the soundbank. Your User library is unchanged." },
    };
    for (const auto& fault : faults)
    {
        // Only the archive fails; the staged presets are written as usual.
        local->portableFaults = [&] (const juce::File& file, Step step) { return file == target && step == fault.step; };
        EXPECT_FALSE (local->exportUserSoundbank (target, error, count));
        EXPECT_EQ (error, fault.message);
        EXPECT_EQ (count, 0);
        EXPECT_EQ (target.loadFileAsString(), "an older bank");
        // The target itself is the one file allowed here. A partly written archive left beside it
        // would raise the number to 2.
        EXPECT_EQ (scratch.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
        EXPECT_EQ (temp.leftovers(), juce::StringArray());
    }

    // A staged preset that cannot be written fails with the writer's message.
    local->portableFaults = [&] (const juce::File& file, Step step) { return file != target && step == Step::open; };
    EXPECT_FALSE (local->exportUserSoundbank (target, error, count));
    EXPECT_EQ (error, "Could not write a preset file.");
    EXPECT_EQ (temp.leftovers(), juce::StringArray());

    // A full disk is named as such, for the archive and for the staged presets, in either mode.
    using Fault = AtomicFileWrite::Fault;
    // `shared` needs a preset of its own, or its exports would stop at the message for an empty
    // library before reaching any fault. `local` still has "Kept" in slot 0.
    ASSERT_EQ (shared->saveUserPreset (-1, "Kept"), 0) << shared->libraryStatus;
    const struct
    {
        bool archive;
        Step step;
        const char* message;
    } fullDisks[] = {
        { true, Step::open, "The disk is full. The soundbank was not exported." },
        { true, Step::write, "The disk is full. The soundbank was not exported." },
        { true, Step::flush, "The disk is full. The soundbank was not exported." },
        { false, Step::write, "The disk is full. Your presets have not been changed." },
        { false, Step::flush, "The disk is full. Your presets have not been changed." },
    };
    for (const auto& full : fullDisks)
    {
        // `archive` chooses the file that fails. With true the comparison holds for the target
        // alone; with false it holds for every other file, so a staged preset meets the full disk
        // while the archive is left alone.
        const auto fault = [&] (const juce::File& file, Step step) { return (file == target) == full.archive && step == full.step ? Fault::diskFull() : Fault(); };
        // The same callback goes on both instances and on the library itself, because the loop
        // below runs both modes with it.
        local->portableFaults = shared->portableFaults = shared->library->faults = fault;
        for (auto* radir : { local.get(), shared.get() })
        {
            EXPECT_FALSE (radir->exportUserSoundbank (target, error, count));
            EXPECT_EQ (error, full.message) << full.archive << (int) full.step;
            EXPECT_EQ (count, 0);
            EXPECT_EQ (target.loadFileAsString(), "an older bank");
            EXPECT_EQ (temp.leftovers(), juce::StringArray());
        }
    }
    // The callback refers to the loop variable `full`, which is gone after the loop, so it must be
    // removed before `shared` or its library writes again.
    shared->portableFaults = shared->library->faults = {};

    // A name typed without the extension does not silently replace the bank of that name.
    local->portableFaults = {};
    // "Empty" is taken as "Empty.zodiruri", which exists. The export then fails with the question
    // for the user as its error text and leaves the file alone.
    EXPECT_FALSE (local->exportUserSoundbank (scratch.file ("Empty"), error, count));
    EXPECT_EQ (error, Radir::replaceQuestion (target));
    EXPECT_EQ (target.loadFileAsString(), "an older bank");
    // The same call with the question answered goes through and writes the one preset of `local`.
    EXPECT_TRUE (local->exportUserSoundbank (scratch.file ("Empty"), error, count, Radir::ReplaceOther::replace)) << error;
    EXPECT_EQ (count, 1);
    EXPECT_TRUE (CheckedZip (target, 100).isValid());
}

// Each refused preset is placed behind a good one, so the message has to name the right preset and
// not simply the first.
TEST_F (Soundbanks, anExportRefusedForItsPresetsNamesTheRealCause)
{
    const auto target = scratch.file ("Refused.zodiruri");
    juce::String error;
    int count = 0;
    // Hides the fixture's refusal(), which imports. This one exports, checks that no file appeared
    // and returns the message.
    const auto refusal = [&] (Radir& radir)
    {
        EXPECT_FALSE (radir.exportUserSoundbank (target, error, count));
        EXPECT_EQ (count, 0);
        EXPECT_FALSE (target.exists());
        EXPECT_EQ (temp.leftovers(), juce::StringArray());
        return error;
    };

    // A preset over its own limit, as saves made before saves were held to it could leave: three
    // values of 100 MB (no value of a kit may be longer than its longest sample's text), so about
    // 300,000,000 bytes are counted. It is named with its size, in either mode.
    auto huge = kit ("Huge");
    // The three values share what remains of 300,000,000 bytes after the kit itself, less 16
    // characters each. 300,000,000 / 1,048,576 is 286.1, the figure in the message below, and the
    // limit of 256 MiB is 268,435,456 bytes.
    const auto chunk = juce::String::repeatedString ("x", (int) (300000000 - Radir::portablePresetBytes (huge)) / 3 - 16);
    for (int i = 0; i < 3; ++i)
        huge.setProperty ("pad" + juce::String (i), chunk, nullptr);
    // Built from the counted size, so the later comparisons hold to the byte; the check on the
    // next line pins the readable part of the text.
    const auto tooLarge = portableFiles::presetTooLargeMessage (Radir::portablePresetBytes (huge), "Huge");
    EXPECT_TRUE (tooLarge.startsWith ("Preset Huge needs 286.1 MiB unpacked; the limit is 256 MiB.")) << tooLarge;

    local->banks[0] = kit ("Small");
    local->banks[1] = huge;
    EXPECT_EQ (refusal (*local), tooLarge);

    ASSERT_EQ (shared->saveUserPreset (-1, "Small"), 0);
    int slot = 1;
    // Written through the library directly, which accepts a kit over the limit. The export
    // therefore has to find the size for itself.
    ASSERT_TRUE (shared->library->write (slot, huge, {}, {}).wasOk());
    EXPECT_EQ (refusal (*shared), tooLarge);

    // A preset that cannot be read is named as such.
    ASSERT_TRUE (shared->library->presetFile (shared->library->ids[1]).replaceWithText ("not a preset"));
    EXPECT_EQ (refusal (*shared), "Could not read the User preset Huge. No soundbank was written.");

    // Presets that each fit but together exceed what one soundbank holds: five of 220 MiB, their
    // padding two unchecked properties of the kit.
    slot = 1;
    // Writing an empty tree with the current id clears slot 1, which makes room for the large kit
    // written to it below.
    ASSERT_TRUE (shared->library->write (slot, {}, shared->library->ids[1], {}).wasOk());
    auto large = kit ("Large");
    // 110 << 20 is 110 MiB for each property, so about 220 MiB for a preset: within the 256 MiB
    // allowed to one, while five come to 1100 MiB against the 1024 MiB of a soundbank. Four would
    // still fit with 880 MiB.
    for (const char* pad : { "pad", "pad2" })
        large.setProperty (pad, juce::String::repeatedString ("x", 110 << 20), nullptr);
    ASSERT_TRUE (shared->library->write (slot, large, {}, {}).wasOk());
    const auto file = shared->library->presetFile (shared->library->ids[1]);
    std::vector<int> slots;
    // One file on disk serves as the source of all four further presets, so the large kit is
    // serialised once instead of five times.
    ASSERT_TRUE (shared->library->appendFiles ({ { file, "Large 2" }, { file, "Large 3" }, { file, "Large 4" }, { file, "Large 5" } }, slots).wasOk());
    EXPECT_EQ (refusal (*shared), "The User presets need more than 1 GiB unpacked together, the most one soundbank holds. "
                                  "Export the largest presets one by one instead.");
}

// Starts from valid banks, changes a copy of one for each case and expects the message for that
// fault. The cases run from the archive as a whole to the index, the listed entries and finally
// the content of the presets.
TEST_F (Soundbanks, anImportRefusesEachBrokenRuleWithItsMessage)
{
    const auto three = bankEntries ({ "A", "B", "C" });
    // The three preset entries without the index, copied at each call so that a case can alter
    // them freely.
    const auto presets = [&] { return std::vector<Entry> (three.begin(), three.end() - 1); };
    const auto withIndex = [&] (const juce::String& text)
    {
        auto entries = presets();
        entries.push_back (indexEntry (text));
        return zipBytes::archive (entries);
    };
    const auto withNames = [&] (const juce::StringArray& files) { return withIndex (indexText (files, { "A", "B", "C" })); };
    const juce::StringArray files { "preset-1.radizeved", "preset-2.radizeved", "preset-3.radizeved" };

    // Adds 96 fillers and the index to the three presets, which makes exactly 100 entries. That
    // count passes and the bank fails later, on its index; with one more entry in front it is
    // refused as no soundbank at all.
    auto many = presets();
    for (int i = 0; i < 96; ++i)
        many.push_back ({ "extra-" + juce::String (i), zipBytes::text ("x") });
    many.push_back (three.back());

    // An index of exactly 65,536 bytes is read; one byte more is refused.
    const auto paddedIndex = [&] (int size)
    {
        // The markers "<!--" and "-->" take 7 characters, so the spaces fill what is left up to
        // `size`. The text is ASCII, so characters equal bytes, and a comment after the closing
        // root tag is still valid XML: the size is the one thing that changes.
        auto text = indexText (files, { "A", "B", "C" });
        return withIndex (text + "<!--" + juce::String::repeatedString (" ", size - text.length() - 7) + "-->");
    };

    auto fivePresets = bankEntries ({ "A", "B", "C", "D", "E" });
    auto broken = kit ("C");
    // The kit remains readable and has one value out of range, so the refusal comes from checking
    // parameters and not from decoding.
    param (broken, "swing").setProperty ("value", 1000.0, nullptr);
    fivePresets[2].data = portableKits::fileBytes (broken);

    // Two faults in one bank: the first in the bank's order is the one reported, however the
    // presets are read.
    auto twoFaults = fivePresets;
    // The third preset now has a bad value and the fifth cannot be decoded. The expected message
    // is the third's, even if the fifth is read or fails sooner.
    twoFaults[4].data = zipBytes::text ("not a preset at all");
    // The first preset is damaged and the third file in the index does not exist. Although the
    // missing name could be found without reading any preset, the damage has to be reported
    // because it comes first in the bank.
    auto faultBeforeMissing = std::vector<Entry> (three.begin(), three.end() - 1);
    faultBeforeMissing[0].data = zipBytes::text ("not a preset at all");
    faultBeforeMissing.push_back (indexEntry (indexText ({ "preset-1.radizeved", "preset-2.radizeved", "preset-4.radizeved" }, { "A", "B", "C" })));

    auto wrongChecksum = three;
    wrongChecksum[1].crc = 0x12345678;
    auto indexChecksum = three;
    indexChecksum.back().crc = 0x12345678;
    auto notZlib = three;
    notZlib[0].data = zipBytes::text ("not a preset at all");
    // The presets under other names, listed under them.
    const auto named = [&] (const juce::StringArray& names)
    {
        // Renames the entries and lists them under the new names, so each listed file does exist.
        // A refusal can then be due only to the form of the name and not to a missing entry.
        auto entries = presets();
        for (int i = 0; i < names.size(); ++i)
            entries[(size_t) i].name = names[i];
        entries.push_back (indexEntry (indexText (names, { "A", "B", "C" })));
        return zipBytes::archive (entries);
    };
    auto huge = three;
    huge[0].deflated = true;
    // The size is a claim in the headers; the data stays small. The entry is marked deflated
    // because stored and unpacked size may differ there. 0xfffffffe is the largest 32-bit size
    // that is not 0xffffffff, which zip reserves for ZIP64.
    huge[0].size = 0xfffffffe;
    auto over256 = three;
    over256[0].deflated = true;
    // 256 * 1,048,576 is 268,435,456, so this claim is one byte over the limit for a preset.
    over256[0].size = 268435457;
    auto bigIndex = three;
    bigIndex.back().deflated = true;
    bigIndex.back().size = 0xfffffffe;

    // An index listing three files needs exactly four entries: the files and itself. Five or 100
    // entries with three listed give `badIndex`, while entries that match in number but not in
    // name give `invalidEntry`.
    const struct
    {
        const char* what;
        juce::MemoryBlock bank;
        juce::String message;
    } cases[] = {
        { "no index", zipBytes::archive (presets()), notABank },
        { "the index alone", zipBytes::archive ({ three.back() }), notABank },
        { "an index named in other case", zipBytes::archive ([&] { auto e = three; e.back().name = "soundbank.xml"; return e; }()), notABank },
        { "101 entries", zipBytes::archive ([&] { auto e = many; e.insert (e.begin(), Entry { "one-more", zipBytes::text ("x") }); return e; }()), notABank },
        { "an index of 65,537 bytes", paddedIndex (65537), notABank },
        { "an index claiming 4 GB", zipBytes::archive (bigIndex), notABank },
        { "an index with a wrong checksum", zipBytes::archive (indexChecksum), cannotReadIndex },
        { "version 2", withIndex (indexText (files, { "A", "B", "C" }, 2)), badIndex },
        { "3 presets listed in 5 entries", zipBytes::archive ([&] { auto e = presets(); e.push_back ({ "extra.radizeved", e[0].data }); e.push_back (three.back()); return e; }()), badIndex },
        { "100 entries with 3 listed", zipBytes::archive (many), badIndex },
        { "an index that is not XML", withIndex ("not xml"), badIndex },
        { "an index of another root", withIndex ("<OTHER version=\"1\"><Preset/><Preset/><Preset/></OTHER>"), badIndex },
        { "an entity bomb", withIndex ("<?xml version=\"1.0\"?><!DOCTYPE b [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                                         "<ZURE_DRUMS_SOUNDBANK version=\"1\"><Preset file=\"&c;\"/><Preset/><Preset/></ZURE_DRUMS_SOUNDBANK>"), badIndex },
        { "an entity declared without a document type", withIndex ("<!ENTITY a \"x\"><ZURE_DRUMS_SOUNDBANK version=\"1\"><Preset/><Preset/><Preset/></ZURE_DRUMS_SOUNDBANK>"), badIndex },
        { "an index nested 20,000 deep", withIndex ("<ZURE_DRUMS_SOUNDBANK version=\"1\">" + juce::String::repeatedString ("<a>", 20000)), badIndex },
        { "a child of another type", withIndex (indexText (files, { "A", "B", "C" }).replace ("<Preset file=\"preset-2", "<Other file=\"preset-2")), invalidEntry },
        { "a folder part", named ({ "sub/preset-1.radizeved", "preset-2.radizeved", "preset-3.radizeved" }), invalidEntry },
        { "a file name with ..", named ({ "../preset-1.radizeved", "preset-2.radizeved", "preset-3.radizeved" }), invalidEntry },
        { "an absolute file name", named ({ "/tmp/preset-1.radizeved", "preset-2.radizeved", "preset-3.radizeved" }), invalidEntry },
        { "a backslash", named ({ "..\\preset-1.radizeved", "preset-2.radizeved", "preset-3.radizeved" }), invalidEntry },
        { "a drive letter", named ({ "C:preset-1.radizeved", "preset-2.radizeved", "preset-3.radizeved" }), invalidEntry },
        { "the extension in capitals", named ({ "preset-1.radizeved", "preset-2.radizeved", "preset-3.RADIZEVED" }), invalidEntry },
        { "a file listed twice", withNames ({ "preset-1.radizeved", "preset-2.radizeved", "preset-1.radizeved" }), invalidEntry },
        { "a missing entry", withNames ({ "preset-1.radizeved", "preset-2.radizeved", "preset-4.radizeved" }), invalidEntry },
        { "a preset claiming 4 GB", zipBytes::archive (huge), invalidEntry },
        { "a preset claiming 256 MiB and a byte", zipBytes::archive (over256), invalidEntry },
        { "a preset with a wrong checksum", zipBytes::archive (wrongChecksum), nothingImported + damaged },
        { "a preset that is not zlib", zipBytes::archive (notZlib), nothingImported + damaged },
        { "the third of five out of range", zipBytes::archive (fivePresets), nothingImported + badParameters },
        { "the third out of range and the fifth not zlib", zipBytes::archive (twoFaults), nothingImported + badParameters },
        { "a preset not zlib before a missing entry", zipBytes::archive (faultBeforeMissing), nothingImported + damaged },
    };

    for (const auto& c : cases)
        EXPECT_EQ (refusal (c.bank), c.message) << c.what;

    // The neighbours of the refused cases import.
    juce::String error;
    int first = -1;
    // One byte less than the refused 65,537. The slot is checked after the next import.
    EXPECT_EQ (importShared (bankFile (paddedIndex (65536)), error, first), 3) << error;
    auto deflated = three;
    // The index is deflated as well. Exports store their entries, but an import must also read
    // compressed ones.
    for (auto& entry : deflated)
        entry.deflated = true;
    EXPECT_EQ (importShared (bankFile (zipBytes::archive (deflated)), error, first), 3) << error;
    // The import just before this one filled slots 0 to 2, so this one begins at 3; the refused
    // banks took none.
    EXPECT_EQ (first, 3);
}

// An empty file, one just over the limit and a missing one all get the same message.
TEST_F (Soundbanks, filesOfTheWrongSizeAreRefusedUnread)
{
    const auto empty = scratch.file ("Empty.zodiruri");
    empty.create();
    const auto over = scratch.file ("Over.zodiruri");
    over.create();
    // Sets the length without writing the content, so a file of 1 GiB and one byte (1024 * 1024 *
    // 1024 + 1) takes little time to make.
    std::filesystem::resize_file (over.getFullPathName().toStdString(), (std::uintmax_t) 1073741825);

    for (const auto& file : { empty, over, scratch.file ("Missing.zodiruri") })
    {
        juce::String error;
        int first = 0;
        EXPECT_EQ (importShared (file, error, first), 0);
        EXPECT_EQ (error, "Choose a soundbank smaller than 1 GB.");
    }
}

// An import takes the whole bank or nothing. There are 99 slots; with 90 filled, 9 remain for the
// 10 presets, so the shortfall is a single slot.
TEST_F (Soundbanks, aBankLargerThanTheFreeSlotsChangesNothing)
{
    juce::StringArray names;
    for (int i = 0; i < 10; ++i)
        names.add ("Kit " + juce::String (i));
    const auto bank = bankFile (zipBytes::archive (bankEntries (names)));

    for (int slot = 0; slot < 90; ++slot)
    {
        local->banks[(size_t) slot] = kit ("Taken");
        // save() gets a variable of its own, so the loop counter cannot be changed by the call.
        int written = slot;
        ASSERT_EQ (UserLibraryFolder::save (*shared->library, written, "Taken"), "");
    }
    // The presets were saved directly through the library, so the instance is made to refresh its
    // view of them before it has to count free slots.
    ASSERT_TRUE (shared->refreshUserPresets (true));

    juce::String error;
    int first = 0;
    // Copies the slots' handles, not the kits. The == below is true when both handles refer to the
    // same tree, or both are empty, so it shows that no slot was replaced, even by an equal kit.
    const auto before = local->banks;
    EXPECT_EQ (local->importUserSoundbank (bank, error, first), 0);
    EXPECT_EQ (error, notEnoughSlots);
    EXPECT_EQ (first, -1);
    for (size_t slot = 0; slot < before.size(); ++slot)
        EXPECT_EQ (local->banks[slot], before[slot]);

    EXPECT_EQ (importShared (bank, error, first), 0);
    // The shared library names both numbers, needed and free, where the slots of `local` give a
    // general message.
    EXPECT_EQ (error, "This soundbank needs 10 free User slots; 9 are available. No presets were imported.");
}

// The index name is a fallback: the first preset has no name and takes "Listed name", while the
// second keeps its own although the index calls it "B". Its 50 characters are cut to the first 40.
TEST_F (Soundbanks, presetsWithoutANameTakeTheIndexNameAndLongNamesAreCut)
{
    auto entries = bankEntries ({ "Listed name", "B" });
    auto unnamed = kit ("");
    // Removes the property entirely, so the file holds no name at all instead of an empty one.
    unnamed.removeProperty ("kitName", nullptr);
    entries[0].data = portableKits::fileBytes (unnamed);
    entries[1].data = portableKits::fileBytes (kit (juce::String::repeatedString ("0123456789", 5)));

    juce::String error;
    int first = -1;
    ASSERT_EQ (local->importUserSoundbank (bankFile (zipBytes::archive (entries)), error, first), 2) << error;
    EXPECT_EQ (local->banks[0].getProperty ("kitName").toString(), "Listed name");
    EXPECT_EQ (local->banks[1].getProperty ("kitName").toString(), juce::String::repeatedString ("0123456789", 4));
}

// Imports one bank in both modes and compares the results, then looks at the stored bytes to see
// how much of each original stream was kept. `local` provides the expected kits.
TEST_F (Soundbanks, presetsImportedIntoTheLibraryReadBackAsTheKitsTheSlotsWouldHold)
{
    // Long enough for several deflate blocks after the first parameters.
    local->setSample (4, voiceContent::sample (2, 120000, 0.013f));
    // A kit saved with "run" set to 1. The import has to set it back to 0, which changes a single
    // parameter and leaves the rest of the kit alone.
    const auto playing = [this] (const juce::String& name)
    {
        auto tree = kit (name);
        param (tree, "run").setProperty ("value", 1.0, nullptr);
        return tree;
    };
    // One kit for each way into the library: taken unchanged, changed in one parameter, and given
    // a shorter name.
    const juce::ValueTree kits[] = { kit ("As it was"), playing ("Playing"), kit ("A name far longer than any that a User preset may keep") };

    // Written by another writer than this program's (level 1, a sync flush every 200 kB), so
    // that bytes kept from the bank show.
    const auto otherWriter = [] (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream binary;
        tree.writeToStream (binary);
        z_stream stream {};
        EXPECT_EQ (deflateInit (&stream, 1), Z_OK);
        // deflateBound covers a stream compressed in one go. Each sync flush adds a few bytes to
        // that, and the extra 1024 make room for them.
        std::vector<Bytef> out (deflateBound (&stream, (uLong) binary.getDataSize()) + 1024);
        stream.next_out = out.data();
        stream.avail_out = (uInt) out.size();
        // Feeds the data in steps of at most 200,000 bytes. For 450,000 the steps are 200,000,
        // 200,000 and 50,000. `done` is raised before deflate() is called, so it equals the full
        // size exactly in the last step, which must finish the stream and return Z_STREAM_END.
        for (size_t done = 0; done < binary.getDataSize();)
        {
            const auto step = juce::jmin ((size_t) 200000, binary.getDataSize() - done);
            stream.next_in = (Bytef*) binary.getData() + done;
            stream.avail_in = (uInt) step;
            done += step;
            EXPECT_EQ (deflate (&stream, done < binary.getDataSize() ? Z_SYNC_FLUSH : Z_FINISH), done < binary.getDataSize() ? Z_OK : Z_STREAM_END);
        }
        // Copies the bytes actually produced; `out` is larger than that and ends with this
        // function.
        const juce::MemoryBlock bytes (out.data(), stream.total_out);
        deflateEnd (&stream);
        return bytes;
    };

    std::vector<Entry> entries;
    juce::StringArray files;
    for (const auto& tree : kits)
    {
        files.add ("preset-" + juce::String (files.size() + 1) + ".radizeved");
        entries.push_back ({ files[files.size() - 1], otherWriter (tree) });
    }
    entries.push_back (indexEntry (indexText (files, { "a", "b", "c" })));
    const auto bank = bankFile (zipBytes::archive (entries));

    // The kits as local mode puts them into its slots.
    juce::String error;
    int first = -1;
    ASSERT_EQ (local->importUserSoundbank (bank, error, first), 3) << error;
    ASSERT_EQ (first, 0);
    // Confirms that local mode switched the playing kit off, since its slots are the reference for
    // the library below.
    EXPECT_EQ (param (local->banks[1], "run").getProperty ("value"), juce::var (0.0));

    ASSERT_EQ (importShared (bank, error, first), 3) << error;
    for (int slot = 0; slot < 3; ++slot)
    {
        juce::ValueTree stored;
        // Reads the preset back from its file, so the comparison covers what was stored and not a
        // tree still held in memory.
        ASSERT_TRUE (shared->library->read (slot, stored, shared->library->ids[(size_t) slot]).wasOk()) << slot;
        EXPECT_TRUE (stored.isEquivalentTo (local->banks[(size_t) slot])) << slot;

        const auto file = portableKits::bytesOf (shared->library->presetFile (shared->library->ids[(size_t) slot]));
        const auto& entry = entries[(size_t) slot].data;
        constexpr size_t tail = 100000;
        // Compares the last 100,000 bytes except the final 4. Those are the zlib checksum over the
        // unpacked data, which differs as soon as one parameter changes, even if all compressed
        // blocks before it were kept. The sizes are tested first, so the offsets cannot fall
        // before the start of either block.
        const auto tailKept = file.getSize() > tail && entry.getSize() > tail
                              && std::memcmp (static_cast<const char*> (file.getData()) + file.getSize() - tail,
                                              static_cast<const char*> (entry.getData()) + entry.getSize() - tail, tail - 4) == 0;

        // The unchanged kit keeps the bank's bytes, the one switched off their tail; the renamed
        // one is written anew.
        EXPECT_EQ (file == entry, slot == 0) << slot;
        // Slots 0 and 1 keep the tail of the bank's stream. The renamed kit in slot 2 is
        // compressed afresh, so its tail differs.
        EXPECT_EQ (tailKept, slot < 2) << slot;
        EXPECT_EQ (file == portableKits::fileBytes (stored), slot == 2) << slot;
    }
}

TEST_F (Soundbanks, anImportWritesEachPresetOnceIntoTheLibraryFolderAndAFailedOneLeavesNothing)
{
    // The presets are staged in the library's own folder and put in place by a rename: nothing
    // of them passes through the temporary folder, where a copy of each would be written first.
    // Whichever write into the library fails, and however the presets are staged side by side,
    // the library keeps every byte it had (importShared checks) and the import names the failure.
    const auto bank = bankFile (zipBytes::archive (bankEntries ({ "A", "B", "C" })));
    using Step = AtomicFileWrite::Step;
    using Fault = AtomicFileWrite::Fault;
    // `index` moves the fault from the preset files to the library's index, whose failed rename
    // has a message of its own. `full` makes it a full disk, which is reported as such.
    const struct
    {
        Step step;
        bool index, full;
        const char* message;
    } cases[] = {
        { Step::open, false, false, "Could not save the soundbank. Your existing library is unchanged." },
        { Step::write, false, false, "Could not save the soundbank. Your existing library is unchanged." },
        { Step::flush, false, true, "The disk is full. No presets were imported." },
        { Step::rename, false, false, "Could not save the soundbank. Your existing library is unchanged." },
        { Step::verify, false, false, "Could not save the soundbank. Your existing library is unchanged." },
        { Step::rename, false, false, "Could not save the soundbank. Your existing library is unchanged." },
        { Step::rename, true, false, "Could not publish the soundbank. Your existing library is unchanged." },
    };

    // Atomic, as is the counter below, because presets may be staged side by side and the fault
    // callback can then run on several threads.
    std::atomic<bool> throughTemp { false };
    // Looks into the temporary folder during the writes. The check in importShared() comes after
    // the import and would miss a file that was made and deleted in between.
    const auto watchTemp = [&] (const juce::File&, Step) { throughTemp = throughTemp || ! temp.leftovers().isEmpty(); };
    // Counts the slots that have an id in the library object, so a failed import is also checked
    // in memory and not just on disk.
    const auto usedSlots = [&]
    {
        return std::count_if (shared->library->ids.begin(), shared->library->ids.end(), [] (const auto& id) { return id.isNotEmpty(); });
    };
    juce::String error;
    int first = -1;
    for (const auto& c : cases)
    {
        std::atomic<int> met { 0 };
        shared->library->faults = [&] (const juce::File& target, Step step)
        {
            watchTemp (target, step);
            // The counter goes up only when kind of file and step both match. For a preset fault
            // the first match gives 1 and passes, the second gives 2 and fails, so one preset has
            // already passed the step by then. For the index the first match fails and nothing is
            // counted.
            const bool isIndex = target.getFileName() == "Library.xml";
            // The second preset of three to reach the step fails.
            return isIndex == c.index && step == c.step && (c.index || ++met == 2) ? (c.full ? Fault::diskFull() : Fault (true)) : Fault();
        };

        EXPECT_EQ (importShared (bank, error, first), 0) << (int) c.step;
        EXPECT_EQ (error, c.message) << (int) c.step;
        EXPECT_EQ (usedSlots(), 0) << (int) c.step;
    }

    // The same watch without a fault, so the temporary folder is also observed through an import
    // that succeeds.
    shared->library->faults = [&] (const juce::File& target, Step step)
    {
        watchTemp (target, step);
        return Fault();
    };
    EXPECT_EQ (importShared (bank, error, first), 3) << error;
    EXPECT_EQ (usedSlots(), 3);
    EXPECT_FALSE (throughTemp.load());
    // The callback refers to locals of this test, while the library lives until the fixture is
    // destroyed.
    shared->library->faults = {};
}

// An export has to stop at a kit that could not be imported again, and to report the first such
// kit by slot. The two bad kits appear in both orders, so neither kind of fault can take
// precedence over the other.
TEST_F (Soundbanks, anExportFromTheSlotsRefusesWhatAnImportWouldRefuseInSlotOrder)
{
    const auto target = scratch.file ("Checked.zodiruri");
    auto unknownParameter = kit ("Unknown");
    // Renames an existing parameter, so the tree keeps its shape and just the id is unknown.
    param (unknownParameter, "run").setProperty ("id", "noSuchParameter", nullptr);
    auto listed = kit ("Listed");
    listed.setProperty ("list", juce::Array<juce::var> { 1, 2 }, nullptr);   // not a value the reader takes

    // An empty message marks the case that must succeed; the checks below derive the expected
    // result and the existence of the file from it.
    const struct
    {
        const char* name;
        std::vector<juce::ValueTree> slots;
        juce::String error;
    } cases[] = {
        { "a parameter it does not know", { kit ("Fine"), unknownParameter }, badParameters },
        { "a value the reader refuses", { kit ("Fine"), listed }, "Could not read the User preset Listed. No soundbank was written." },
        { "the first in slot order", { unknownParameter, listed }, badParameters },
        { "the first in slot order again", { listed, unknownParameter }, "Could not read the User preset Listed. No soundbank was written." },
        { "nothing wrong", { kit ("Fine"), kit ("Also fine") }, "" },
    };

    for (const auto& [name, slots, message] : cases)
    {
        // Clears the kits of the case before, which would otherwise remain in slots that this case
        // does not fill.
        for (auto& slot : local->banks)
            slot = {};
        for (size_t i = 0; i < slots.size(); ++i)
            local->banks[i] = slots[i];

        // Without this, a bank from an earlier case would make the check for an existing file
        // meaningless.
        target.deleteFile();
        juce::String error;
        int count = 0;
        EXPECT_EQ (local->exportUserSoundbank (target, error, count), message.isEmpty()) << name;
        EXPECT_EQ (error, message) << name;
        EXPECT_EQ (target.exists(), message.isEmpty()) << name;
        EXPECT_EQ (temp.leftovers(), juce::StringArray()) << name;
        if (message.isEmpty())
        {
            // Closes the circle: what the export accepted is imported into an empty instance, and
            // both presets must arrive.
            Radir importer;
            int first = -1;
            EXPECT_EQ (importer.importUserSoundbank (target, error, first), 2) << error;
        }
    }
}

// A slot's kit travels through the host's saved state into a second instance, and the restored
// tree has to pass the same checks on export as a kit that was just saved.
TEST_F (Soundbanks, slotsRestoredFromTheHostStateExportAsTheyWereSaved)
{
    ASSERT_EQ (local->saveUserPreset (0, "Saved"), 0);
    juce::MemoryBlock state;
    local->getStateInformation (state);

    Radir restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    // Without a kit in slot 0 the export would fail for lack of presets, so this check separates a
    // failed restore from a failed export.
    ASSERT_TRUE (restored.banks[0].isValid());

    const auto target = scratch.file ("Restored.zodiruri");
    juce::String error;
    int count = -1;
    ASSERT_TRUE (restored.exportUserSoundbank (target, error, count)) << error;
    EXPECT_EQ (count, 1);
}
