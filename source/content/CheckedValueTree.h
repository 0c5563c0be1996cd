#pragma once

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
    };

    /** The one tree the bytes hold, or an invalid tree when they are refused. */
    static juce::ValueTree fromBytes (const void* data, size_t size, const Limits& limits);
    static juce::ValueTree fromBytes (const void* data, size_t size);
};
