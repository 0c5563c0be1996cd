/*
 * Produces value-tree bytes for tests, from a real tree or field by field, and packs them as zlib
 * streams. The Bytes methods append to one stream and return the object, so calls chain in the
 * order the format needs, and nothing checks that the counts match what follows. The compressing
 * functions take such a block and return a complete stream.
 */
#include "support/BinaryTreeBytes.h"

#include <vector>
#include <zlib.h>

namespace binaryTreeBytes
{
juce::MemoryBlock of (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

Bytes& Bytes::name (const juce::String& text)
{
    out.writeString (text);
    return *this;
}

Bytes& Bytes::count (int value)
{
    out.writeCompressedInt (value);
    return *this;
}

Bytes& Bytes::intValue (int value)
{
    juce::var (value).writeToStream (out);
    return *this;
}

Bytes& Bytes::textValue (const juce::String& value)
{
    juce::var (value).writeToStream (out);
    return *this;
}

Bytes& Bytes::raw (std::initializer_list<int> bytes)
{
    // The cast lets callers write bytes above 127, such as 0xff, as plain ints.
    for (const int b : bytes)
        out.writeByte ((char) b);
    return *this;
}

Bytes& Bytes::node (const juce::String& type, int children)
{
    return name (type).count (0).count (children);
}

juce::MemoryBlock Bytes::block() const
{
    return out.getMemoryBlock();
}

juce::MemoryBlock nested (int depth, const juce::String& type)
{
    Bytes bytes;
    // A depth of 3 gives the child counts 1, 1 and 0; a depth of 0 gives an empty block.
    for (int level = 1; level <= depth; ++level)
        bytes.node (type, level < depth ? 1 : 0);
    return bytes.block();
}

juce::MemoryBlock withValue (const juce::String& type, std::initializer_list<int> value)
{
    return Bytes().name (type).count (1).name ("p").raw (value).count (0).block();
}

juce::MemoryBlock compressed (const juce::MemoryBlock& bytes)
{
    juce::MemoryOutputStream out;
    {
        // The inner scope matters: the compressor writes its remaining output when destroyed,
        // which must happen before the block is taken.
        juce::GZIPCompressorOutputStream zlib (out, 6, 0);
        zlib.write (bytes.getData(), bytes.getSize());
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock compressedWithZeros (const juce::MemoryBlock& head, int zeroMebibytes)
{
    constexpr uInt mebibyte = 1 << 20;

    // Raw deflate blocks, each part ended by a full flush: byte-aligned, and referring to nothing
    // before it, so a part may be repeated as it is.
    const auto deflated = [] (const void* data, uInt size)
    {
        z_stream stream {};
        // Negative window bits give raw deflate without header or checksum, so the parts can be
        // joined and both written once by hand.
        deflateInit2 (&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        std::vector<Bytef> out (deflateBound (&stream, size) + 64);
        stream.next_in = static_cast<Bytef*> (const_cast<void*> (data));
        stream.avail_in = size;
        stream.next_out = out.data();
        stream.avail_out = (uInt) out.size();
        deflate (&stream, Z_FULL_FLUSH);
        out.resize (out.size() - stream.avail_out);
        deflateEnd (&stream);
        return juce::MemoryBlock (out.data(), out.size());
    };

    const juce::MemoryBlock zeros (mebibyte, true);
    const auto zeroPart = deflated (zeros.getData(), mebibyte);

    juce::MemoryOutputStream out;
    out.writeByte ((char) 0x78);
    out.writeByte ((char) 0xda);
    out << deflated (head.getData(), (uInt) head.getSize());
    for (int i = 0; i < zeroMebibytes; ++i)
        out << zeroPart;
    out.writeByte ((char) 0x03);   // an empty final block with fixed codes
    out.writeByte ((char) 0x00);

    // A run of zeros adds nothing to the sum and its own length to the second sum.
    const auto zeroBytes = (z_off64_t) zeroMebibytes * mebibyte;
    // The first sum starts at 1 and zeros leave it there, while the second grows by 1 per byte,
    // modulo 65521. One mebibyte gives 1048576 % 65521 = 240 in the upper half.
    const auto zeroSum = ((uLong) (zeroBytes % 65521) << 16) | 1u;
    const auto headSum = adler32 (adler32 (0, nullptr, 0), static_cast<const Bytef*> (head.getData()), (uInt) head.getSize());
    // Joins the two checksums as if head and zeros had been summed in one run, without touching
    // the zeros; zlib stores the result big-endian at the end.
    const auto sum = (juce::uint32) adler32_combine64 (headSum, zeroSum, zeroBytes);
    out.writeIntBigEndian ((int) sum);
    return out.getMemoryBlock();
}
} // namespace binaryTreeBytes
