#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace drumsUI
{
/** Counts the changes of a value tree and everything in it: properties set or removed, children
    added, removed or moved, and the tree object replaced as a whole. A refresh that remembers the
    count skips what cannot have changed at the cost of one comparison. Message thread only, like
    the tree. */
class TreeChangeCount : private juce::ValueTree::Listener
{
public:
    /** Listens to this very tree object, so that it also hears the tree being replaced. */
    explicit TreeChangeCount (juce::ValueTree& tree);
    ~TreeChangeCount() override;

    juce::uint32 count() const noexcept { return changes; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { ++changes; }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { ++changes; }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { ++changes; }
    void valueTreeRedirected (juce::ValueTree&) override { ++changes; }

    juce::ValueTree& tree;
    juce::uint32 changes = 1;

    JUCE_DECLARE_NON_COPYABLE (TreeChangeCount)
};
} // namespace drumsUI
