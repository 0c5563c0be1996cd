/*
 * Makes loading the INIT kit undoable by holding the previous kit as a tree, whose byte count is
 * the action's size.
 */
#include "editor/InitPatch.h"

#include "Plugin.h"
#include "processor/ParameterWriter.h"

#include <limits>

namespace drumsUI
{
namespace
{
juce::ValueTree keepKit (Radir& drums)
{
    // Without the flush, performance changes still queued would be missing from the kept kit.
    drums.flushPerformance();
    return drums.kitTree();
}
} // namespace

InitPatch::InitPatch (Radir& radir) : drums (radir), previousKit (keepKit (radir)) {}

bool InitPatch::perform()
{
    drums.loadInit();
    return true;
}

bool InitPatch::undo()
{
    drums.applyKit (previousKit);
    // Written after the kit is applied, so run and record end at 0 whatever the kept kit holds.
    const ParameterWriter writer (drums.parameters);
    writer.bare ("run", 0.0f);
    writer.bare ("record", 0.0f);
    return true;
}

int InitPatch::getSizeInUnits()
{
    // Capped before the cast, as a size above the int range would not survive it.
    return (int) juce::jmin (treeBytes (previousKit), (size_t) std::numeric_limits<int>::max());
}

size_t treeBytes (const juce::ValueTree& tree)
{
    size_t bytes = 0;
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);
        bytes += name.toString().getNumBytesAsUTF8();
        // Binary data counts at its real size; as text it would be a longer encoding.
        if (auto* block = value.getBinaryData())
            bytes += block->getSize();
        else
            bytes += value.toString().getNumBytesAsUTF8();
    }
    for (const auto& child : tree)
        bytes += treeBytes (child);
    return bytes;
}
} // namespace drumsUI
