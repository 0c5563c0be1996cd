#pragma once

#include "content/formats/CheckedValueTree.h"
#include "content/formats/DeflateSplice.h"
#include "content/files/ProgressStreams.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

/** A value tree in the framework's binary form inside one zlib stream (RFC 1950: header, deflate
    data at level 6, Adler-32 trailer): the bytes of a User preset file and of a portable preset.
*/
namespace compressedTree
{
/** Writes the tree's binary form as one complete zlib stream and flushes the destination; false
    when compressing failed. The destination's own status tells whether it all arrived.

    reusable: bytes that the tree was just read from, offered for writing it again. When given,
    these bytes are put out in place of compressing a tree that they encode, or a splice of them
    (deflateSplice) when the tree differs from what they hold only near its start; only what reads
    back as the tree is written, and any other tree is compressed as usual. A soundbank's preset
    that its import leaves as it was, or changes only in its first parameters, goes into the User
    library without most of the deflate that would otherwise be the bulk of the import's work. */
bool write (const juce::ValueTree& tree, juce::OutputStream& destination, const juce::MemoryBlock* reusable = nullptr);

/** write for a tree whose binary form the caller holds already (binary), so that it is made
    only once for measuring, reusing and compressing alike. */
bool writeBinary (ReadOnlyBytes binary, juce::OutputStream& destination, const juce::MemoryBlock* reusable = nullptr);

/** The tree's binary form, written by TreeBinaryWriter: the framework's bytes, at less cost, and
    without contending with other threads that write kits at the same time. */
juce::MemoryBlock binaryOf (const juce::ValueTree& tree);

/** write, reporting how much of the tree went in; false also when a report said stop. Without a
    report it is write with the reusable bytes; with one, the tree is always compressed. */
bool write (const juce::ValueTree& tree, juce::OutputStream& destination, const progressStreams::Report& report,
            const juce::MemoryBlock* reusable = nullptr);

/** True when the bytes are one complete zlib stream whose inflated bytes are exactly the tree's
    binary form: a file of them reads back as that tree, whatever level compressed them. */
bool encodes (const juce::MemoryBlock& zlibBytes, const juce::ValueTree& tree);

/** The length of the tree's binary form, counted without storing it. */
juce::uint64 binarySize (const juce::ValueTree& tree);

enum class Inflated
{
    complete,   // one whole zlib stream, its checksum right, nothing after it
    tooLarge,   // more than the limit came out; reading stopped there
    damaged     // not zlib, a bad checksum, cut short, bytes after the stream's end, or inflated
                // bytes that are not one checked tree
};

struct Reading
{
    /** Valid only when the outcome is complete. */
    juce::ValueTree tree;
    Inflated outcome = Inflated::damaged;
    /** How many bytes were inflated before reading stopped. */
    juce::uint64 inflatedBytes = 0;
};

/** Inflates the source only as fast as CheckedValueTree takes the bytes, so that bytes which cannot
    be such a tree stop the inflating at the field they break (a stream of zeros within its first
    buffer), and no more than the limit is ever inflated. The tree must use up the whole stream,
    which must end cleanly: a stream cut short is damaged, never half a tree. */
Reading read (juce::InputStream& source, juce::uint64 limit, const CheckedValueTree::Limits& limits);

/** What a reader of many streams at once asks of each read beyond read's own checks. */
struct ReadOptions
{
    /** When given, receives what a splice of the stream needs (deflateSplice::Source) if the
        stream reads completely and its bytes and inflated bytes come to no more than keepLimit
        together; it is left empty otherwise. */
    deflateSplice::Source* kept = nullptr;
    juce::uint64 keepLimit = 0;

    /** When given, asked with the number of bytes inflated so far before each step of inflating;
        false stops the read there, which then counts as damaged. */
    std::function<bool (juce::uint64 inflated)> proceed;
};

Reading read (juce::InputStream& source, juce::uint64 limit, const CheckedValueTree::Limits& limits, const ReadOptions& options);

/** Only the root's type and properties (CheckedValueTree::rootFromStream): the stream is inflated
    just far enough for them, and what follows is neither read nor checked. */
juce::ValueTree readRoot (juce::InputStream& source, const CheckedValueTree::Limits& limits);
} // namespace compressedTree
