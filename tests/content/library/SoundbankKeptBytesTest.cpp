/*
 * Checks which bytes a soundbank export writes for a slot after different kinds of change. The
 * helpers build banks whose presets are compressed by zlib at level 1, which makes the imported
 * bytes recognisable in an export. Each case imports such a two-kit bank into a new Radir, applies
 * one change to slot 0 and exports twice. Each exported preset must inflate to the slot's current
 * tree, and a byte comparison with the imported bank tells whether the old bytes were written
 * again. Slot 1 is never changed and must keep its bytes in every case.
 */
#include "Plugin.h"
#include "support/PortableKits.h"
#include "support/PrivateTempFolder.h"
#include "support/TestAudioFiles.h"
#include "support/VoiceContent.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

namespace
{
/** The tree's preset file as another writer makes it (level 1), so that an export that writes
    these bytes again is told apart from one that compresses the kit anew. */
juce::MemoryBlock otherWriter (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream binary;
    tree.writeToStream (binary);
    // compressBound gives the worst case for the buffer; compress2 then lowers size to the bytes
    // really written, and only those are returned.
    uLongf size = compressBound ((uLong) binary.getDataSize());
    std::vector<Bytef> out (size);
    EXPECT_EQ (compress2 (out.data(), &size, static_cast<const Bytef*> (binary.getData()), (uLong) binary.getDataSize(), 1), Z_OK);
    return { out.data(), size };
}

// The uncompressed form, which lets kits be compared whatever compression level their files were
// written with.
juce::MemoryBlock binaryOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::MemoryBlock inflated (const juce::MemoryBlock& zlib)
{
    juce::MemoryInputStream in (zlib, false);
    // The zlib format matches what compress2 writes. The false leaves the source stream, a local
    // here, in this function's ownership.
    juce::GZIPDecompressorInputStream unpack (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryBlock out;
    unpack.readIntoMemoryBlock (out);
    return out;
}

/** A soundbank of the kits, each preset file as otherWriter makes it. */
juce::MemoryBlock bankOf (const std::vector<juce::ValueTree>& kits)
{
    std::vector<zipBytes::Entry> entries;
    juce::String index = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZURE_DRUMS_SOUNDBANK version=\"1\">\n";
    for (size_t i = 0; i < kits.size(); ++i)
    {
        const auto file = "preset-" + juce::String ((int) i + 1) + ".radizeved";
        entries.push_back ({ file, otherWriter (kits[i]) });
        index << "  <Preset file=\"" << file << "\" name=\"Kit\"/>\n";
    }
    index << "</ZURE_DRUMS_SOUNDBANK>\n";
    // The index goes in last, after the presets it lists; presetsOf relies on that place.
    entries.push_back ({ "Soundbank.xml", juce::MemoryBlock (index.toRawUTF8(), index.getNumBytesAsUTF8()) });
    return zipBytes::archive (entries);
}

/** The preset files of an exported soundbank, in order. */
std::vector<juce::MemoryBlock> presetsOf (const juce::File& bank)
{
    std::vector<juce::MemoryBlock> presets;
    juce::ZipFile zip (bank);
    // Stops one short to leave out the index at the end: an archive of three entries gives two
    // presets.
    for (int i = 0; i + 1 < zip.getNumEntries(); ++i)
    {
        presets.emplace_back();
        std::unique_ptr<juce::InputStream> (zip.createStreamForEntry (i))->readIntoMemoryBlock (presets.back());
    }
    return presets;
}
} // namespace

// A soundbank export writes a slot again from the file bytes its kit was imported from, as long as
// they still hold exactly that kit; after any change that reaches the slot, what it writes is the
// slot's kit as it is now. An untouched slot keeps the bank's own bytes.
TEST (SoundbankKeptBytes, anExportWritesEverySlotAsItIsNowAfterEachKindOfChange)
{
    const testAudio::Folder scratch;
    const PrivateTempFolder temp;

    // Copies of one kit under different names, so the two presets of a bank share their parameters
    // and samples.
    const auto kitNamed = [] (Radir& radir, const juce::String& name)
    {
        auto tree = radir.kitTree();
        tree.setProperty ("kitName", name, nullptr);
        return tree;
    };
    Radir maker;
    maker.setSample (2, voiceContent::sample (2, 40000, 0.021f));
    const std::vector<juce::ValueTree> kits = { kitNamed (maker, "First"), kitNamed (maker, "Second") };
    const auto bank = scratch.file ("Imported.zodiruri");
    ASSERT_TRUE (bank.replaceWithData (bankOf (kits).getData(), bankOf (kits).getSize()));
    // Read back from the file that gets imported, these are the bytes an untouched slot has to
    // reproduce.
    const auto bankFiles = presetsOf (bank);
    // Set after the first bank was written, so the other bank's kit differs from it in its samples
    // as well as in its name.
    maker.setSample (5, voiceContent::sample (1, 30000, 0.37f));
    const auto another = scratch.file ("Another.zodiruri");
    const auto anotherBank = bankOf ({ kitNamed (maker, "Another") });
    ASSERT_TRUE (another.replaceWithData (anotherBank.getData(), anotherBank.getSize()));

    // Looks up the id in the kit in slot 0 when the case runs, so no parameter name is fixed here
    // and the slot must be filled.
    const auto firstParameter = [] (Radir& radir) { return radir.banks[0].getChild (0).getProperty ("id").toString(); };
    const struct
    {
        const char* change;
        std::function<void (Radir&)> apply;
        // True for the untouched row only. Saving an unchanged kit again or undoing a deletion
        // must still give the right kit, but the file is then expected to be compressed anew.
        bool firstKeepsBankBytes;
    } cases[] = {
        { "nothing", [] (Radir&) {}, true },
        { "a parameter changed, then saved over the slot", [&] (Radir& radir)
          {
              ASSERT_TRUE (radir.loadBank (0));
              auto* parameter = radir.parameters.getParameter (firstParameter (radir));
              ASSERT_NE (parameter, nullptr);
              // Jumps to the other side of the middle so the value is sure to change: 0.7 becomes
              // 0.1 and 0.3 becomes 0.9.
              parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.1f : 0.9f);
              ASSERT_EQ (radir.saveUserPreset (0, "Edited"), 0);
          }, false },
        { "a sample set, then saved over the slot", [] (Radir& radir)
          {
              ASSERT_TRUE (radir.loadBank (0));
              radir.setSample (7, voiceContent::sample (2, 20000, 0.5f));
              ASSERT_EQ (radir.saveUserPreset (0, "Sampled"), 0);
          }, false },
        { "loaded and saved again unchanged", [] (Radir& radir)
          {
              ASSERT_TRUE (radir.loadBank (0));
              ASSERT_EQ (radir.saveUserPreset (0, "First"), 0);
          }, false },
        { "the slot's own tree changed in place", [] (Radir& radir) { radir.banks[0].setProperty ("kitName", "Renamed in place", nullptr); }, false },
        { "a parameter of the slot's own tree changed in place", [&] (Radir& radir)
          {
              // A ValueTree is a handle to shared data, so setting a property through this copy
              // changes the slot's own tree, with no load or save to announce it.
              auto parameter = radir.banks[0].getChild (0);
              parameter.setProperty ("value", (double) parameter.getProperty ("value") > 0.5 ? 0.25 : 0.75, nullptr);
          }, false },
        { "deleted, then another bank imported into the slot", [&] (Radir& radir)
          {
              // Frees slot 0 while slot 1 stays filled, so the one-kit bank has to land in slot 0.
              // Bytes kept from the first import would now belong to the wrong kit.
              ASSERT_TRUE (radir.deleteBank (0));
              juce::String error;
              int first = -1;
              ASSERT_EQ (radir.importUserSoundbank (another, error, first), 1) << error;
              ASSERT_EQ (first, 0);
          }, false },
        { "deleted, then the deletion undone", [] (Radir& radir)
          {
              ASSERT_TRUE (radir.deleteBank (0));
              ASSERT_EQ (radir.undoBankDeletion(), 0);
          }, false },
    };

    for (const auto& [change, apply, firstKeepsBankBytes] : cases)
    {
        // A new instance for each case, so neither slots nor kept bytes carry over from the case
        // before.
        Radir radir;
        juce::String error;
        int first = -1;
        ASSERT_EQ (radir.importUserSoundbank (bank, error, first), 2) << error;
        apply (radir);
        // An ASSERT inside a change leaves only its lambda, so the slots are checked here before
        // the export reads them.
        ASSERT_TRUE (radir.banks[0].isValid() && radir.banks[1].isValid()) << change;

        // Twice: the second export may also reuse what the first wrote.
        for (int round = 0; round < 2; ++round)
        {
            const auto target = scratch.file ("Exported.zodiruri");
            int count = 0;
            // The target exists from the second export on, so the call has to allow replacing it.
            ASSERT_TRUE (radir.exportUserSoundbank (target, error, count, Radir::ReplaceOther::replace)) << change << ": " << error;
            const auto exported = presetsOf (target);
            ASSERT_EQ (exported.size(), 2u) << change;
            // Compares content, not compressed bytes, so it holds both for a file written again
            // and for one compressed anew.
            for (size_t slot = 0; slot < 2; ++slot)
                EXPECT_EQ (inflated (exported[slot]), binaryOf (radir.banks[slot])) << change << ", slot " << slot << ", round " << round;

            // An equality of two truths: the bytes must match the bank's where the row says so and
            // must differ everywhere else. Stale bytes and needless recompression both fail.
            EXPECT_EQ (exported[0] == bankFiles[0], firstKeepsBankBytes) << change << ", round " << round;
            // Changing slot 0 must not cost its neighbour the kept bytes.
            EXPECT_EQ (exported[1], bankFiles[1]) << change << ", round " << round;
        }
    }
}
