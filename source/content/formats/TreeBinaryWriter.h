#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/** Writes a value tree's binary form: byte for byte what juce::ValueTree::writeToStream writes.

    The framework's writer copies every property's name, and each copy and its end is a count
    changed in the framework's shared text of that name. A kit names the same few properties tens
    of thousands of times, and a soundbank's kits are written on every core at once, so those
    counts bounce between the cores and cost more than the writing. This writer copies each name
    once per tree: a node's type is found among the types met before by comparing, and its
    properties among the names met before by looking each up, their order being the order in
    which the node keeps them. A name not met before is copied as the framework would. A text
    value of plain ASCII goes out as it is kept, where the framework walks it twice and copies it.
*/
class TreeBinaryWriter
{
public:
    /** Writes the tree, an invalid one as the framework writes it (an empty node). */
    void write (const juce::ValueTree& tree, juce::OutputStream& out);

    /** Writes a valid node's own part of the binary form: its type, its properties and the count of
        its children, which follow it. */
    void writeHeader (const juce::ValueTree& node, juce::OutputStream& out);

private:
    /** A property of the node being written: where the node keeps its value, and its name. */
    struct Found
    {
        const juce::var* value;
        size_t name;
    };

    std::vector<juce::Identifier> types, names;
    std::vector<Found> found;
    /** The names of the last node whose properties were all found, tried first on the next. */
    std::vector<size_t> lastNames;
    /** Whether the order of the values kept in a node was seen to be the order of its properties,
        and whether that failed to hold, after which every name is copied. */
    bool orderChecked = false, orderHolds = true;

    void writeNode (const juce::ValueTree& tree, juce::OutputStream& out);
    void writeType (const juce::ValueTree& tree, juce::OutputStream& out);
    void writeProperties (const juce::ValueTree& tree, juce::OutputStream& out);
    bool findProperties (const juce::ValueTree& tree, int count);
    void findAmong (const juce::ValueTree& tree, int count, const std::vector<size_t>* candidates);
    void learn (const juce::Identifier& name);
};
