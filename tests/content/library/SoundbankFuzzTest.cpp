/*
 * Feeds damaged and crafted soundbank archives to importUserSoundbank and checks that each import
 * brings either the whole bank or nothing. The fixture's import() does the shared work: it writes
 * the bytes to a scratch file, imports them, checks slots, first index, temporary leftovers and
 * error sentence, then returns the sentence, or an empty string after a success. Its checks count
 * on all slots being empty beforehand, so a successful import clears them again. One test cuts and
 * flips an exported bank, one wraps hostile presets in a sound archive, and one breaks the
 * archive's own records.
 */
#include "Plugin.h"
#include "support/HostileSlotCorpus.h"
#include "support/PortableKits.h"
#include "support/PrivateTempFolder.h"
#include "support/TestAudioFiles.h"
#include "support/VoiceContent.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
const juce::String notABank ("This is not a supported ZURE DRUMS soundbank."),
    damagedPreset ("Nothing imported: The preset file is damaged or incomplete.");

/** Every sentence a refused import may end with; "Nothing imported: " sentences are told apart by
    their start. */
const juce::StringArray importRefusals {
    notABank,
    "Cannot read the soundbank index.",
    "The soundbank index is incomplete or from a newer version.",
    "The soundbank contains an invalid preset entry. Nothing was imported.",
    "Cannot read a preset in the soundbank.",
};

using zipBytes::Entry;

/** The bytes with the 16-bit little-endian value written at the offset from the n-th occurrence
    of the 32-bit signature. */
juce::MemoryBlock patched (juce::MemoryBlock bytes, juce::uint32 signature, int occurrence, size_t offset, juce::uint16 value)
{
    // The occurrence is counted down only on a match, because && skips the decrement otherwise; 1
    // therefore selects the second match. The low byte goes first: 0x6200 writes 00 and then 62.
    // Without a match the bytes come back unchanged.
    auto* data = static_cast<unsigned char*> (bytes.getData());
    for (size_t i = 0; i + 4 <= bytes.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt (data + i) == signature && occurrence-- == 0)
        {
            data[i + offset] = (unsigned char) (value & 0xff);
            data[i + offset + 1] = (unsigned char) (value >> 8);
            break;
        }
    return bytes;
}

constexpr juce::uint32 localSignature = 0x04034b50, directorySignature = 0x02014b50;

struct SoundbankFuzz : ::testing::Test
{
    testAudio::Folder scratch;
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    PrivateTempFolder temp;

    // Takes the plugin's kit as it is at the call, so samples must be set beforehand; kits made
    // without a change in between differ only in name.
    juce::ValueTree kit (const juce::String& name) const
    {
        auto tree = radir->kitTree();
        tree.setProperty ("kitName", name, nullptr);
        return tree;
    }

    /** Imports the bytes as a bank into empty slots. A refusal must give a known sentence, change
        no slot and leave nothing behind; an import that passes (a flip in a field nobody reads)
        must bring the whole bank. The sentence, or "" after an import. */
    juce::String import (const juce::MemoryBlock& bytes, int presets, const juce::String& what)
    {
        // The same file is rewritten for each case, so no case sees the bytes of an earlier one.
        const auto file = scratch.file ("Fuzz.zodiruri");
        file.replaceWithData (bytes.getData(), bytes.getSize());

        juce::String error;
        // Neither outcome may leave 7 here: a refusal must write -1 and an import into empty slots
        // must write 0, so an untouched value fails the checks.
        int first = 7;
        const int count = radir->importUserSoundbank (file, error, first);
        EXPECT_EQ (temp.leftovers(), juce::StringArray()) << what;

        // Counted in the slots themselves, not taken from the returned count, so a bank that was
        // half stored before its refusal shows up.
        const int used = (int) std::count_if (radir->banks.begin(), radir->banks.end(), [] (const juce::ValueTree& b) { return b.isValid(); });
        if (count == 0)
        {
            EXPECT_EQ (first, -1) << what;
            EXPECT_EQ (used, 0) << what;
            EXPECT_TRUE (importRefusals.contains (error) || error.startsWith ("Nothing imported: ")
                         || error == "Choose a soundbank smaller than 1 GB.")
                << what << ": " << error;
            return error;
        }

        EXPECT_EQ (count, presets) << what;
        EXPECT_EQ (first, 0) << what;
        EXPECT_EQ (used, presets) << what;
        EXPECT_EQ (error, "") << what;
        // Empties the slots for the next call, which expects its first preset in slot 0 and
        // exactly its own presets in use.
        for (auto& bank : radir->banks)
            bank = {};
        return {};
    }
};
} // namespace

TEST_F (SoundbankFuzz, cutAndFlippedCopiesOfABankWrittenHereImportWholeOrNotAtAll)
{
    radir->setSample (1, voiceContent::sample (1, 2000, 0.05f));
    radir->banks[0] = kit ("One");
    radir->banks[1] = kit ("Two");
    juce::String error;
    int count = 0;
    const auto written = scratch.file ("Good.zodiruri");
    ASSERT_TRUE (radir->exportUserSoundbank (written, error, count)) << error;
    // The export needed the two kits in their slots; the imports below need every slot empty.
    for (auto& bank : radir->banks)
        bank = {};

    const auto good = portableKits::bytesOf (written);
    const auto size = good.getSize();
    // Shows that the uncut bank imports, so the refusals below come from the damage and not from
    // the bank.
    ASSERT_EQ (import (good, 2, "the bank itself"), "");

    int refused = 0, cases = 0;
    // A ZIP end record without a comment is 22 bytes. Cutting to size - 22 removes exactly that
    // record, size - 21 leaves its first byte, and size - 23 also takes one byte of the directory.
    // Lengths 21 and 22 sit on either side of the smallest file that could hold such a record.
    for (size_t length : { (size_t) 0, (size_t) 1, (size_t) 21, (size_t) 22, size - 23, size - 22, size - 21, size - 1 })
    {
        refused += import ({ good.getData(), length }, 2, "cut to " + juce::String ((int) length)).isNotEmpty();
        ++cases;
    }
    // 39 further cuts at even steps of a fortieth; with the eight above that makes 47.
    for (int i = 1; i < 40; ++i)
    {
        const auto length = size * (size_t) i / 40;
        refused += import ({ good.getData(), length }, 2, "cut to " + juce::String ((int) length)).isNotEmpty();
        ++cases;
    }

    // Spread over the whole file, and every bit of the directory's end.
    std::vector<std::pair<size_t, int>> flips;
    // Stepping by 7919 and wrapping at the size scatters the positions: in a file of 10000 bytes,
    // i = 2 gives 15838 % 10000 = 5838. Two bits at each of 53 positions make 106 flips.
    for (size_t i = 0; i < 53; ++i)
        for (const int bit : { 0, 7 })
            flips.emplace_back (i * 7919 % size, bit);
    // One flip for each of the last 22 bytes, with the bit taken from the position: byte 1003 gets
    // bit 3. That brings the flips to 128.
    for (size_t i = size - 22; i < size; ++i)
        flips.emplace_back (i, (int) i % 8);
    for (const auto& [position, bit] : flips)
    {
        // A fresh copy each time, so a case differs from the good bank in a single bit.
        auto flipped = good;
        flipped[position] = (char) (flipped[position] ^ (1 << bit));
        refused += import (flipped, 2, "bit " + juce::String (bit) + " at " + juce::String ((int) position)).isNotEmpty();
        ++cases;
    }

    // Every cut is refused; most flips are too (some land in fields no reader looks at).
    EXPECT_GE (refused, 47);
    // There are 47 cuts and 128 flips, 175 cases, so at least 88 must be refused. With every cut
    // refused, that asks for 41 or more of the flips.
    EXPECT_GT (refused, cases / 2);
}

TEST_F (SoundbankFuzz, hostilePresetsInsideABankAreRefusedWithTheReadersSentence)
{
    // The sound preset comes first and the hostile one second. An importer that filled a slot
    // before it had read the whole bank would leave the first kit behind, and import() would
    // report it.
    const auto good = portableKits::fileBytes (kit ("Good"));
    const auto index = zipBytes::text ("<ZURE_DRUMS_SOUNDBANK version=\"1\"><Preset file=\"a.radizeved\" name=\"A\"/><Preset file=\"b.radizeved\" name=\"B\"/></ZURE_DRUMS_SOUNDBANK>");

    for (const auto& entry : hostileSlotCorpus::around (good))
    {
        const auto bank = zipBytes::archive ({ { "a.radizeved", good }, { "b.radizeved", entry.bytes, true }, { "Soundbank.xml", index } });
        EXPECT_TRUE (import (bank, 2, entry.what).startsWith ("Nothing imported: ")) << entry.what;
    }
}

TEST_F (SoundbankFuzz, zipTricksAreRefused)
{
    const auto preset = portableKits::fileBytes (kit ("Trick"));
    const auto index = zipBytes::text ("<ZURE_DRUMS_SOUNDBANK version=\"1\"><Preset file=\"a.radizeved\" name=\"A\"/><Preset file=\"b.radizeved\" name=\"B\"/></ZURE_DRUMS_SOUNDBANK>");
    const Entry a { "a.radizeved", preset }, b { "b.radizeved", preset }, xml { "Soundbank.xml", index };
    const auto good = zipBytes::archive ({ a, b, xml });
    // The same three entries import untouched, so each refusal below is owed to the change its row
    // makes.
    ASSERT_EQ (import (good, 2, "the untouched bank"), "");

    // b's local header and data inside a's data, where b's directory record points.
    auto hidden = b;
    // No local entry is written for this record; it exists in the directory only and borrows bytes
    // that are already in the archive.
    hidden.written = false;
    // A local header has 30 fixed bytes followed by the name, and the carrier is the first entry.
    // Its name has 11 characters, so its data, and b's header in it, begin at offset 41.
    hidden.offset = (juce::uint32) (30 + a.name.length());
    const Entry carrier { "a.radizeved", zipBytes::local (b) };

    auto sameBytes = b;
    sameBytes.written = false;
    // Offset 0 is where a's local header starts, so both directory records claim the same bytes.
    sameBytes.offset = 0u;

    // Rebuilds the archive around a changed copy of b; a and the index stay as they are, and no
    // change carries over to the next row.
    const auto withEntry = [&] (auto change)
    {
        auto entry = b;
        change (entry);
        return zipBytes::archive ({ a, entry, xml });
    };
    // The counterpart for the end record: the entries stay good and only the closing fields are
    // altered.
    const auto withEnd = [&] (auto change)
    {
        zipBytes::End end;
        change (end);
        return zipBytes::archive ({ a, b, xml }, end);
    };
    auto trailing = good;
    trailing.append ("\0\0\0", 3);
    // 4096 zero bytes in front move every entry, while the offsets recorded inside the archive
    // stay the same.
    auto garbage = juce::MemoryBlock (4096, true);
    garbage.append (good.getData(), good.getSize());

    // The expected sentence tells how far an import got: notABank for archives whose records are
    // refused, damagedPreset where a preset's data does not fit its declared size. The patched
    // rows aim at the second entry, b. Encryption flag and method are changed in the local header
    // (offsets 6 and 8) and in the directory record (8 and 10) alike, so the two still agree and
    // the refusal cannot come from a mismatch. Offset 46 is where the name starts in a directory
    // record.
    const struct
    {
        const char* what;
        juce::MemoryBlock bank;
        juce::String message;
    } cases[] = {
        { "an entry inside another's data", zipBytes::archive ({ carrier, hidden, xml }), notABank },
        { "two records of one entry's bytes", zipBytes::archive ({ a, sameBytes, xml }), notABank },
        { "a directory name its local header does not repeat", withEntry ([] (Entry& e) { e.localName = "c.radizeved"; }), notABank },
        { "a name twice", withEntry ([] (Entry& e) { e.name = "a.radizeved"; }), notABank },
        { "a size running into the directory", withEntry ([] (Entry& e) { e.size = e.storedSize = (juce::uint32) e.data.getSize() + 1000; }), notABank },
        { "a size of 4 GB", withEntry ([] (Entry& e) { e.size = e.storedSize = 0xfffffff0u; }), notABank },
        { "a ZIP64 size", withEntry ([] (Entry& e) { e.size = 0xffffffffu; e.deflated = true; }), notABank },
        { "an offset of 4 GB", withEntry ([] (Entry& e) { e.offset = 0xfffffff0u; }), notABank },
        { "an offset past the directory", withEntry ([] (Entry& e) { e.offset = 1u << 20; }), notABank },
        { "a size shorter than the data", withEntry ([] (Entry& e) { e.size = e.storedSize = (juce::uint32) e.data.getSize() - 100; }), damagedPreset },
        { "stored sizes that differ", withEntry ([] (Entry& e) { e.storedSize = (juce::uint32) e.data.getSize() - 1; }), notABank },
        { "a deflated entry of more than it declares", withEntry ([] (Entry& e) { e.deflated = true; e.size = 100; }), damagedPreset },
        { "a deflated entry of less than it declares", withEntry ([] (Entry& e) { e.deflated = true; e.size = (juce::uint32) e.data.getSize() + 1; }), damagedPreset },
        { "an empty name", withEntry ([] (Entry& e) { e.name = {}; }), notABank },
        { "a count of 65,535", withEnd ([] (zipBytes::End& e) { e.entries = 65535; }), notABank },
        { "a count of one fewer", withEnd ([] (zipBytes::End& e) { e.entries = 2; }), notABank },
        { "a directory at 0", withEnd ([] (zipBytes::End& e) { e.directoryOffset = 0u; }), notABank },
        { "a directory at 4 GB", withEnd ([] (zipBytes::End& e) { e.directoryOffset = 0xfffffff0u; }), notABank },
        { "a ZIP64 directory", withEnd ([] (zipBytes::End& e) { e.directorySize = 0xffffffffu; }), notABank },
        { "a directory of 4 GB", withEnd ([] (zipBytes::End& e) { e.directorySize = 0xfffffff0u; }), notABank },
        { "bytes after the end record", trailing, notABank },
        { "bytes before the archive", garbage, notABank },
        { "an encrypted entry", patched (patched (good, localSignature, 1, 6, 1), directorySignature, 1, 8, 1), notABank },
        { "an unknown method", patched (patched (good, localSignature, 1, 8, 12), directorySignature, 1, 10, 12), notABank },
        { "a second disk", patched (good, 0x06054b50, 0, 4, 1), notABank },
        { "a name with a zero byte", patched (good, directorySignature, 1, 46, 0x6200), notABank },
        { "a name that is not UTF-8", patched (good, directorySignature, 1, 46, 0xffff), notABank },
    };

    // The sentence must match exactly here, which is stricter than the list import() accepts.
    for (const auto& c : cases)
        EXPECT_EQ (import (c.bank, 2, c.what), c.message) << c.what;

    // A bank may carry a comment, and deflated entries.
    EXPECT_EQ (import (withEnd ([] (zipBytes::End& e) { e.comment = "made elsewhere"; }), 2, "a comment"), "");
    // The counterpart to the deflated rows above: compression with true sizes is accepted, so
    // those are refused for their sizes alone.
    EXPECT_EQ (import (zipBytes::archive ({ { a.name, preset, true }, { b.name, preset, true }, { xml.name, index, true } }), 2, "deflated"), "");
}
