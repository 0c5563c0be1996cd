#include "content/formats/DeflateSplice.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** How far back deflate data may refer. */
constexpr size_t window = 32768;
constexpr size_t zlibHeaderBytes = 2, checksumBytes = 4;

using deflateSplice::Boundary;

/** Where two byte strings of one length differ: from the first differing byte to one past the
    last; both 0 when they are the same. */
struct Differences
{
    size_t begin = 0, end = 0;
};

/** Inflates the old stream, comparing it with the new bytes: the block boundaries and where they
    differ. False when the old stream is not one clean zlib stream as long as the new bytes. */
bool compare (const juce::MemoryBlock& oldStream, ReadOnlyBytes newBytes, std::vector<Boundary>& boundaries,
              Differences& differences)
{
    z_stream stream {};
    if (inflateInit (&stream) != Z_OK)
        return false;

    const auto* fresh = static_cast<const Bytef*> (newBytes.getData());
    std::vector<Bytef> out (65536);
    stream.next_in = const_cast<Bytef*> (static_cast<const Bytef*> (oldStream.getData()));
    stream.avail_in = (uInt) oldStream.getSize();
    differences = {};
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
        {
            size_t first = 0;
            while (out[first] == fresh[before + first])
                ++first;
            if (differences.end == 0)
                differences.begin = before + first;
            for (size_t i = made; i > 0; --i)
                if (out[i - 1] != fresh[before + i - 1])
                {
                    differences.end = before + i;
                    break;
                }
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

/** Raw deflate data at level 6 of the size bytes at data, which may refer back into the window
    before them (the bytes from windowStart on), ended by a sync flush so that more data may follow. */
bool deflatePart (const Bytef* windowStart, const Bytef* data, size_t size, juce::MemoryOutputStream& out)
{
    z_stream stream {};
    if (deflateInit2 (&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    if (data > windowStart && deflateSetDictionary (&stream, windowStart, (uInt) (data - windowStart)) != Z_OK)
    {
        deflateEnd (&stream);
        return false;
    }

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

/** Where the data of a part deflated by deflatePart ends, in bits, before the empty block of its
    flush; 0 when it does not inflate to exactly its bytes, ending at a block's end. */
size_t dataBitsOfPart (const juce::MemoryOutputStream& head, const Bytef* windowStart, const Bytef* expected, size_t size)
{
    z_stream stream {};
    if (inflateInit2 (&stream, -15) != Z_OK)
        return 0;
    if (expected > windowStart && inflateSetDictionary (&stream, windowStart, (uInt) (expected - windowStart)) != Z_OK)
    {
        inflateEnd (&stream);
        return 0;
    }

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

/** Where the two blocks of equal size differ. */
Differences differences (ReadOnlyBytes a, ReadOnlyBytes b)
{
    constexpr size_t step = 4096;
    const auto* x = static_cast<const char*> (a.getData());
    const auto* y = static_cast<const char*> (b.getData());
    const auto size = a.getSize();
    Differences found;
    for (auto end = size; end > 0 && found.end == 0;)
    {
        const auto begin = end > step ? end - step : 0;
        if (std::memcmp (x + begin, y + begin, end - begin) != 0)
            for (auto i = end; i > begin && found.end == 0; --i)
                if (x[i - 1] != y[i - 1])
                    found.end = i;
        end = begin;
    }
    if (found.end == 0)
        return found;

    for (size_t begin = 0;; begin += step)
    {
        const auto length = std::min (step, size - begin);
        if (std::memcmp (x + begin, y + begin, length) != 0)
        {
            found.begin = begin;
            while (x[found.begin] == y[found.begin])
                ++found.begin;
            return found;
        }
    }
}

/** An empty block of fixed codes (not the last, then the end-of-block code): ten bits, which move
    where the next block begins by two bits within its byte. */
constexpr juce::uint32 emptyFixedBlock = 2;
constexpr int emptyFixedBlockBits = 10;

/** The old stream with the stretch around the differences deflated anew: its data up to a
    boundary before the first difference, the new bytes from there to a boundary a window past
    the last difference, and its data from there on, with the new bytes' checksum; nothing when no
    boundaries fit.

    The old data after a boundary may begin anywhere in its byte, and its blocks must keep their
    places within their bytes (a stored block is aligned to a byte). Empty blocks of fixed codes
    move where the next block begins by two bits each: after the old data before the stretch they
    bring the new part to the start of a byte (so a boundary that lies an odd number of bits into
    the data is passed over for an earlier one), and after the new part they bring it to the old
    data's place. The new part ends either where its data ends or after the empty block its flush
    adds, which ends a byte; a boundary after the stretch that neither end can reach so is passed
    over for the next one. */
std::optional<juce::MemoryBlock> spliceAt (const juce::MemoryBlock& oldStream, const std::vector<Boundary>& boundaries,
                                           Differences changed, ReadOnlyBytes newBytes)
{
    // Each boundary after the stretch meets one of the part's two ends about half the time.
    constexpr int attempts = 16;
    const auto* fresh = static_cast<const Bytef*> (newBytes.getData());
    const auto* old = static_cast<const juce::uint8*> (oldStream.getData());
    const auto dataBitsOf = [] (const Boundary& boundary) { return boundary.bits - 8 * zlibHeaderBytes; };

    Boundary start { 8 * zlibHeaderBytes, 0 };
    for (const auto& boundary : boundaries)
        if (boundary.unpacked <= changed.begin && boundary.bits >= start.bits && dataBitsOf (boundary) % 2 == 0)
            start = boundary;
    const auto* windowStart = fresh + start.unpacked - std::min (start.unpacked, window);

    int tried = 0;
    for (const auto& cut : boundaries)
    {
        if (cut.unpacked < changed.end + window)
            continue;
        if (++tried > attempts)
            break;

        juce::MemoryOutputStream part;
        const auto partSize = cut.unpacked - start.unpacked;
        if (! deflatePart (windowStart, fresh + start.unpacked, partSize, part))
            return std::nullopt;
        const auto dataBits = dataBitsOfPart (part, windowStart, fresh + start.unpacked, partSize);
        if (dataBits == 0)
            return std::nullopt;

        const auto oldBits = dataBitsOf (cut);
        const auto aligned = 8 * part.getDataSize();
        const auto partBits = (oldBits - aligned) % 2 == 0 ? aligned : (oldBits - dataBits) % 2 == 0 ? dataBits : 0;
        if (partBits == 0)
            continue;

        juce::MemoryOutputStream spliced (oldStream.getSize() + 16);
        spliced.write (old, zlibHeaderBytes);
        BitWriter writer (spliced);
        writer.data (old + zlibHeaderBytes, dataBitsOf (start));
        while (writer.bitsIntoByte() != 0)
            writer.bits (emptyFixedBlock, emptyFixedBlockBits);
        writer.data (static_cast<const juce::uint8*> (part.getData()), partBits);
        while ((size_t) writer.bitsIntoByte() != oldBits % 8)
            writer.bits (emptyFixedBlock, emptyFixedBlockBits);
        writer.dataFrom (old + zlibHeaderBytes, oldBits, oldStream.getSize() - zlibHeaderBytes - checksumBytes);

        const auto checksum = (juce::uint32) adler32_z (adler32_z (0, nullptr, 0), fresh, newBytes.getSize());
        spliced.writeIntBigEndian ((int) checksum);
        return spliced.getMemoryBlock();
    }
    return std::nullopt;
}

/** Where the first stretch of changes ends: one past its last differing byte before a run of
    equal bytes long enough to hold a stretch deflated anew on each side of it (some block
    boundaries, a window past each stretch); 0 when no such run parts the changes. */
size_t endOfFirstStretch (ReadOnlyBytes a, ReadOnlyBytes b, Differences changed)
{
    constexpr size_t step = 4096, parting = 8 * window;
    const auto* x = static_cast<const char*> (a.getData());
    const auto* y = static_cast<const char*> (b.getData());
    auto last = changed.begin;
    for (auto at = changed.begin + 1; at < changed.end;)
    {
        const auto length = std::min (step, changed.end - at);
        if (std::memcmp (x + at, y + at, length) != 0)
            for (auto i = at; i < at + length; ++i)
                if (x[i] != y[i])
                    last = i;
        at += length;
        if (at - (last + 1) >= parting && at < changed.end)
            return last + 1;
    }
    return 0;
}

/** Where the stretch after firstEnd begins: its first differing byte. */
size_t nextDifference (ReadOnlyBytes a, ReadOnlyBytes b, size_t firstEnd)
{
    const auto* x = static_cast<const char*> (a.getData());
    const auto* y = static_cast<const char*> (b.getData());
    while (x[firstEnd] == y[firstEnd])
        ++firstEnd;
    return firstEnd;
}

/** Whether the zlib stream inflates to exactly these bytes. */
bool inflatesTo (const juce::MemoryBlock& stream, ReadOnlyBytes bytes)
{
    juce::HeapBlock<Bytef> out (bytes.getSize() + 1);
    auto size = (uLongf) bytes.getSize() + 1;
    return uncompress (out.get(), &size, static_cast<const Bytef*> (stream.getData()), (uLong) stream.getSize()) == Z_OK
        && size == bytes.getSize() && std::memcmp (out.get(), bytes.getData(), bytes.getSize()) == 0;
}

/** Two stretches of changes far apart (a kit whose first and last switches were turned off), each
    deflated anew on its own rather than everything between them: the later one first, then the
    earlier one in what that gave, whose data before the later stretch is still the old stream's,
    bit for bit, boundaries and all. Each stretch's part refers back only into equal bytes, since a
    window of them lies before the later stretch's start and after the earlier one's cut. Checked
    whole, as it is new; nothing when the changes are not so parted or no boundaries fit. */
std::optional<juce::MemoryBlock> spliceApart (const juce::MemoryBlock& oldStream, ReadOnlyBytes oldBytes,
                                              const std::vector<Boundary>& boundaries, Differences changed,
                                              ReadOnlyBytes newBytes)
{
    const auto firstEnd = endOfFirstStretch (oldBytes, newBytes, changed);
    if (firstEnd == 0)
        return std::nullopt;
    const Differences first { changed.begin, firstEnd }, second { nextDifference (oldBytes, newBytes, firstEnd), changed.end };

    // The later stretch starts where spliceAt would start it among the boundaries a window past
    // the earlier stretch.
    std::vector<Boundary> later;
    std::optional<Boundary> start;
    for (const auto& boundary : boundaries)
    {
        if (boundary.unpacked < first.end + window)
            continue;
        later.push_back (boundary);
        if (boundary.unpacked <= second.begin && (boundary.bits - 8 * zlibHeaderBytes) % 2 == 0
            && (! start.has_value() || boundary.bits >= start->bits))
            start = boundary;
    }
    if (! start.has_value())
        return std::nullopt;

    const auto withSecond = spliceAt (oldStream, later, second, newBytes);
    if (! withSecond.has_value())
        return std::nullopt;

    std::vector<Boundary> earlier;
    for (const auto& boundary : boundaries)
        if (boundary.unpacked <= start->unpacked)
            earlier.push_back (boundary);
    auto spliced = spliceAt (*withSecond, earlier, first, newBytes);
    if (! spliced.has_value() || ! inflatesTo (*spliced, newBytes))
        return std::nullopt;
    return spliced;
}

bool fitsZlib (const juce::MemoryBlock& oldStream, ReadOnlyBytes newBytes)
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

std::optional<juce::MemoryBlock> splice (const juce::MemoryBlock& oldStream, ReadOnlyBytes newBytes)
{
    if (! fitsZlib (oldStream, newBytes))
        return std::nullopt;

    std::vector<Boundary> boundaries;
    Differences changed;
    if (! compare (oldStream, newBytes, boundaries, changed))
        return std::nullopt;
    if (changed.end == 0)
        return oldStream;

    return spliceAt (oldStream, boundaries, changed, newBytes);
}

std::optional<juce::MemoryBlock> spliceKept (const Source& old, ReadOnlyBytes newBytes)
{
    if (! fitsZlib (old.zlib, newBytes) || old.inflated.getSize() != newBytes.getSize())
        return std::nullopt;

    // The kept stream inflated cleanly to the kept bytes, so where those equal the new bytes from
    // a window before the cut on, its data after the cut holds the new bytes too.
    const auto changed = differences (old.inflated, newBytes);
    if (changed.end == 0)
        return old.zlib;

    if (auto apart = spliceApart (old.zlib, old.inflated, old.boundaries, changed, newBytes))
        return apart;
    return spliceAt (old.zlib, old.boundaries, changed, newBytes);
}
} // namespace deflateSplice
