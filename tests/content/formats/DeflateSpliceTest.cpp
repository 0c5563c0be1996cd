#include "content/formats/CompressedTree.h"
#include "content/formats/DeflateSplice.h"
#include "content/formats/ParallelDeflate.h"

#include <gtest/gtest.h>

namespace
{
/** Text much like a kit's: mostly base-64 of noisy audio, long enough for several blocks. */
juce::MemoryBlock kitLikeBytes()
{
    juce::Random random (7);
    juce::MemoryBlock noise (1500 * 1024);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) (random.nextInt (16) * 16 + (int) (i % 7));
    const auto text = noise.toBase64Encoding();
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

    // A phrase shortly before the end of the first block, met again just after it: the second
    // block refers back to it.
    const juce::String phrase ("PARAMidvalue-phrase-repeated-across-the-block-boundary");
    for (const auto at : { ParallelDeflate::blockBytes - 300, ParallelDeflate::blockBytes + 50 })
        bytes.copyFrom (phrase.toRawUTF8(), (int) at, (size_t) phrase.length());
    return bytes;
}

juce::MemoryBlock deflatedInBlocks (const juce::MemoryBlock& bytes)
{
    juce::MemoryOutputStream out;
    {
        ParallelDeflate zlib (out);
        zlib.write (bytes.getData(), bytes.getSize());
        EXPECT_TRUE (zlib.finish());
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock inflated (const juce::MemoryBlock& stream)
{
    juce::MemoryInputStream in (stream, false);
    juce::GZIPDecompressorInputStream zlib (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryOutputStream out;
    out.writeFromInputStream (zlib, -1);
    return out.getMemoryBlock();
}

juce::MemoryBlock changedAt (juce::MemoryBlock bytes, std::initializer_list<size_t> offsets)
{
    for (auto offset : offsets)
        bytes[offset] = (char) (bytes[offset] == 'A' ? 'B' : 'A');
    return bytes;
}
} // namespace

TEST (DeflateSplice, aSpliceReadsBackAsTheNewBytesAndKeepsTheOldTail)
{
    const auto original = kitLikeBytes();
    const auto old = deflatedInBlocks (original);
    ASSERT_GT (original.getSize(), 3 * ParallelDeflate::blockBytes);
    const auto block = ParallelDeflate::blockBytes;

    struct Case
    {
        const char* name;
        juce::MemoryBlock fresh;
        bool spliced;
    };
    const Case cases[] = {
        { "unchanged", original, true },
        { "first bytes", changedAt (original, { 0, 83, 200 }), true },
        { "up to a window before a block's end", changedAt (original, { 10, block - 32768 - 1 }), true },
        // The block after may refer back into these bytes, so the cut moves to the next block.
        { "within a window before a block's end", changedAt (original, { block - 300 + 10 }), true },
        { "in the last block", changedAt (original, { 5, original.getSize() - 10 }), false },
        { "longer", [&] { auto more = original; more.append ("x", 1); return more; }(), false },
    };

    for (const auto& [name, fresh, spliced] : cases)
    {
        const auto made = deflateSplice::splice (old, fresh);
        ASSERT_EQ (made.has_value(), spliced) << name;
        if (! made.has_value())
            continue;

        EXPECT_EQ (inflated (*made), fresh) << name;
        // The old deflate data after the cut is kept as it was; only the checksum differs.
        const size_t tail = original.getSize() / 4;
        EXPECT_EQ (std::memcmp (static_cast<const char*> (made->getData()) + made->getSize() - 4 - tail,
                                static_cast<const char*> (old.getData()) + old.getSize() - 4 - tail, tail), 0) << name;
    }
    EXPECT_EQ (*deflateSplice::splice (old, original), old);
}

TEST (DeflateSplice, refusesOldBytesThatAreNotOneCleanStream)
{
    const auto original = kitLikeBytes();
    const auto old = deflatedInBlocks (original);
    const auto fresh = changedAt (original, { 3 });

    auto wrongChecksum = old;
    wrongChecksum[old.getSize() - 1] ^= 1;
    auto trailing = old;
    trailing.append ("\0", 1);
    auto cut = old;
    cut.setSize (old.getSize() - 5);
    auto dictionary = old;
    dictionary[1] = (char) (dictionary[1] | 0x20);   // asks for a preset dictionary

    for (const auto* broken : { &wrongChecksum, &trailing, &cut, &dictionary })
        EXPECT_FALSE (deflateSplice::splice (*broken, fresh).has_value());
    EXPECT_FALSE (deflateSplice::splice ({}, fresh).has_value());
}

namespace
{
/** What a reader keeps of the stream of a tree that holds the bytes, as a soundbank import reads it. */
deflateSplice::Source keptWhileReading (const juce::MemoryBlock& stream, juce::MemoryBlock& binary)
{
    deflateSplice::Source kept;
    compressedTree::ReadOptions options;
    options.kept = &kept;
    options.keepLimit = 64 << 20;
    juce::MemoryInputStream in (stream, false);
    const auto reading = compressedTree::read (in, 64 << 20, {}, options);
    EXPECT_EQ (reading.outcome, compressedTree::Inflated::complete);

    juce::MemoryOutputStream out (binary, false);
    reading.tree.writeToStream (out);
    return kept;
}

/** A kit-like tree's stream, its binary form and what a reader kept of the stream. */
struct KeptKit
{
    juce::MemoryBlock old, original;
    deflateSplice::Source kept;

    KeptKit()
    {
        juce::ValueTree tree ("KIT");
        tree.setProperty ("data", kitLikeBytes(), nullptr);
        juce::MemoryOutputStream written;
        EXPECT_TRUE (compressedTree::write (tree, written));
        old = written.getMemoryBlock();
        kept = keptWhileReading (old, original);
    }
};
} // namespace

TEST (DeflateSplice, aSpliceOfWhatAReaderKeptCutsAtBlocksWhereverTheyEndInTheirByte)
{
    const KeptKit read;
    const auto& [old, original, kept] = read;
    ASSERT_EQ (kept.zlib, old);
    ASSERT_EQ (kept.inflated, original);

    // Level-6 blocks mostly end inside a byte; the splice must cut there too, not only at the
    // ends of ParallelDeflate's blocks.
    size_t unaligned = 0;
    for (const auto& boundary : kept.boundaries)
        unaligned += boundary.bits % 8 != 0 ? 1 : 0;
    ASSERT_GT (unaligned, 8u);

    const auto size = original.getSize();
    struct Case
    {
        const char* name;
        juce::MemoryBlock fresh;
        bool spliced;
    };
    std::vector<Case> cases {
        { "in the last block", changedAt (original, { 50, size - 10 }), false },
        { "longer", [&] { auto more = original; more.append ("x", 1); return more; }(), false },
    };
    // Changes at many places meet boundaries at every place within their bytes.
    for (size_t at = 60; at + 200000 < size; at += 37813)
        cases.push_back ({ "one change", changedAt (original, { at }), true });

    for (const auto& [name, fresh, spliced] : cases)
    {
        const auto made = deflateSplice::spliceKept (kept, fresh);
        ASSERT_EQ (made.has_value(), spliced) << name;
        if (! made.has_value())
            continue;

        EXPECT_EQ (inflated (*made), fresh) << name;
        // Every change lies 200,000 bytes before the end, so at least the last 40,000 bytes of
        // deflate data (and more than a block) come after the cut.
        const size_t tail = 40000;
        EXPECT_EQ (std::memcmp (static_cast<const char*> (made->getData()) + made->getSize() - 4 - tail,
                                static_cast<const char*> (old.getData()) + old.getSize() - 4 - tail, tail), 0) << name;
    }
    EXPECT_EQ (*deflateSplice::spliceKept (kept, original), old);

    // The splice that inflates the old stream again cuts at the same places.
    const auto fresh = changedAt (original, { size / 3 });
    EXPECT_EQ (deflateSplice::splice (old, fresh), deflateSplice::spliceKept (kept, fresh));
}

TEST (DeflateSplice, changesFarApartAreEachDeflatedAloneAndWhatLiesBetweenIsKept)
{
    // As an import switches off a kit's first and last switches: two changes a long way apart.
    const KeptKit read;
    const auto& [old, original, kept] = read;

    const auto size = original.getSize();
    struct Case
    {
        const char* name;
        std::initializer_list<size_t> changes;
    };
    for (const auto& [name, changes] : { Case { "first and late", { 60, size - 300000 } },
                                         Case { "three, two close together", { 60, 90000, size - 300000 } } })
    {
        const auto fresh = changedAt (original, changes);
        const auto made = deflateSplice::spliceKept (kept, fresh);
        ASSERT_TRUE (made.has_value()) << name;
        EXPECT_EQ (inflated (*made), fresh) << name;

        // The deflate data from the middle of the old stream is there as it was, not made anew.
        const size_t length = 20000;
        const auto* middle = static_cast<const char*> (old.getData()) + old.getSize() / 2;
        const auto* begin = static_cast<const char*> (made->getData());
        EXPECT_NE (std::search (begin, begin + made->getSize(), middle, middle + length), begin + made->getSize()) << name;
    }
}
