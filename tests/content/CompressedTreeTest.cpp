/*
 * Pins the packed form of a value tree: which bytes are written, what reads back, and how
 * inflating ends. The tests pack the tree from kit() through written(), then give the bytes, whole
 * or altered, to an inflate helper and expect complete, damaged or tooLarge. The longer helper
 * hands back the inflated bytes; the shorter one drops them and keeps the verdict.
 */
#include "content/CompressedTree.h"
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

juce::MemoryBlock written (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (compressedTree::write (tree, out));
    return out.getMemoryBlock();
}

compressedTree::Inflated inflate (const void* data, size_t size, juce::uint64 limit, juce::MemoryBlock& out)
{
    juce::MemoryInputStream in (data, size, false);
    return compressedTree::inflate (in, out, limit);
}

compressedTree::Inflated inflate (const juce::MemoryBlock& bytes, juce::uint64 limit = 1 << 20)
{
    juce::MemoryBlock out;
    return inflate (bytes.getData(), bytes.getSize(), limit, out);
}
} // namespace

TEST (CompressedTree, writesOneZlibStreamThatReadsBackAsTheTree)
{
    const auto tree = kit();
    const auto bytes = written (tree);

    ASSERT_GT (bytes.getSize(), 2u);
    // The two zlib header bytes: deflate with a 32 KiB window, then the default level. Read
    // together, 0x789c is 30876 = 31 x 996, the multiple of 31 that zlib demands.
    EXPECT_EQ ((juce::uint8) bytes[0], 0x78);
    EXPECT_EQ ((juce::uint8) bytes[1], 0x9c);

    juce::MemoryBlock plain;
    EXPECT_EQ (inflate (bytes.getData(), bytes.getSize(), 1 << 20, plain), compressedTree::Inflated::complete);
    EXPECT_EQ (plain, binaryTreeBytes::of (tree));

    juce::MemoryInputStream in (bytes, false);
    EXPECT_TRUE (compressedTree::read (in, 1 << 20).isEquivalentTo (tree));
}

TEST (CompressedTree, refusesStreamsThatDoNotEndCleanly)
{
    const auto bytes = written (kit());
    using compressedTree::Inflated;

    // Every cut, from nothing to the last byte of the checksum.
    for (size_t length = 0; length < bytes.getSize(); ++length)
    {
        juce::MemoryBlock out;
        EXPECT_EQ (inflate (bytes.getData(), length, 1 << 20, out), Inflated::damaged) << length;
    }

    auto wrongChecksum = bytes;
    // The last byte belongs to the checksum, so the data itself still inflates in full.
    wrongChecksum[bytes.getSize() - 1] ^= 1;
    EXPECT_EQ (inflate (wrongChecksum), Inflated::damaged);

    auto trailing = bytes;
    trailing.append ("\0", 1);
    EXPECT_EQ (inflate (trailing), Inflated::damaged);

    juce::MemoryOutputStream gzip;
    {
        // Window bits of 31 are 15 + 16, which asks zlib for a gzip wrapper. The inner block
        // destroys the compressor, and so finishes the stream, before the bytes are taken.
        juce::GZIPCompressorOutputStream compressor (gzip, 6, 31);
        kit().writeToStream (compressor);
    }
    EXPECT_EQ (inflate (gzip.getMemoryBlock()), Inflated::damaged);

    juce::MemoryInputStream in (bytes.getData(), bytes.getSize() - 1, false);
    EXPECT_FALSE (compressedTree::read (in, 1 << 20).isValid());
}

TEST (CompressedTree, stopsAtTheLimitWithoutHoldingMore)
{
    // Sixteen megabytes of zeros pack into about sixteen kilobytes.
    juce::MemoryBlock zeros (16 << 20, true);
    const auto bomb = binaryTreeBytes::compressed (zeros);
    ASSERT_LT (bomb.getSize(), 40000u);

    juce::MemoryBlock out;
    const juce::uint64 limit = 1 << 20;
    EXPECT_EQ (inflate (bomb.getData(), bomb.getSize(), limit, out), compressedTree::Inflated::tooLarge);
    // One byte past the limit is enough to know that the stream is too large.
    EXPECT_LE (out.getSize(), limit + 1);

    const auto bytes = written (kit());
    const auto size = binaryTreeBytes::of (kit()).getSize();
    juce::MemoryBlock exact;
    EXPECT_EQ (inflate (bytes.getData(), bytes.getSize(), size, exact), compressedTree::Inflated::complete);
    // The limit is inclusive: a stream of exactly that size is complete, and one byte less room
    // refuses it.
    EXPECT_EQ (inflate (bytes, size - 1), compressedTree::Inflated::tooLarge);
}
