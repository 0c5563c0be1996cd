#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

/** The binary form of a tree (juce::ValueTree::writeToStream) made again after a few of its
    properties changed, from the bytes it was read from: what did not change is copied as it was,
    and only the nodes whose properties changed, and the nodes above them, are written anew.

    Writing a kit of twenty thousand parameters whole costs more than reading it, most of it in
    copying and releasing the names of every node, which all threads share; a soundbank import
    changes a handful of them in each kit.

    Watch the tree from the moment it was read until the changes are done. Whatever else happens
    to it (a child added, removed or moved, the tree replaced) or bytes that are not exactly what
    the framework writes for the tree leave bytesAfter with nothing, and the caller writes the tree
    whole.
*/
class WatchedTreeBytes : private juce::ValueTree::Listener
{
public:
    /** Starts watching; the tree must still be exactly what the bytes to be given to bytesAfter hold. */
    explicit WatchedTreeBytes (juce::ValueTree& watched);
    ~WatchedTreeBytes() override;

    /** The tree's binary form now, made from read, its binary form when the watch began. */
    std::optional<juce::MemoryBlock> bytesAfter (const juce::MemoryBlock& read) const;

private:
    juce::ValueTree& tree;
    std::vector<juce::ValueTree> changed;
    bool reshaped = false;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { reshaped = true; }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { reshaped = true; }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { reshaped = true; }
    void valueTreeParentChanged (juce::ValueTree&) override { reshaped = true; }
    void valueTreeRedirected (juce::ValueTree&) override { reshaped = true; }

    JUCE_DECLARE_NON_COPYABLE (WatchedTreeBytes)
};
