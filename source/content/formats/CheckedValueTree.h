#pragma once

#include "content/state/KitLimits.h"
#include "processor/ParameterVocabulary.h"

#include <juce_data_structures/juce_data_structures.h>

/** Reads the framework's binary value-tree form (what juce::ValueTree::writeToStream writes) from
    bytes that come from outside: User preset files, portable presets, soundbank entries.

    The framework's own reader recurses once per level and trusts every count it finds, so a few
    hundred bytes can exhaust the stack or ask for gigabytes. This reader walks the bytes with an
    explicit stack and checks every field before it acts on it: the nesting depth, the number of
    children and properties of each node, the value type markers and their sizes, every length
    against the bytes that remain, and that the tree uses up the bytes exactly. Anything else is
    refused as a whole; there is no partial tree.

    It pulls the bytes from a stream only as the fields call for them, so bytes that cannot be a
    tree are refused at the first field they break, however many follow: a stream that inflates to
    a gigabyte of zeros costs one buffer's worth.
*/
class CheckedValueTree
{
public:
    struct Limits
    {
        /** A kit is two levels deep; room for a kit kept inside a wrapper. */
        int maxDepth = 4;

        /** A kit's parameters, a wavetable and a sample per voice, and a small margin. */
        int maxChildren = numParameters + 2 * numVoices + 64;

        int maxProperties = 16;

        /** Type and property names; a kit's longest is a dozen characters. */
        int maxNameBytes = 256;

        /** One property value, its type byte included: a kit's largest is a sample's text. */
        juce::uint64 maxValueBytes = kitLimits::largestValueBytes;

        /** The type the root must have; empty for any. */
        juce::String rootType;
    };

    /** The limits of a kit tree, whose root is "ZURE_DRUMS". */
    static Limits kit();

    /** The one tree the bytes hold, or an invalid tree when they are refused. */
    static juce::ValueTree fromBytes (const void* data, size_t size, const Limits& limits);
    static juce::ValueTree fromBytes (const void* data, size_t size);

    /** The one tree the rest of the stream holds, read as it is needed; invalid when refused,
        and then the stream has been read no further than the field that broke a rule (and one
        buffer beyond). */
    static juce::ValueTree fromStream (juce::InputStream& source, const Limits& limits);

    /** Only the root's type and properties, with its children left unread: what an index of many
        trees needs. Invalid when those fields are refused. */
    static juce::ValueTree rootFromStream (juce::InputStream& source, const Limits& limits);

    /** True when fromBytes accepts the bytes, found by the same read without making the tree: what
        a writer of a tree's binary form needs to know of the file it makes, at a fraction of reading
        it back (no node is made, nor any name or text copied, so that threads checking kits side by
        side do not contend for the counts of the names every kit shares). */
    static bool acceptsBytes (const void* data, size_t size, const Limits& limits);
};
