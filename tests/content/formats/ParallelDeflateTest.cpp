#include "content/formats/ParallelDeflate.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <thread>

namespace
{
/** Text that compresses about as much as a kit's base-64 sample data does, with a seed. */
juce::MemoryBlock sampleText (size_t size, juce::uint32 seed)
{
    juce::MemoryBlock audio (size * 3 / 4 + 4);
    auto* bytes = static_cast<juce::uint8*> (audio.getData());
    for (size_t i = 0; i < audio.getSize(); ++i)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        bytes[i] = (juce::uint8) (i % 4 < 2 ? seed : i / 97);
    }
    juce::MemoryOutputStream text;
    text << audio.toBase64Encoding();
    return text.getMemoryBlock();
}

/** Writes the bytes in uneven pieces, as a tree's writer does. */
juce::MemoryBlock deflated (const juce::MemoryBlock& input)
{
    juce::MemoryOutputStream out;
    ParallelDeflate zlib (out);
    const auto* data = static_cast<const char*> (input.getData());
    for (size_t done = 0, piece = 1; done < input.getSize(); piece = piece * 7 % 100003 + 1)
    {
        const auto size = std::min (piece, input.getSize() - done);
        EXPECT_TRUE (zlib.write (data + done, size));
        done += size;
    }
    EXPECT_TRUE (zlib.finish());
    return out.getMemoryBlock();
}

/** zlib's own one-shot inflate, as a reader that owes this code nothing. */
bool inflatesTo (const juce::MemoryBlock& stream, const juce::MemoryBlock& expected)
{
    std::vector<Bytef> out (expected.getSize() + 1);
    uLongf size = (uLongf) out.size();
    if (uncompress (out.data(), &size, static_cast<const Bytef*> (stream.getData()), (uLong) stream.getSize()) != Z_OK)
        return false;
    return size == expected.getSize() && std::memcmp (out.data(), expected.getData(), size) == 0;
}

size_t serialSize (const juce::MemoryBlock& input)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream zlib (out, 6, 0);
        zlib.write (input.getData(), input.getSize());
    }
    return out.getDataSize();
}
} // namespace

TEST (ParallelDeflate, joinsItsBlocksIntoOneLevelSixStream)
{
    const auto batch = ParallelDeflate::blockBytes * 8;
    // Nothing, a block, a block and a bit, and more than two full batches of eight blocks.
    for (const size_t size : { (size_t) 0, (size_t) 1, ParallelDeflate::blockBytes, ParallelDeflate::blockBytes + 3,
                               2 * batch + 12345 })
    {
        const auto input = sampleText (size, 0x1234u + (juce::uint32) size);
        const auto stream = deflated (input);

        ASSERT_GE (stream.getSize(), 6u) << size;
        EXPECT_EQ ((juce::uint8) stream[0], 0x78) << size;
        EXPECT_EQ ((juce::uint8) stream[1], 0x9c) << size;
        EXPECT_TRUE (inflatesTo (stream, input)) << size;

        // Priming each block with the input before it keeps the result as small as one stream
        // made in one go.
        EXPECT_LE ((double) stream.getSize(), 1.01 * (double) serialSize (input) + 64.0) << size;
    }
}

TEST (ParallelDeflate, inputGivenWholeMakesTheSameStreamAsInputWrittenInPieces)
{
    const auto batch = ParallelDeflate::blockBytes * (size_t) juce::jlimit (1, 8, (int) std::thread::hardware_concurrency());
    // Nothing, less than a batch, a batch exactly (the last, however full, ends the data), and
    // batches and a bit.
    for (const size_t size : { (size_t) 0, (size_t) 1, ParallelDeflate::blockBytes + 3, batch, 2 * batch + 12345 })
    {
        const juce::MemoryBlock input (sampleText (size, 0x4321u + (juce::uint32) size).getData(), size);
        const auto pieces = deflated (input);

        juce::MemoryOutputStream whole;
        ParallelDeflate zlib (whole);
        EXPECT_TRUE (zlib.finishWith (input.getData(), input.getSize())) << size;
        EXPECT_EQ (whole.getMemoryBlock(), pieces) << size;

        // After input written before it, the last of the input goes in as any other.
        if (size < 2)
            continue;
        juce::MemoryOutputStream after;
        ParallelDeflate split (after);
        EXPECT_TRUE (split.write (input.getData(), 1));
        EXPECT_TRUE (split.finishWith (static_cast<const char*> (input.getData()) + 1, size - 1)) << size;
        EXPECT_EQ (after.getMemoryBlock(), pieces) << size;
    }
}
