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

/** A place where a block of the old deflate data begins on a byte boundary. */
struct Boundary
{
    size_t packed = 0, unpacked = 0;
};

/** Inflates the old stream, comparing it with the new bytes: the byte-aligned block boundaries and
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

        // At the end of a block that is not the last, with no bits of its byte left over.
        if ((stream.data_type & 128) != 0 && (stream.data_type & 64) == 0 && (stream.data_type & 7) == 0)
            boundaries.push_back ({ (size_t) (stream.next_in - static_cast<const Bytef*> (oldStream.getData())),
                                    (size_t) stream.total_out });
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
} // namespace

namespace deflateSplice
{
std::optional<juce::MemoryBlock> splice (const juce::MemoryBlock& oldStream, const juce::MemoryBlock& newBytes)
{
    if (oldStream.getSize() < zlibHeaderBytes + checksumBytes || newBytes.getSize() > std::numeric_limits<uInt>::max()
        || oldStream.getSize() > std::numeric_limits<uInt>::max())
        return std::nullopt;

    std::vector<Boundary> boundaries;
    size_t differencesEnd = 0;
    if (! compare (oldStream, newBytes, boundaries, differencesEnd))
        return std::nullopt;
    if (differencesEnd == 0)
        return oldStream;

    const Boundary* cut = nullptr;
    for (const auto& boundary : boundaries)
        if (boundary.unpacked >= differencesEnd + window)
        {
            cut = &boundary;
            break;
        }
    if (cut == nullptr)
        return std::nullopt;

    const auto* fresh = static_cast<const Bytef*> (newBytes.getData());
    juce::MemoryOutputStream spliced (oldStream.getSize());
    spliced.write (oldStream.getData(), zlibHeaderBytes);
    if (! deflatePrefix (fresh, cut->unpacked, spliced))
        return std::nullopt;
    spliced.write (static_cast<const char*> (oldStream.getData()) + cut->packed, oldStream.getSize() - checksumBytes - cut->packed);

    const auto checksum = (juce::uint32) adler32_z (adler32_z (0, nullptr, 0), fresh, newBytes.getSize());
    spliced.writeIntBigEndian ((int) checksum);
    return spliced.getMemoryBlock();
}
} // namespace deflateSplice
