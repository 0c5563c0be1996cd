#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** A zlib stream for new bytes made mostly of an old stream of bytes just as long that differ from
    them only near the start, as a kit does whose few switches an import turns off.

    Deflate data can be cut where a block ends on a byte boundary (as a sync flush leaves it, and as
    ParallelDeflate ends each of its blocks): what follows such a point only reaches back into the
    32 KiB before it. When those 32 KiB and everything after are the same in the new bytes, the
    old stream's data from that point on still holds them, and only what comes before needs to be
    deflated again (level 6, ended by a sync flush); the checksum is made anew.
*/
namespace deflateSplice
{
/** The new zlib stream, or nothing when the old one is not one clean zlib stream of bytes as long
    as the new ones, or no boundary lies late enough after their last difference. When nothing
    differs, the old stream itself. */
std::optional<juce::MemoryBlock> splice (const juce::MemoryBlock& oldStream, const juce::MemoryBlock& newBytes);
} // namespace deflateSplice
