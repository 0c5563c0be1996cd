/*
 * Checks that presets leave a processor as files and come back whole, and that bad, damaged or
 * oversized files are refused with exact messages and without side effects. Most tests build a kit
 * tree, change it, write it with fileWith() and import it, either into a processor that keeps its
 * slots in memory or into one on a shared folder. importShared() compares the folder's bytes
 * around an import that fails. The later tests cover the size limits, where saving, exporting and
 * importing must refuse with the same sentence, and failed exports, which must leave the target
 * file alone.
 */
#include "Plugin.h"
#include "content/state/KitVoiceContent.h"
#include "content/library/PortableFiles.h"
#include "processor/ParameterWriter.h"
#include "support/BinaryTreeBytes.h"
#include "support/FolderBytes.h"
#include "support/HostileSlotCorpus.h"
#include "support/PerformanceProbe.h"
#include "support/PortableKits.h"
#include "support/TestAudioFiles.h"
#include "support/UserLibraryFolder.h"
#include "support/VoiceContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace
{
// Compared with the reported errors by equality, so a changed wording has to be changed here too.
// For samples, badSample stands for a voice out of range or used twice, and badSampleData for data
// that cannot be decoded. Tables use badTable for all of these and badTableAudio for values that
// decode but are not finite.
const juce::String unsupported ("This is not a supported ZURE DRUMS preset. Newer presets may require an update."),
    badParameters ("The preset contains invalid or duplicate parameters."),
    badSample ("Invalid embedded sample."),
    badSampleData ("Invalid embedded drum sample."),
    badTable ("Invalid embedded wavetable."),
    badTableAudio ("The wavetable contains invalid audio."),
    notAPreset ("Choose a single exported .radizeved preset, not a project or library index."),
    incomplete ("The preset is incomplete."),
    damaged ("The preset file is damaged or incomplete."),
    tooLarge ("Preset exceeds 256 MiB, or soundbank exceeds 1 GiB of unpacked data. Shorten source files or split the bank; trim edits keep original audio embedded."),
    wrongSize ("Choose a .radizeved preset smaller than 256 MB.");

using portableKits::bytesOf;
using portableKits::param;

// Gives the bytes of a preset file for the kit. They serve both as the content of handmade files
// and as the expected content of exported ones.
juce::MemoryBlock slotFileBytes (const juce::ValueTree& kit)
{
    return portableKits::fileBytes (kit);
}

/** A "Table" child for the voice whose data is the given number of bytes of float32 0.25 values,
    or the given floats. */
juce::ValueTree tableChild (int voice, const juce::MemoryBlock& data)
{
    juce::ValueTree child ("Table");
    child.setProperty ("voice", voice, nullptr);
    child.setProperty ("name", "Drawn", nullptr);
    child.setProperty ("data", data.toBase64Encoding(), nullptr);
    return child;
}

// The element count is turned into bytes here, four for each float.
juce::ValueTree tableChild (int voice, const std::vector<float>& values)
{
    return tableChild (voice, juce::MemoryBlock (values.data(), values.size() * sizeof (float)));
}

juce::ValueTree tableChild (int voice, size_t bytes)
{
    // Rounds up to whole floats, so that a length that is no multiple of four still has enough
    // bytes behind it: 4,095 bytes need (4095 + 3) / 4 = 1024 floats, of which the last byte is
    // left out.
    const std::vector<float> values ((bytes + 3) / 4, 0.25f);
    return tableChild (voice, juce::MemoryBlock (values.data(), bytes));
}

/** A sample of the longest length a voice takes, 60 s of stereo at 192 kHz, that is cheap to make
    and to compress: a short cycle over and over. */
std::shared_ptr<const DrumSample> longestSample (float seed)
{
    // The seed changes the cycle, so samples made with different seeds have different audio and
    // cannot be mistaken for each other.
    std::array<float, 97> cycle {};
    for (size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = 0.5f * std::sin (seed * (float) (i + 1));

    juce::AudioBuffer<float> audio (2, DrumSample::maxFrames);
    for (int c = 0; c < 2; ++c)
    {
        auto* data = audio.getWritePointer (c);
        // The second channel runs 31 frames ahead, so the channels differ: at frame 0 the first
        // reads cycle[0] and the second cycle[31].
        for (int i = 0; i < DrumSample::maxFrames; ++i)
            data[i] = cycle[(size_t) ((i + 31 * c) % 97)];
    }

    juce::String error;
    return DrumSample::create (std::move (audio), DrumSample::maxRate, "longest.wav", error);
}

// Gives each test a scratch folder for exported and handmade files, a library folder, and two
// processors. The scratch folder is separate from the library, so writing a file to import does
// not show in the comparison of the library's bytes.
struct PortablePresets : ::testing::Test
{
    testAudio::Folder scratch;
    UserLibraryFolder disk;
    /** The exporting instance keeps its slots in the processor; the importing one in a shared folder. */
    std::unique_ptr<Radir> local = std::make_unique<Radir>();
    // Its initializer uses disk.folder, so this member has to stay below disk.
    std::unique_ptr<Radir> shared = [this] { auto r = std::make_unique<Radir>(); r->enableSharedUserPresets (disk.folder); return r; }();

    /** A complete kit of this processor, as a save stores it. */
    juce::ValueTree goodKit() const { return local->kitTree(); }

    // Writes the kit as a preset file in the scratch folder. A second call with the same name
    // replaces the file.
    juce::File fileWith (const juce::ValueTree& kit, const juce::String& name = "Kit.radizeved") const
    {
        const auto file = scratch.root.getChildFile (name);
        const auto bytes = slotFileBytes (kit);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** Imports into the shared library; a refusal must leave every byte of it as it was. */
    int importShared (const juce::File& file, juce::String& error)
    {
        // Taken before the import, as the comparison needs the state from before the call. An
        // import that succeeds is expected to change the folder and is not compared.
        const auto before = folderBytes (disk.folder);
        const int slot = shared->importUserPreset (file, error);
        if (slot < 0)
        {
            EXPECT_EQ (folderBytes (disk.folder), before) << error;
        }
        return slot;
    }
};
} // namespace

// The contents differ in voice, channel count, length and rate, so that a mix-up between voices or
// a lost rate would show.
TEST_F (PortablePresets, anExportIsTheSlotFileAndComesBackWithItsAudioBitExact)
{
    local->setSample (0, voiceContent::sample (2, 4000, 0.013f));
    local->setSample (5, voiceContent::sample (1, 1234, 0.071f, 44100.0, "snare.wav"));
    local->setTable (3, voiceContent::table (2, 0.05f));
    PerformanceProbe probe { *local };
    // Switched on before the save, as an import that turns them off could not be told from one
    // that leaves them alone otherwise.
    for (const auto* id : { "run", "sync", "record", "metronome" })
        probe.set (id, 1.0f);
    ASSERT_EQ (local->saveUserPreset (-1, "Round trip"), 0);

    const auto target = scratch.root.getChildFile ("Round trip.radizeved");
    // The old text must be gone after a success, so callers may reuse one error string.
    juce::String error = "stale";
    ASSERT_TRUE (local->exportUserPreset (0, target, error)) << error;
    EXPECT_EQ (error, "");

    // A zlib stream (deflate, 32 KiB window, default level) around the binary tree: the very bytes
    // a User slot file holds for the kit.
    auto exported = local->banks[0].createCopy();
    const auto bytes = bytesOf (target);
    ASSERT_GT (bytes.getSize(), 2u);
    EXPECT_EQ ((juce::uint8) bytes[0], 0x78);
    EXPECT_EQ ((juce::uint8) bytes[1], 0x9c);
    EXPECT_EQ (bytes, slotFileBytes (exported));
    {
        // Unpacks the file with a plain zlib reader and compares the result with the tree's
        // encoding, which does not depend on the helper that made the expected bytes above.
        juce::MemoryInputStream in (bytes, false);
        juce::GZIPDecompressorInputStream zlib (in);
        juce::MemoryOutputStream tree;
        tree.writeFromInputStream (zlib, -1);
        EXPECT_EQ (tree.getMemoryBlock(), binaryTreeBytes::of (exported));
    }

    const int slot = importShared (target, error);
    ASSERT_EQ (slot, 0) << error;
    EXPECT_EQ (error, "");

    juce::ValueTree imported;
    // Reads the slot through the library with the ID listed for slot 0.
    ASSERT_TRUE (shared->library->read (slot, imported, shared->library->ids[0]).wasOk());

    // Equal but for the switches an import turns off.
    for (const auto* id : { "run", "sync", "record", "metronome" })
    {
        EXPECT_EQ ((double) param (exported, id).getProperty ("value"), 1.0) << id;
        EXPECT_EQ ((double) param (imported, id).getProperty ("value"), 0.0) << id;
        // Levels the one expected difference, so that the comparison below covers the rest of the
        // tree. The change goes to a copy and does not touch the exporting instance's slot.
        param (exported, id).setProperty ("value", 0.0, nullptr);
    }
    EXPECT_TRUE (imported.isEquivalentTo (exported));

    const auto content = KitVoiceContent::fromKit (imported);
    ASSERT_NE (content.samples[0], nullptr);
    ASSERT_NE (content.samples[5], nullptr);
    ASSERT_NE (content.tables[3], nullptr);
    EXPECT_TRUE (voiceContent::sameAudio (*content.samples[0], *local->sampleSnapshot (0)));
    EXPECT_TRUE (voiceContent::sameAudio (*content.samples[5], *local->sampleSnapshot (5)));
    EXPECT_EQ (content.samples[5]->rate, 44100.0);
    EXPECT_TRUE (voiceContent::sameCycles (*content.tables[3], *local->tableSnapshot (3)));

    // The same file again is a second preset, not a duplicate refused.
    EXPECT_EQ (importShared (target, error), 1) << error;
}

// Applies one change at a time to a complete kit and imports it, so that a refusal can be put down
// to that change. The small functions below build the changes that several cases share.
TEST_F (PortablePresets, theCheckerRefusesEachBrokenRuleWithItsMessageAndChangesNothing)
{
    const auto* swing = local->parameters.getParameter ("swing");
    const auto& range = swing->getNormalisableRange();
    const auto sample = voiceContent::sample (1, 100, 0.3f)->tree (4);

    using Change = std::function<void (juce::ValueTree&)>;
    // The changes returned by these helpers run long after the helper has returned, so they
    // capture by value.
    const auto setParam = [] (const char* id, double value) -> Change
    {
        return [=] (juce::ValueTree& kit) { param (kit, id).setProperty ("value", value, nullptr); };
    };
    const auto append = [] (std::vector<juce::ValueTree> children) -> Change
    {
        // A tree node can have one parent only. Appending copies lets the same sample go into a
        // kit twice and keeps the originals free for other cases.
        return [=] (juce::ValueTree& kit) { for (const auto& c : children) kit.appendChild (c.createCopy(), nullptr); };
    };
    const auto keepParameters = [] (int count) -> Change
    {
        return [=] (juce::ValueTree& kit)
        {
            int kept = 0;
            // The index moves on only when nothing was removed, as a removal shifts the next child
            // into the same place. Other children are not counted: with a count of 2, the third
            // PARAM raises kept to 3 and is removed.
            for (int i = 0; i < kit.getNumChildren();)
                if (kit.getChild (i).hasType ("PARAM") && ++kept > count)
                    kit.removeChild (i, nullptr);
                else
                    ++i;
        };
    };
    // Takes a valid sample for voice 4 and replaces nothing but its data, so that the decoding is
    // what fails.
    const auto withSampleData = [&] (const juce::String& data) -> Change
    {
        return [=] (juce::ValueTree& kit) { auto s = sample.createCopy(); s.setProperty ("data", data, nullptr); kit.appendChild (s, nullptr); };
    };
    // Encoded blocks start with their byte count and a dot, so "4294967296.AAAA" claims 4 GB with
    // four characters behind it. Such a claim must be refused with the ordinary message and not
    // lead to an allocation of that size.
    const auto withTableData = [] (const juce::String& data) -> Change
    {
        return [=] (juce::ValueTree& kit) { auto t = tableChild (2, (size_t) 4096); t.setProperty ("data", data, nullptr); kit.appendChild (t, nullptr); };
    };
    // 1024 floats are 4,096 bytes, a length the cases below accept, so the one infinite value is
    // what the checker has to find.
    std::vector<float> infinite (1024, 0.25f);
    infinite[100] = std::numeric_limits<float>::infinity();

    // The cases come in pairs around the limits. A value 0.000005 outside the range passes and one
    // 0.0001 outside does not, so the tolerance lies between the two. 887 parameters are enough
    // and 886 are not. Tables of 4,096 and of 1,048,576 bytes pass, while 4,095 bytes and
    // 1,048,576 + 4,096 = 1,052,672 bytes are refused.
    const struct
    {
        const char* what;
        Change change;
        juce::String message; // empty: the import succeeds
    } cases[] = {
        { "a root of another type", [] (juce::ValueTree& kit) { auto other = juce::ValueTree ("ZURE_DRUMS_X"); other.copyPropertiesAndChildrenFrom (kit, nullptr); kit = other; }, unsupported },
        { "format version 13", [] (juce::ValueTree& kit) { kit.setProperty ("formatVersion", 13, nullptr); }, unsupported },
        { "format version -1", [] (juce::ValueTree& kit) { kit.setProperty ("formatVersion", -1, nullptr); }, unsupported },
        { "format version 2.5", [] (juce::ValueTree& kit) { kit.setProperty ("formatVersion", 2.5, nullptr); }, unsupported },
        { "format version as text", [] (juce::ValueTree& kit) { kit.setProperty ("formatVersion", "12", nullptr); }, unsupported },
        { "no format version", [] (juce::ValueTree& kit) { kit.removeProperty ("formatVersion", nullptr); }, {} },
        { "format version 12", [] (juce::ValueTree& kit) { kit.setProperty ("formatVersion", 12, nullptr); }, {} },
        { "an unknown parameter", [] (juce::ValueTree& kit) { param (kit, "swing").setProperty ("id", "swung", nullptr); }, badParameters },
        { "an ID in other case", [] (juce::ValueTree& kit) { param (kit, "swing").setProperty ("id", "Swing", nullptr); }, badParameters },
        { "a NaN value", setParam ("swing", std::nan ("")), badParameters },
        { "an infinite value", setParam ("swing", HUGE_VAL), badParameters },
        { "0.0001 below the range", setParam ("swing", (double) range.start - 0.0001), badParameters },
        { "0.0001 above the range", setParam ("swing", (double) range.end + 0.0001), badParameters },
        { "0.000005 below the range", setParam ("swing", (double) range.start - 0.000005), {} },
        { "0.000005 above the range", setParam ("swing", (double) range.end + 0.000005), {} },
        { "a parameter twice", [] (juce::ValueTree& kit) { kit.appendChild (param (kit, "swing").createCopy(), nullptr); }, badParameters },
        { "886 parameters", keepParameters (886), incomplete },
        { "887 parameters", keepParameters (887), {} },
        { "a sample for voice 12", append ({ voiceContent::sample (1, 100, 0.3f)->tree (12) }), badSample },
        { "a sample for voice -1", append ({ voiceContent::sample (1, 100, 0.3f)->tree (-1) }), badSample },
        { "two samples for voice 4", append ({ sample, sample }), badSample },
        { "a sample with hostile base-64", withSampleData ("%%%%"), badSampleData },
        { "a sample claiming 2 GB", withSampleData ("2147483647.AAAA"), badSampleData },
        { "two tables for voice 3", append ({ tableChild (3, (size_t) 4096), tableChild (3, (size_t) 4096) }), badTable },
        { "a table for voice 12", append ({ tableChild (12, (size_t) 4096) }), badTable },
        { "a table of 4,095 bytes", append ({ tableChild (2, (size_t) 4095) }), badTable },
        { "a table of 1,052,672 bytes", append ({ tableChild (2, (size_t) 1052672) }), badTable },
        { "a table of 4,096 bytes", append ({ tableChild (2, (size_t) 4096) }), {} },
        { "a table of 1,048,576 bytes", append ({ tableChild (2, (size_t) 1048576) }), {} },
        { "a table with hostile base-64", withTableData ("4096.%%%%"), badTable },
        { "a table claiming 4 GB", withTableData ("4294967296.AAAA"), badTable },
        { "a table of 1,500,001 characters", withTableData (juce::String::repeatedString ("A", 1500001)), badTable },
        { "a table holding an infinity", append ({ tableChild (2, infinite) }), badTableAudio },
        { "a Mapping child", append ({ juce::ValueTree ("Mapping") }), notAPreset },
        { "a Bank child", append ({ juce::ValueTree ("Bank") }), notAPreset },
        { "an EditorView child", append ({ juce::ValueTree ("EditorView") }), notAPreset },
    };

    for (const auto& c : cases)
    {
        // A fresh kit for each case, as the changes are made in place and would add up otherwise.
        auto kit = goodKit();
        c.change (kit);
        juce::String error = "stale";
        const int slot = importShared (fileWith (kit), error);

        if (c.message.isEmpty())
        {
            // The accepted cases share one library and take one slot after another, so the slot
            // number is left open.
            EXPECT_GE (slot, 0) << c.what << ": " << error;
            EXPECT_EQ (error, "") << c.what;
        }
        else
        {
            EXPECT_EQ (slot, -1) << c.what;
            EXPECT_EQ (error, c.message) << c.what;
        }
    }
}

// The size of the file is tested before its content is read, so these files get the message about
// size unless they pass that test.
TEST_F (PortablePresets, damagedAndOutsizedFilesAreRefusedBeforeTheChecker)
{
    juce::String error;

    const auto empty = scratch.root.getChildFile ("Empty.radizeved");
    empty.create();
    EXPECT_EQ (importShared (empty, error), -1);
    EXPECT_EQ (error, wrongSize);

    // A missing file has a size of 0 and is therefore answered like an empty one.
    EXPECT_EQ (importShared (scratch.root.getChildFile ("Missing.radizeved"), error), -1);
    EXPECT_EQ (error, wrongSize);

    // Sparse files: the size test reads no byte of them.
    const auto sized = [&] (const char* name, std::uintmax_t size)
    {
        const auto file = scratch.root.getChildFile (name);
        file.create();
        std::filesystem::resize_file (file.getFullPathName().toStdString(), size);
        return file;
    };
    // The limit is 256 * 1,048,576 = 268,435,456 bytes and is itself allowed. One byte more is
    // refused for its size, while a file of exactly that length goes on to the reader, which finds
    // no compressed stream in it.
    EXPECT_EQ (importShared (sized ("Over.radizeved", 268435457), error), -1);
    EXPECT_EQ (error, wrongSize);
    EXPECT_EQ (importShared (sized ("Limit.radizeved", 268435456), error), -1);
    EXPECT_EQ (error, damaged);

    const auto unreadable = scratch.root.getChildFile ("Folder.radizeved");
    unreadable.createDirectory();
    EXPECT_EQ (importShared (unreadable, error), -1);
    // The size reported for a folder depends on the file system, so the test asks for some message
    // rather than a certain one.
    EXPECT_NE (error, "");
}

// The corpus is made from a good file, and its entries must end in one of the known refusals. A
// success, a crash or an unlisted message fails the test.
TEST_F (PortablePresets, everyFileOfTheHostileCorpusIsRefusedWithAReaderOrCheckerMessage)
{
    const auto good = slotFileBytes (goodKit());
    const juce::StringArray known { damaged, tooLarge, unsupported, incomplete, notAPreset, badParameters };

    for (const auto& entry : hostileSlotCorpus::around (good))
    {
        const auto file = scratch.root.getChildFile ("Hostile.radizeved");
        file.replaceWithData (entry.bytes.getData(), entry.bytes.getSize());

        juce::String error;
        EXPECT_EQ (importShared (file, error), -1) << entry.what;
        // An entry without bytes is stopped by the size test, before the reader or the checker
        // sees it, and so has a message of its own.
        EXPECT_TRUE (known.contains (error) || (entry.bytes.getSize() == 0 && error == wrongSize)) << entry.what << ": " << error;
    }
}

// A bank is limited by the sum of its unpacked presets, so the reader takes the running total as
// an argument, adds what it unpacks and passes the new total back.
TEST_F (PortablePresets, theReaderCountsEveryPresetAgainstTheBanksTotal)
{
    const auto bytes = slotFileBytes (goodKit());
    const auto unpacked = (juce::uint64) binaryTreeBytes::of (goodKit()).getSize();

    // Reads the same kit with a given number of bytes already counted. After a success the total
    // must have grown by exactly the kit's unpacked size, or later presets of a bank would be
    // measured against a wrong sum.
    const auto read = [&] (juce::uint64 before, juce::String& error)
    {
        juce::MemoryInputStream in (bytes, false);
        juce::uint64 total = before;
        const auto kit = Radir::readPortableKit (in, error, total);
        if (kit.isValid())
        {
            EXPECT_EQ (total, before + unpacked);
        }
        return kit.isValid();
    };

    juce::String error;
    EXPECT_TRUE (read (0, error));
    // Filling the total exactly to the limit is allowed. Starting one byte higher makes the sum
    // one byte too large, and the same kit is refused.
    EXPECT_TRUE (read (portableFiles::maxBankBytes - unpacked, error)) << error;
    EXPECT_FALSE (read (portableFiles::maxBankBytes - unpacked + 1, error));
    EXPECT_EQ (error, tooLarge);
}

// Names are trimmed and cut to 40 characters. A kit without the property is named after its file,
// and a blank result becomes "Imported kit".
TEST_F (PortablePresets, importedKitsAreNamedAndCannotStartAnything)
{
    // The 60-character name is "abcdef" ten times; cut to 40 it keeps six whole repeats, 36
    // characters, and the "abcd" of the seventh.
    const struct
    {
        const char* what;
        std::function<void (juce::ValueTree&)> change;
        const char* fileName;
        juce::String name;
    } cases[] = {
        { "a name of blanks", [] (juce::ValueTree& kit) { kit.setProperty ("kitName", "   ", nullptr); }, "Named.radizeved", "Imported kit" },
        { "no name", [] (juce::ValueTree& kit) { kit.removeProperty ("kitName", nullptr); }, "From the file.radizeved", "From the file" },
        { "no name and a blank file name", [] (juce::ValueTree& kit) { kit.removeProperty ("kitName", nullptr); }, " .radizeved", "Imported kit" },
        { "a 60-character name", [] (juce::ValueTree& kit) { kit.setProperty ("kitName", juce::String::repeatedString ("abcdef", 10), nullptr); }, "Long.radizeved", juce::String::repeatedString ("abcdef", 10).substring (0, 40) },
        { "a name with blanks around", [] (juce::ValueTree& kit) { kit.setProperty ("kitName", "  Tight  ", nullptr); }, "Tight.radizeved", "Tight" },
    };

    for (const auto& c : cases)
    {
        auto kit = goodKit();
        c.change (kit);
        // Written into the kit itself, so the file really asks for the switches to be on.
        for (const auto* id : { "run", "sync", "record", "metronome" })
            param (kit, id).setProperty ("value", 1.0, nullptr);

        juce::String error;
        const int slot = local->importUserPreset (fileWith (kit, c.fileName), error);
        ASSERT_GE (slot, 0) << c.what << ": " << error;
        const auto& stored = local->banks[(size_t) slot];
        EXPECT_EQ (stored.getProperty ("kitName").toString(), c.name) << c.what;
        for (const auto* id : { "run", "sync", "record", "metronome" })
            EXPECT_EQ ((double) param (stored, id).getProperty ("value"), 0.0) << c.what << " " << id;
    }

    // Parameters a preset leaves out take their defaults, whatever the importing instance plays.
    PerformanceProbe probe { *local };
    // Set away from the default on purpose: if the import filled the gap from the playing state,
    // the slot would hold 0.4.
    probe.set ("swing", 0.4f);
    auto kit = goodKit();
    const auto swingDefault = ParameterWriter::plainDefault (*local->parameters.getParameter ("swing"));
    // The kit was taken after the change and carries 0.4 too, so the parameter has to be removed
    // before the file is written.
    kit.removeChild (param (kit, "swing"), nullptr);
    juce::String error;
    const int slot = local->importUserPreset (fileWith (kit), error);
    ASSERT_GE (slot, 0) << error;
    EXPECT_EQ ((double) param (local->banks[(size_t) slot], "swing").getProperty ("value"), (double) swingDefault);
}

// Works on the processor that keeps its slots in memory, where they can be filled directly without
// 99 saves.
TEST_F (PortablePresets, localImportsFillTheLowestFreeSlotUntilNoneIsLeft)
{
    const auto kit = goodKit();
    const auto file = fileWith (kit);
    for (auto& bank : local->banks)
        bank = kit.createCopy();
    // An invalid tree marks a free slot. It is put in the middle, so that an import that merely
    // appends would not find it.
    local->banks[7] = {};

    juce::String error;
    EXPECT_EQ (local->importUserPreset (file, error), 7);
    const auto full = local->banks;
    EXPECT_EQ (local->importUserPreset (file, error), -1);
    EXPECT_EQ (error, "All 99 User presets are used. Delete one to make room.");
    // Comparing trees with == asks whether both refer to the same node, so this shows that the
    // refused import put no other tree into a slot.
    for (size_t slot = 0; slot < full.size(); ++slot)
        EXPECT_EQ (local->banks[slot], full[slot]);
}

// The target already exists with other content, and it must still have that content after each
// failure. The folder must hold just this one file, so no temporary file may stay behind either.
TEST_F (PortablePresets, aFailedExportLeavesTheTargetAsItWas)
{
    ASSERT_EQ (local->saveUserPreset (-1, "Kept"), 0);
    const auto target = scratch.root.getChildFile ("Existing.radizeved");
    target.replaceWithText ("what was there before");

    juce::String error;
    // Covers a slot below the range, a free one and one past the last, as 99 slots end at index
    // 98.
    for (const int slot : { -1, 1, 99 })
    {
        EXPECT_FALSE (local->exportUserPreset (slot, target, error));
        EXPECT_EQ (error, "Select a User preset to export.");
    }

    using Step = AtomicFileWrite::Step;
    // The message depends on the step: opening and verifying have their own, while writing,
    // flushing and renaming share one.
    const struct
    {
        Step step;
        juce::String message;
    } faults[] = {
        { Step::open, "Could not write the preset file." },
        { Step::write, "Could not save the preset. Choose a writable folder." },
        { Step::flush, "Could not save the preset. Choose a writable folder." },
        { Step::verify, "Could not verify the exported preset." },
        { Step::rename, "Could not save the preset. Choose a writable folder." },
    };
    for (const auto& fault : faults)
    {
        // The function captures the loop's variable by reference and stays installed after the
        // pass, so it has to be replaced or cleared before the next export that is meant to work.
        local->portableFaults = [&] (const juce::File&, Step step) { return step == fault.step; };
        EXPECT_FALSE (local->exportUserPreset (0, target, error));
        EXPECT_EQ (error, fault.message);
        EXPECT_EQ (target.loadFileAsString(), "what was there before");
        EXPECT_EQ (scratch.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }

    // A full disk is named as such, whichever step meets it.
    for (const auto step : { Step::open, Step::write, Step::flush, Step::rename })
    {
        // Unlike the hook above, which returns a plain bool, this one returns a Fault that also
        // says the disk is full, and the export words its error by that.
        local->portableFaults = [step] (const juce::File&, Step s) { return s == step ? AtomicFileWrite::Fault::diskFull() : AtomicFileWrite::Fault(); };
        EXPECT_FALSE (local->exportUserPreset (0, target, error));
        EXPECT_EQ (error, "The disk is full. The preset was not exported.") << (int) step;
        EXPECT_EQ (target.loadFileAsString(), "what was there before");
        EXPECT_EQ (scratch.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }

    // With the faults gone the same export succeeds, which shows that nothing but the injected
    // steps had stopped it.
    local->portableFaults = {};
    EXPECT_TRUE (local->exportUserPreset (0, target, error)) << error;
    EXPECT_NE (target.loadFileAsString(), "what was there before");
}

// The export adds the ending to a chosen "Groove", and so would replace a "Groove.radizeved" that
// the user did not pick.
TEST_F (PortablePresets, aChosenNameWithoutTheExtensionDoesNotSilentlyReplaceAnotherFile)
{
    ASSERT_EQ (local->saveUserPreset (-1, "Mine"), 0);
    const auto chosen = scratch.root.getChildFile ("Groove");
    const auto other = scratch.root.getChildFile ("Groove.radizeved");
    other.replaceWithText ("someone else's preset");

    EXPECT_TRUE (Radir::exportReplacesOther (chosen, portableFiles::presetExtension));
    // Choosing the full name is a choice of that very file, so no question is due.
    EXPECT_FALSE (Radir::exportReplacesOther (other, portableFiles::presetExtension));

    juce::String error;
    EXPECT_FALSE (local->exportUserPreset (0, chosen, error));
    // The refused export returns the question as its error text, with the file it would have
    // replaced.
    EXPECT_EQ (error, Radir::replaceQuestion (other));
    EXPECT_EQ (other.loadFileAsString(), "someone else's preset");

    // The caller repeats the export with this argument once the question was answered with yes.
    EXPECT_TRUE (local->exportUserPreset (0, chosen, error, Radir::ReplaceOther::replace)) << error;
    EXPECT_EQ (bytesOf (other), slotFileBytes (local->banks[0]));
    EXPECT_FALSE (chosen.exists());
}

// What can be saved must also be exportable, so the limit for one preset file is applied at the
// save already.
TEST_F (PortablePresets, whatSavesExportsAndImportsAgainAndTheRestIsRefusedAtSaveInTheExportsWords)
{
    // A sample of the longest length a voice takes is saved, exported and imported again whole.
    const std::shared_ptr<const DrumSample> longest[] = { longestSample (0.11f), longestSample (0.23f), longestSample (0.37f) };
    shared->setSample (0, longest[0]);
    ASSERT_EQ (shared->saveUserPreset (-1, "Longest"), 0) << shared->libraryStatus;

    const auto file = scratch.root.getChildFile ("Longest.radizeved");
    juce::String error;
    ASSERT_TRUE (shared->exportUserPreset (0, file, error)) << error;
    ASSERT_EQ (importShared (file, error), 1) << error;
    // Cleared so that the audio found after loading can only come from the imported preset in slot
    // 1, and not from what the voice held before.
    shared->setSample (0, {});
    ASSERT_TRUE (shared->loadBank (1)) << shared->libraryStatus;
    ASSERT_NE (shared->sampleSnapshot (0), nullptr);
    EXPECT_TRUE (voiceContent::sameAudio (*shared->sampleSnapshot (0), *longest[0]));

    // Three of them do not fit one preset file. In either mode the save refuses them before
    // anything is written, in the words the export would use.
    for (int voice = 0; voice < 3; ++voice)
        local->setSample (voice, longest[voice]);
    // Put straight into the slot, as a save would refuse this kit. This way the export gives the
    // sentence that the saves below are compared with.
    local->banks[5] = local->kitTree();
    juce::String exportError;
    EXPECT_FALSE (local->exportUserPreset (5, file, exportError));
    // One such sample has 11,520,000 frames in two channels. As 32-bit floats in base 64 three of
    // them take about 351.6 MiB, and the rest of the kit makes up the difference. A single one
    // takes about 117.2 MiB and fits.
    EXPECT_TRUE (exportError.startsWith ("Preset needs 352.4 MiB unpacked; the limit is 256 MiB.")) << exportError;
    // The slot is freed again, so the saves below start from a library without the oversized kit.
    local->banks[5] = {};

    for (auto* radir : { shared.get(), local.get() })
    {
        for (int voice = 0; voice < 3; ++voice)
            radir->setSample (voice, longest[voice]);
        // Taken before the save for both processors. For the one with a shared folder the bytes on
        // disk are the telling part, for the other its slots.
        const auto before = folderBytes (disk.folder);
        const auto banks = radir->banks;
        const auto name = radir->parameters.state.getProperty ("kitName").toString();

        EXPECT_EQ (radir->saveUserPreset (-1, "Three longest"), -1);
        EXPECT_EQ (radir->libraryStatus, exportError);
        EXPECT_EQ (folderBytes (disk.folder), before);
        EXPECT_EQ (radir->banks, banks);
        EXPECT_EQ (radir->parameters.state.getProperty ("kitName").toString(), name);
    }
}

// The import fills in missing parameters before it stores the kit, so the size has to be measured
// after the filling and not by the file alone.
TEST_F (PortablePresets, anImportThatItsMissingParametersWouldCarryOverTheLimitIsRefusedWithItsSize)
{
    // A preset exactly at the limit that leaves out half its parameters: completed, it would no
    // longer fit one preset file, so it could be kept as a User preset but never exported again.
    auto kit = goodKit();
    // Goes backwards because a removal shifts the children behind it. The even positions are
    // dropped, which is about half of the parameters.
    for (int i = kit.getNumChildren(); --i >= 0;)
        if (i % 2 == 0 && kit.getChild (i).hasType ("PARAM"))
            kit.removeChild (i, nullptr);

    // Filled in three values, as no value of a kit may be as long as the whole limit.
    for (const char* extra : { "pad2", "pad3" })
        kit.setProperty (extra, juce::String::repeatedString ("x", 85'000'000), nullptr);
    // The empty property is added first, so that its own cost is part of the measured size and the
    // rest can go to its text.
    kit.setProperty ("pad", juce::String(), nullptr);
    auto length = (juce::int64) (portableFiles::maxPresetBytes - Radir::portablePresetBytes (kit));
    // A longer text can also need more bytes to store its length, so the first try may miss the
    // limit. The difference is then taken off: if the kit came out 3 bytes too large, the text is
    // made 3 characters shorter, and the second pass meets the limit.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        kit.setProperty ("pad", juce::String::repeatedString ("x", (int) length), nullptr);
        length -= (juce::int64) Radir::portablePresetBytes (kit) - (juce::int64) portableFiles::maxPresetBytes;
    }
    // The test rests on this equality: one byte more and the file would be refused for its own
    // size, without the missing parameters playing a part.
    ASSERT_EQ (Radir::portablePresetBytes (kit), portableFiles::maxPresetBytes);

    const auto file = fileWith (kit);
    // Lets go of about 256 MB of text before the import builds its own copy.
    kit = {};
    juce::String error;
    EXPECT_EQ (importShared (file, error), -1);
    // The file itself unpacks to 256 MiB, so the extra 0.4 MiB in the message are the parameters
    // that the import would add.
    EXPECT_TRUE (error.startsWith ("Preset needs 256.4 MiB unpacked; the limit is 256 MiB.")) << error;
}

TEST_F (PortablePresets, aKitOverTheLimitIsRefusedWithItsSizeAndNoFile)
{
    // 300 children share one string of about a million characters: 300,000,000 bytes counted,
    // 1 MB held.
    const auto chunk = juce::String::repeatedString ("x", (int) (300000000 - Radir::portablePresetBytes (goodKit())) / 300 - 16);
    // Takes the type of the children as an argument, because the same bulk is tested once in
    // children that count and once in children that the export drops.
    const auto padded = [&] (const char* type)
    {
        auto kit = goodKit();
        for (int i = 0; i < 300; ++i)
        {
            juce::ValueTree child (type);
            child.setProperty ("pad", chunk, nullptr);
            kit.appendChild (child, nullptr);
        }
        return kit;
    };
    const auto kit = padded ("Sample");
    const auto bytes = Radir::portablePresetBytes (kit);
    // The padding is worked out roughly, so the size is checked within 50,000 bytes of
    // 300,000,000. Both ends of that band round to 286.1 MiB, which is why the sentence below can
    // name a fixed figure. Changing the padding means changing that figure too.
    ASSERT_GE (bytes, 299950000u);
    ASSERT_LE (bytes, 300050000u);

    const auto sentence = "Preset needs 286.1 MiB unpacked; the limit is 256 MiB. Remove unused samples or use shorter "
                          "source files, then save the kit again. Trimming alone retains the embedded original.";
    juce::String error;
    // The size check alone, the writer and the export have to give the same sentence, and the
    // writer must refuse before it creates the file.
    EXPECT_FALSE (Radir::checkPortableSize (kit, error));
    EXPECT_EQ (error, sentence);

    const auto file = scratch.root.getChildFile ("Huge.radizeved");
    EXPECT_FALSE (Radir::writePortableKit (kit, file, error));
    EXPECT_EQ (error, sentence);
    EXPECT_FALSE (file.exists());

    // Set directly, as the size limit also applies to saving and the kit could not get into a slot
    // that way.
    local->banks[0] = kit;
    EXPECT_FALSE (local->exportUserPreset (0, file, error));
    EXPECT_EQ (error, sentence);

    // The export drops "Mapping" children first, so a kit carried over the limit by them still exports.
    local->banks[0] = padded ("Mapping");
    EXPECT_TRUE (local->exportUserPreset (0, file, error)) << error;
}
