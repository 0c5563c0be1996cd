#include "content/formats/DeflateSplice.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** How far back deflate data may refer. */
constexpr size_t window = 32768;
constexpr size_t zlibHeaderBytes = 2, checksumBytes = 4;

using deflateSplice::Boundary;

/** Inflates the old stream, comparing it with the new bytes: the block boundaries and
    one past the last difference (0 when none). False when the old stream is not one clean zlib
    stream as long as the new bytes. */
bool compare (const juce::MemoryBlock& oldStream, const juce::MemoryBlock& newBytes, std::vector<Boundary>& boundaries,
              size_t& differencesEnd)
{
    z_stream stream {};
    if (inflateInit (&stream) != Z_OK)
        return false;

    const auto* fresh = static_cast<const Bytef*> (newBytes.getData());
    std::vector<Bytef> out (65536);
    stream.next_in = const_cast<Bytef*> (static_cast<const Bytef*> (oldStream.getData()));
    stream.avail_in = (uInt) oldStream.getSize();
    differencesEnd = 0;
    int result = Z_OK;

    while (result == Z_OK)
    {
        const auto before = (size_t) stream.total_out;
        stream.next_out = out.data();
        stream.avail_out = (uInt) out.size();
        result = inflate (&stream, Z_BLOCK);
        const auto made = (size_t) stream.total_out - before;

        if (before + made > newBytes.getSize())
            break;
        if (std::memcmp (out.data(), fresh + before, made) != 0)
            for (size_t i = made; i > 0; --i)
                if (out[i - 1] != fresh[before + i - 1])
                {
                    differencesEnd = before + i;
                    break;
                }

        if (deflateSplice::atBoundary (stream.data_type))
            boundaries.push_back ({ deflateSplice::bitsBefore (stream), (size_t) stream.total_out });
        if (result == Z_OK && made == 0 && stream.avail_in == 0)
            break;
    }

    const bool clean = result == Z_STREAM_END && stream.avail_in == 0 && (size_t) stream.total_out == newBytes.getSize();
    inflateEnd (&stream);
    return clean;
}

/** Raw deflate data of the bytes at level 6, ended by a sync flush so that more data may follow. */
bool deflatePrefix (const Bytef* data, size_t size, juce::MemoryOutputStream& out)
{
    z_stream stream {};
    if (deflateInit2 (&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;

    std::vector<Bytef> step (65536);
    stream.next_in = const_cast<Bytef*> (data);
    stream.avail_in = (uInt) size;
    int result = Z_OK;
    do
    {
        stream.next_out = step.data();
        stream.avail_out = (uInt) step.size();
        result = deflate (&stream, Z_SYNC_FLUSH);
        out.write (step.data(), step.size() - stream.avail_out);
    } while (result == Z_OK && stream.avail_out == 0);

    deflateEnd (&stream);
    return result == Z_OK;
}

/** Where the data of a head deflated by deflatePrefix ends, in bits, before the empty block of its
    flush; 0 when it does not inflate to exactly these bytes, ending at a block's end. */
size_t dataBitsOfHead (const juce::MemoryOutputStream& head, const Bytef* expected, size_t size)
{
    z_stream stream {};
    if (inflateInit2 (&stream, -15) != Z_OK)
        return 0;

    std::vector<Bytef> out (size + 1);
    stream.next_in = const_cast<Bytef*> (static_cast<const Bytef*> (head.getData()));
    stream.avail_in = (uInt) head.getDataSize();
    stream.next_out = out.data();
    stream.avail_out = (uInt) out.size();
    size_t dataBits = 0;
    int result = Z_OK;
    while (result == Z_OK && stream.avail_in > 0)
    {
        result = inflate (&stream, Z_BLOCK);
        if (dataBits == 0 && (size_t) stream.total_out == size && deflateSplice::atBoundary (stream.data_type))
            dataBits = deflateSplice::bitsBefore (stream);
    }

    const bool same = result == Z_OK && stream.avail_in == 0 && (size_t) stream.total_out == size
                      && deflateSplice::atBoundary (stream.data_type) && std::memcmp (out.data(), expected, size) == 0;
    inflateEnd (&stream);
    return same ? dataBits : 0;
}

/** Puts out deflate data a few bits at a time, the first bit lowest, as deflate orders them. */
class BitWriter
{
public:
    explicit BitWriter (juce::MemoryOutputStream& destination) : out (destination) {}

    void bits (juce::uint32 value, int count)
    {
        pending |= value << used;
        for (used += count; used >= 8; used -= 8)
        {
            out.writeByte ((char) (pending & 0xff));
            pending >>= 8;
        }
    }

    /** The first count bits of the data. */
    void data (const juce::uint8* bytes, size_t count)
    {
        if (used == 0)
            out.write (bytes, count / 8);
        else
            for (size_t i = 0; i < count / 8; ++i)
                bits (bytes[i], 8);
        if (count % 8 != 0)
            bits (bytes[count / 8] & ((1u << (count % 8)) - 1), (int) (count % 8));
    }

    /** The data from its bit first on, to its end; the writer must stand as far into a byte as
        first does. */
    void dataFrom (const juce::uint8* bytes, size_t first, size_t endByte)
    {
        jassert ((int) (first % 8) == used);
        auto byte = first / 8;
        if (used > 0 && byte < endByte)
        {
            out.writeByte ((char) ((pending | (bytes[byte] & (0xffu << used))) & 0xff));
            pending = 0;
            used = 0;
            ++byte;
        }
        out.write (bytes + byte, endByte - byte);
    }

    int bitsIntoByte() const noexcept { return used; }

private:
    juce::MemoryOutputStream& out;
    juce::uint32 pending = 0;
    int used = 0;
};

/** One past the last byte where the two blocks of equal size differ; 0 when they are the same. */
size_t endOfDifferences (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    constexpr size_t step = 4096;
    const auto* x = static_cast<const char*> (a.getData());
    const auto* y = static_cast<const char*> (b.getData());
    for (auto end = a.getSize(); end > 0;)
    {
        const auto begin = end > step ? end - step : 0;
        if (std::memcmp (x + begin, y + begin, end - begin) != 0)
            for (auto i = end; i > begin; --i)
                if (x[i - 1] != y[i - 1])
                    return i;
        end = begin;
    }
    return 0;
}

/** An empty block of fixed codes (not the last, then the end-of-block code): ten bits, which move
    where the next block begins by two bits within its byte. */
constexpr juce::uint32 emptyFixedBlock = 2;
constexpr int emptyFixedBlockBits = 10;

/** The old stream's data from a boundary a window past the differences on, behind the new bytes
    before it deflated anew, with the new bytes' checksum; nothing when no boundary fits.

    The old data after a boundary may begin anywhere in its byte, and its blocks must keep their
    places within their bytes (a stored block is aligned to a byte). The new part ends either
    where its data ends or after the empty block its flush adds, which ends a byte; empty blocks of
    fixed codes move that end by two bits each. A boundary whose place in its byte neither end can
    reach so is passed over for the next one. */
std::optional<juce::MemoryBlock> spliceAt (const juce::MemoryBlock& oldStream, const std::vector<Boundary>& boundaries,
                                           size_t differencesEnd, const juce::MemoryBlock& newBytes)
{
    constexpr int attempts = 4;
    const auto* fresh = static_cast<const Bytef*> (newBytes.getData());
    const auto* old = static_cast<const juce::uint8*> (oldStream.getData());
    int tried = 0;

    for (const auto& cut : boundaries)
    {
        if (cut.unpacked < differencesEnd + window)
            continue;
        if (++tried > attempts)
            break;

        juce::MemoryOutputStream head;
        if (! deflatePrefix (fresh, cut.unpacked, head))
            return std::nullopt;
        const auto dataBits = dataBitsOfHead (head, fresh, cut.unpacked);
        if (dataBits == 0)
            return std::nullopt;

        const auto oldBits = cut.bits - 8 * zlibHeaderBytes;   // into the deflate data
        const auto aligned = 8 * head.getDataSize();
        const auto headBits = (oldBits - aligned) % 2 == 0 ? aligned : (oldBits - dataBits) % 2 == 0 ? dataBits : 0;
        if (headBits == 0)
            continue;

        juce::MemoryOutputStream spliced (oldStream.getSize() + 16);
        spliced.write (old, zlibHeaderBytes);
        BitWriter writer (spliced);
        writer.data (static_cast<const juce::uint8*> (head.getData()), headBits);
        while ((size_t) writer.bitsIntoByte() != oldBits % 8)
            writer.bits (emptyFixedBlock, emptyFixedBlockBits);
        writer.dataFrom (old + zlibHeaderBytes, oldBits, oldStream.getSize() - zlibHeaderBytes - checksumBytes);

        const auto checksum = (juce::uint32) adler32_z (adler32_z (0, nullptr, 0), fresh, newBytes.getSize());
        spliced.writeIntBigEndian ((int) checksum);
        return spliced.getMemoryBlock();
    }
    return std::nullopt;
}

bool fitsZlib (const juce::MemoryBlock& oldStream, const juce::MemoryBlock& newBytes)
{
    return oldStream.getSize() >= zlibHeaderBytes + checksumBytes && newBytes.getSize() <= std::numeric_limits<uInt>::max()
        && oldStream.getSize() <= std::numeric_limits<uInt>::max();
}
} // namespace

namespace deflateSplice
{
bool atBoundary (int dataType) noexcept
{
    return (dataType & 128) != 0 && (dataType & 64) == 0;
}

size_t bitsBefore (const z_stream& stream) noexcept
{
    return 8 * (size_t) stream.total_in - (size_t) (stream.data_type & 7);
}

std::optional<juce::MemoryBlock> splice (const juce::MemoryBlock& oldStream, const juce::MemoryBlock& newBytes)
{
    if (! fitsZlib (oldStream, newBytes))
        return std::nullopt;

    std::vector<Boundary> boundaries;
    size_t differencesEnd = 0;
    if (! compare (oldStream, newBytes, boundaries, differencesEnd))
        return std::nullopt;
    if (differencesEnd == 0)
        return oldStream;

    return spliceAt (oldStream, boundaries, differencesEnd, newBytes);
}

std::optional<juce::MemoryBlock> spliceKept (const Source& old, const juce::MemoryBlock& newBytes)
{
    if (! fitsZlib (old.zlib, newBytes) || old.inflated.getSize() != newBytes.getSize())
        return std::nullopt;

    // The kept stream inflated cleanly to the kept bytes, so where those equal the new bytes from
    // a window before the cut on, its data after the cut holds the new bytes too.
    const auto differencesEnd = endOfDifferences (old.inflated, newBytes);
    if (differencesEnd == 0)
        return old.zlib;

    return spliceAt (old.zlib, old.boundaries, differencesEnd, newBytes);
}
} // namespace deflateSplice
