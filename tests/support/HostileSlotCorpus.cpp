/*
 * Builds test inputs from one good preset file by damaging its bytes directly or by wrapping odd
 * binary trees in a fresh zlib stream. The good bytes are first unpacked to the plain tree, so
 * some entries break the compression layer while others keep it valid and break only the tree
 * inside. Each entry pairs its bytes with a phrase that says what was done to them.
 */
#include "support/HostileSlotCorpus.h"

#include "support/BinaryTreeBytes.h"

namespace hostileSlotCorpus
{
namespace
{
using binaryTreeBytes::Bytes;

juce::MemoryBlock cut (const juce::MemoryBlock& bytes, size_t length)
{
    // The length is clamped to the block, so asking for too much gives a full copy rather than a
    // read past the end.
    return { bytes.getData(), juce::jmin (length, bytes.getSize()) };
}

juce::MemoryBlock flipped (juce::MemoryBlock bytes, size_t position, int bit)
{
    // The position must lie inside the block and the bit in 0..7. Bit 3 of byte 0 turns the low
    // half of a zlib header from 8 (deflate) to 0, which is no longer the deflate method.
    bytes[position] = (char) (bytes[position] ^ (1 << bit));
    return bytes;
}

juce::MemoryBlock nested (int depth)
{
    return binaryTreeBytes::nested (depth, "ZURE_DRUMS");
}

juce::MemoryBlock kitWithValue (std::initializer_list<int> value)
{
    return binaryTreeBytes::withValue ("ZURE_DRUMS", value);
}
} // namespace

// The good bytes must be a whole zlib stream of more than eight bytes, since one entry flips a bit
// at position 8 and others count back from the end.
std::vector<Entry> around (const juce::MemoryBlock& good)
{
    using binaryTreeBytes::compressed;
    const auto size = good.getSize();

    juce::MemoryOutputStream plain;
    {
        juce::MemoryInputStream in (good, false);
        juce::GZIPDecompressorInputStream zlib (in);
        plain.writeFromInputStream (zlib, -1);
    }
    const auto tree = plain.getMemoryBlock();

    // The inner scope matters: the compressor writes the end of its stream when it is destroyed,
    // and the block is read only after that. Window bits of 31 are zlib's 15 plus 16, which
    // selects a gzip wrapper.
    juce::MemoryOutputStream gzip;
    {
        juce::GZIPCompressorOutputStream compressor (gzip, 6, 31);
        compressor.write (tree.getData(), tree.getSize());
    }

    auto trailing = good;
    trailing.append ("garbage", 7);
    auto treeAndMore = tree;
    treeAndMore.append ("\0\0\0", 3);

    // The last four bytes of a zlib stream are its checksum, hence the cut at size - 4 and the
    // flip at size - 2. JUCE's compressed integers start with a byte count whose top bit is the
    // sign: 4, ff, ff, ff, 7f reads as 2147483647, and 81, 1 as -1.
    return {
        { "an empty file", {} },
        { "the first byte", cut (good, 1) },
        { "the zlib header only", cut (good, 2) },
        { "the first half", cut (good, size / 2) },
        { "all but the checksum", cut (good, size - 4) },
        { "all but the last byte", cut (good, size - 1) },
        { "a flipped header bit", flipped (good, 0, 3) },
        { "a flipped bit early in the data", flipped (good, 8, 0) },
        { "a flipped bit in the middle", flipped (good, size / 2, 5) },
        { "a flipped checksum bit", flipped (good, size - 2, 1) },
        { "garbage after the stream", trailing },
        { "gzip instead of zlib", gzip.getMemoryBlock() },
        { "the tree without compression", tree },
        { "a clean stream of half a tree", compressed (cut (tree, tree.getSize() / 2)) },
        { "a clean stream of a tree and more", compressed (treeAndMore) },
        { "a hundred thousand levels", compressed (nested (100000)) },
        { "five levels", compressed (nested (5)) },
        { "two billion children", compressed (Bytes().name ("ZURE_DRUMS").count (0).raw ({ 4, 0xff, 0xff, 0xff, 0x7f }).block()) },
        { "a value asking for two gigabytes", compressed (kitWithValue ({ 4, 0xff, 0xff, 0xff, 0x7f, 8 })) },
        { "an array value", compressed (kitWithValue ({ 2, 7, 0 })) },
        { "an unknown value type", compressed (kitWithValue ({ 1, 42 })) },
        { "a negative count", compressed (Bytes().name ("ZURE_DRUMS").raw ({ 0x81, 1 }).count (0).block()) },
        { "seventeen properties", compressed ([] { Bytes b; b.name ("ZURE_DRUMS").count (17); for (int i = 0; i < 17; ++i) b.name ("p" + juce::String (i)).intValue (i); return b.count (0).block(); }()) },
        { "a root of another type", compressed (Bytes().node ("PARAM", 0).block()) },
        { "an empty root type", compressed (Bytes().node ("", 0).block()) },
        { "thirty-two megabytes of zeros", compressed (juce::MemoryBlock (32 << 20, true)) },
    };
}
} // namespace hostileSlotCorpus
