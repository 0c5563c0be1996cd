/*
 * Takes trees through a zlib stream and back, and checks that a read ends early with a named
 * outcome when the stream is damaged, inflates past a limit or is halted by the caller. A reading
 * carries the tree, the outcome and the number of bytes inflated, and these tests hold the three
 * against one another. Two shortcuts are covered as well: a write may reuse packed bytes it is
 * offered, and a read may keep its stream for later, each only under strict conditions.
 */
#include "content/formats/CompressedTree.h"
#include "support/BinaryTreeBytes.h"

#include <gtest/gtest.h>

namespace
{
juce::ValueTree kit()
{
    juce::ValueTree tree ("ZURE_DRUMS");
    tree.setProperty ("kitName", "Packed", nullptr);
    for (int i = 0; i < 300; ++i)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", "p" + juce::String (i), nullptr);
        param.setProperty ("value", i * 0.25, nullptr);
        tree.appendChild (param, nullptr);
    }
    return tree;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// write the bytes so far are still returned. Without reusable nothing is offered to the writer.
juce::MemoryBlock written (const juce::ValueTree& tree, const juce::MemoryBlock* reusable = nullptr)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (compressedTree::write (tree, out, reusable));
    return out.getMemoryBlock();
}

compressedTree::Reading read (const void* data, size_t size, juce::uint64 limit = 1 << 20)
{
    // The stream reads the caller's memory in place, with no copy of its own, so data must stay
    // alive during the call.
    juce::MemoryInputStream in (data, size, false);
    return compressedTree::read (in, limit, {});
}

compressedTree::Reading read (const juce::MemoryBlock& bytes, juce::uint64 limit = 1 << 20)
{
    return read (bytes.getData(), bytes.getSize(), limit);
}
} // namespace

TEST (CompressedTree, writesOneZlibStreamThatReadsBackAsTheTree)
{
    const auto tree = kit();
    const auto bytes = written (tree);

    ASSERT_GT (bytes.getSize(), 2u);
    // These two bytes are the zlib header: 0x78 stands for deflate with a 32 KB window, and 0x9c
    // marks the default level and makes the pair, 30876, a multiple of 31 as the format demands.
    EXPECT_EQ ((juce::uint8) bytes[0], 0x78);
    EXPECT_EQ ((juce::uint8) bytes[1], 0x9c);

    // What the framework's own zlib reader makes of it, too.
    juce::MemoryOutputStream plain;
    {
        juce::MemoryInputStream in (bytes, false);
        juce::GZIPDecompressorInputStream zlib (in);
        plain.writeFromInputStream (zlib, -1);
    }
    EXPECT_EQ (plain.getMemoryBlock(), binaryTreeBytes::of (tree));

    const auto back = read (bytes);
    EXPECT_EQ (back.outcome, compressedTree::Inflated::complete);
    EXPECT_TRUE (back.tree.isEquivalentTo (tree));
    EXPECT_EQ (back.inflatedBytes, binaryTreeBytes::of (tree).getSize());
}

TEST (CompressedTree, refusesStreamsThatDoNotEndCleanly)
{
    const auto bytes = written (kit());
    using compressedTree::Inflated;

    // Every cut, from nothing to the last byte of the checksum.
    for (size_t length = 0; length < bytes.getSize(); ++length)
    {
        // A cut within the last four bytes, the checksum, leaves all the tree's data in place and
        // must still be refused.
        const auto cut = read (bytes.getData(), length);
        EXPECT_EQ (cut.outcome, Inflated::damaged) << length;
        EXPECT_FALSE (cut.tree.isValid()) << length;
    }

    auto wrongChecksum = bytes;
    wrongChecksum[bytes.getSize() - 1] ^= 1;
    EXPECT_EQ (read (wrongChecksum).outcome, Inflated::damaged);

    // Here the stream is whole and its checksum right; only the byte after it makes the input
    // damaged.
    auto trailing = bytes;
    trailing.append ("\0", 1);
    EXPECT_EQ (read (trailing).outcome, Inflated::damaged);

    // A tree followed by more inside the same clean stream.
    auto treeAndMore = binaryTreeBytes::of (kit());
    treeAndMore.append ("\0", 1);
    EXPECT_EQ (read (binaryTreeBytes::compressed (treeAndMore)).outcome, Inflated::damaged);

    juce::MemoryOutputStream gzip;
    {
        // A window value of 31 is 15 plus 16, which asks zlib for a gzip header and trailer
        // instead of its own. The block closes before the bytes are used because the compressor
        // writes its last part when it is destroyed.
        juce::GZIPCompressorOutputStream compressor (gzip, 6, 31);
        kit().writeToStream (compressor);
    }
    EXPECT_EQ (read (gzip.getMemoryBlock()).outcome, Inflated::damaged);
}

TEST (CompressedTree, stopsAtTheLimitWithoutHoldingMore)
{
    // A tree with sixteen megabytes of zeros in one value packs into about sixteen kilobytes.
    juce::ValueTree large ("ZURE_DRUMS");
    large.setProperty ("data", juce::MemoryBlock (16 << 20, true), nullptr);
    const auto bomb = written (large);
    ASSERT_LT (bomb.getSize(), 40000u);

    const juce::uint64 limit = 1 << 20;
    const auto stopped = read (bomb, limit);
    EXPECT_EQ (stopped.outcome, compressedTree::Inflated::tooLarge);
    EXPECT_FALSE (stopped.tree.isValid());
    // One byte past the limit is enough to know that it is exceeded, so the count may reach limit
    // + 1 and no more.
    EXPECT_LE (stopped.inflatedBytes, limit + 1);

    const auto bytes = written (kit());
    const auto size = binaryTreeBytes::of (kit()).getSize();
    // The limit is inclusive: the exact size still completes, and one byte less is too large.
    EXPECT_EQ (read (bytes, size).outcome, compressedTree::Inflated::complete);
    EXPECT_EQ (read (bytes, size - 1).outcome, compressedTree::Inflated::tooLarge);
}

TEST (CompressedTree, readingStopsAtTheFirstBytesThatCannotBeAKit)
{
    using binaryTreeBytes::Bytes;
    // Announces three children that never come. The root is complete, so its head can be read, but
    // a full read meets a zero where the first child's type should start and takes it for an empty
    // name.
    const auto head = Bytes().name ("ZURE_DRUMS").count (1).name ("kitName").textValue ("Head only").count (3).block();
    const auto limits = CheckedValueTree::kit();
    auto headLimits = limits;
    // A name of 64 letters takes 66 bytes with its type byte and zero, so it is refused here,
    // while "Head only" takes 11.
    headLimits.maxValueBytes = 64;

    // Each inflates to more than a gigabyte; none may cost more than a few buffers.
    struct Case { const char* what; juce::MemoryBlock head; bool namedHead; };
    const Case cases[] = {
        { "zeros", {}, false },
        { "a kit's head, then zeros", head, true },
        { "a root of another type, then zeros", Bytes().name ("PARAM").count (0).count (1).block(), false },
        { "a head whose name is longer than a head's", Bytes().name ("ZURE_DRUMS").count (1).name ("kitName")
                                                                .textValue (juce::String::repeatedString ("n", 64)).block(), false },
    };

    for (const auto& c : cases)
    {
        const auto bytes = binaryTreeBytes::compressedWithZeros (c.head, 1100);
        ASSERT_LT (bytes.getSize(), 1300000u) << c.what;

        juce::MemoryInputStream whole (bytes, false);
        const auto read = compressedTree::read (whole, kitLimits::largestKitBytes, limits);
        EXPECT_EQ (read.outcome, compressedTree::Inflated::damaged) << c.what;
        EXPECT_FALSE (read.tree.isValid()) << c.what;
        // At most 262144 bytes of more than a gigabyte, so the refusal has to come while inflating
        // and not at the end.
        EXPECT_LE (read.inflatedBytes, 1u << 18) << c.what;

        juce::MemoryInputStream first (bytes, false);
        const auto root = compressedTree::readRoot (first, headLimits);
        EXPECT_EQ (root.isValid(), c.namedHead) << c.what;
        // A root brings no byte count with it, so the position in the packed input stands for the
        // cost.
        EXPECT_LE (first.getPosition(), 1 << 16) << c.what;
        if (c.namedHead)
        {
            EXPECT_EQ (root["kitName"].toString(), "Head only");
            // The head announces three children, but reading the root stops short of them.
            EXPECT_EQ (root.getNumChildren(), 0);
        }
    }
}

TEST (CompressedTree, offeredBytesAreWrittenOnlyForTheTreeTheyHold)
{
    // Level 1 rather than the writer's own, so that a copy of the offered bytes shows.
    const auto tree = kit();
    juce::MemoryOutputStream fast;
    {
        juce::GZIPCompressorOutputStream zlib (fast, 1, 0);
        tree.writeToStream (zlib);
    }
    const auto offered = fast.getMemoryBlock();
    // If both levels gave the same bytes, a reused offer could not be told from a fresh write and
    // the checks below would prove nothing.
    ASSERT_NE (offered, written (tree));

    // Copied first, since the handles share nodes and tree must stay as it was. Child 7 goes from
    // 1.75 to 9.0, both doubles of eight bytes, so comparing sizes would not show the change.
    auto changed = tree.createCopy();
    changed.getChild (7).setProperty ("value", 9.0, nullptr);   // same length, other bytes
    auto longer = tree.createCopy();
    longer.setProperty ("kitName", "Packed again", nullptr);
    auto trailing = offered;
    trailing.append ("x", 1);
    auto cut = offered;
    cut.setSize (offered.getSize() - 1);

    EXPECT_TRUE (compressedTree::encodes (offered, tree));
    EXPECT_TRUE (compressedTree::encodes (offered, tree.createCopy()));
    EXPECT_FALSE (compressedTree::encodes (offered, changed));
    EXPECT_FALSE (compressedTree::encodes (offered, longer));
    EXPECT_FALSE (compressedTree::encodes (trailing, tree));
    EXPECT_FALSE (compressedTree::encodes (cut, tree));
    EXPECT_FALSE (compressedTree::encodes ({}, tree));

    struct Case
    {
        const char* name;
        juce::ValueTree tree;
        bool reused;
    };
    for (const auto& [name, toWrite, reused] : { Case { "unchanged", tree, true }, Case { "changed", changed, false },
                                                  Case { "longer", longer, false } })
    {
        const auto bytes = written (toWrite, &offered);
        EXPECT_EQ (bytes == offered, reused) << name;

        // The reporting writer takes the offer too when it has no report to make.
        juce::MemoryOutputStream unreported;
        EXPECT_TRUE (compressedTree::write (toWrite, unreported, progressStreams::Report(), &offered)) << name;
        EXPECT_EQ (unreported.getMemoryBlock(), bytes) << name;
        // A declined offer leaves no trace: the result is what a write without any offer gives.
        EXPECT_EQ (bytes, reused ? offered : written (toWrite)) << name;
        const auto back = read (bytes);
        EXPECT_EQ (back.outcome, compressedTree::Inflated::complete) << name;
        EXPECT_EQ (binaryTreeBytes::of (back.tree), binaryTreeBytes::of (toWrite)) << name;
    }

    // Only when offered.
    EXPECT_NE (written (tree), offered);
}

TEST (CompressedTree, aReadKeepsItsStreamOnlyWhenItEndsCleanlyWithinTheKeepLimit)
{
    const auto bytes = written (kit());
    juce::MemoryBlock binary;
    {
        // The stream trims the block to the written size when it goes, so the scope must end
        // before binary is used.
        juce::MemoryOutputStream out (binary, false);
        kit().writeToStream (out);
    }

    auto trailing = bytes;
    trailing.append ("\0", 1);
    auto wrongChecksum = bytes;
    wrongChecksum[bytes.getSize() - 1] ^= 1;

    struct Case
    {
        const char* name;
        juce::MemoryBlock stream;
        juce::uint64 keepLimit;
        bool read, kept;
    };
    // The keep limit counts the packed and the inflated bytes together and is inclusive: the exact
    // sum is kept, one byte less is not. Going over it costs only the kept copy, and the tree is
    // still read.
    const Case cases[] = {
        { "clean", bytes, 1 << 20, true, true },
        { "just within the limit", bytes, bytes.getSize() + binary.getSize(), true, true },
        { "over the limit", bytes, bytes.getSize() + binary.getSize() - 1, true, false },
        { "bytes after the stream", trailing, 1 << 20, false, false },
        { "wrong checksum", wrongChecksum, 1 << 20, false, false },
    };

    for (const auto& [name, stream, keepLimit, read, kept] : cases)
    {
        deflateSplice::Source source;
        // Filled beforehand, so the rows that keep nothing show that the source was emptied and
        // not just left alone.
        source.zlib = juce::MemoryBlock ("stale", 5);
        compressedTree::ReadOptions options;
        options.kept = &source;
        options.keepLimit = keepLimit;
        juce::MemoryInputStream in (stream, false);
        const auto reading = compressedTree::read (in, 1 << 20, {}, options);

        EXPECT_EQ (reading.tree.isValid(), read) << name;
        EXPECT_EQ (source.zlib, kept ? bytes : juce::MemoryBlock()) << name;
        EXPECT_EQ (source.inflated, kept ? binary : juce::MemoryBlock()) << name;
        EXPECT_EQ (source.boundaries.empty(), ! kept) << name;
    }
}

TEST (CompressedTree, aReadThatMayNotProceedStopsThereAsDamaged)
{
    // A value larger than the steps in which a paced read inflates.
    auto large = kit();
    large.setProperty ("data", juce::MemoryBlock (3 << 20, true), nullptr);
    const auto bytes = written (large);
    juce::uint64 asked = 0;
    compressedTree::ReadOptions options;
    options.proceed = [&asked] (juce::uint64 inflated)
    {
        asked = inflated;
        return inflated < 100;
    };
    juce::MemoryInputStream in (bytes, false);
    // The 4 MB limit lies above the tree's size, so only the answer of proceed can end this read.
    const auto reading = compressedTree::read (in, 4 << 20, {}, options);

    EXPECT_EQ (reading.outcome, compressedTree::Inflated::damaged);
    EXPECT_FALSE (reading.tree.isValid());
    // The last figure asked about is the refused one, so it is at least 100, and an inflated count
    // no higher shows that nothing more was inflated after the refusal.
    EXPECT_GE (asked, 100u);
    EXPECT_LE (reading.inflatedBytes, asked);
}
