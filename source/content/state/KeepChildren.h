#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/** Keeps the children for which `keep` holds, in their order, and removes the others, in one pass.

    Removing a child from the middle of a tree moves every child after it, so removing many children
    one at a time takes time that grows with the square of their number: a state with a million
    unknown children in front of its parameters would hold the state lock for seconds. Here every
    child leaves from the end of the list and the kept ones are appended again. */
template <typename Keep>
void keepChildren (juce::ValueTree& tree, Keep&& keep)
{
    std::vector<juce::ValueTree> kept;
    kept.reserve ((size_t) tree.getNumChildren());
    for (const auto& child : tree)
        if (keep (child))
            kept.push_back (child);

    if ((int) kept.size() == tree.getNumChildren())
        return;

    tree.removeAllChildren (nullptr);
    for (auto& child : kept)
        tree.appendChild (child, nullptr);
}
