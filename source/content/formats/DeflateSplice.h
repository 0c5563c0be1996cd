#pragma once

#include "content/formats/ReadOnlyBytes.h"

#include <juce_core/juce_core.h>
#include <zlib.h>

#include <optional>
#include <vector>

/** A zlib stream for new bytes made mostly of an old stream of bytes just as long that differ from
    them only near the start, as a kit does whose few switches an import turns off.

    Deflate data can be cut where a block ends: what follows such a point only reaches back into
    the 32 KiB before it. When those 32 KiB and everything after are the same in the new bytes, the
    old stream's data from that point on still holds them; the old data before a block in which
    nothing differs yet holds the new bytes too. Only the stretch between needs to be deflated
    again (level 6); the checksum is made anew. A level-6 block holds some tens of KiB, so a few
    changes close together cost little more than the window to deflate again.
*/
namespace deflateSplice
{
/** A place where a block of deflate data begins: how many bits of the zlib stream come before it
    (the first bit of a byte lowest), and how many inflated bytes. */
struct Boundary
{
    size_t bits = 0, unpacked = 0;
};

/** What a reader kept of one clean zlib stream as it inflated it, which spares a splice the
    inflating: the stream, its inflated bytes and its byte-aligned block boundaries, in order. */
struct Source
{
    juce::MemoryBlock zlib, inflated;
    std::vector<Boundary> boundaries;
};

/** Whether inflate's state after a call (z_stream::data_type) is at the end of a block that is
    not the last. */
bool atBoundary (int dataType) noexcept;

/** Where the next block begins after an inflate call that stopped at a boundary, in bits of the
    stream given to inflate. */
size_t bitsBefore (const z_stream& stream) noexcept;

/** The new zlib stream, or nothing when the old one is not one clean zlib stream of bytes as long
    as the new ones, or no boundary lies late enough after their last difference. When nothing
    differs, the old stream itself. */
std::optional<juce::MemoryBlock> splice (const juce::MemoryBlock& oldStream, ReadOnlyBytes newBytes);

/** The same from what a reader kept of the old stream, without inflating it again: the new bytes
    are compared with the kept ones, and only the part deflated anew is inflated, to check it. */
std::optional<juce::MemoryBlock> spliceKept (const Source& old, ReadOnlyBytes newBytes);
} // namespace deflateSplice
