#pragma once

#include "content/ProgressStreams.h"

#include <juce_data_structures/juce_data_structures.h>

/** A value tree in the framework's binary form inside one zlib stream (RFC 1950: header, deflate
    data at level 6, Adler-32 trailer): the bytes of a User preset file and of a portable preset.
*/
namespace compressedTree
{
/** Writes the tree's binary form as one complete zlib stream and flushes the destination; false
    when compressing failed. The destination's own status tells whether it all arrived. */
bool write (const juce::ValueTree& tree, juce::OutputStream& destination);

/** write, reporting how much of the tree went in; false also when a report said stop. */
bool write (const juce::ValueTree& tree, juce::OutputStream& destination, const progressStreams::Report& report);

/** The length of the tree's binary form, counted without storing it. */
juce::uint64 binarySize (const juce::ValueTree& tree);

enum class Inflated
{
    complete,   // one whole zlib stream, its checksum right, nothing after it
    tooLarge,   // more than the limit came out; reading stopped there
    damaged     // not zlib, a bad checksum, cut short, or bytes after the stream's end
};

/** Inflates everything the source holds, 64 KiB at a time, appending to out. The source must be
    exactly one zlib stream that ends cleanly: a stream cut short is damaged, never half a tree. */
Inflated inflate (juce::InputStream& source, juce::MemoryBlock& out, juce::uint64 limit);

/** inflate, then CheckedValueTree::fromBytes: the tree, or an invalid tree for any refusal. */
juce::ValueTree read (juce::InputStream& source, juce::uint64 limit);
} // namespace compressedTree
