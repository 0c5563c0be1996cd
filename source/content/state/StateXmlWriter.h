#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Writes a value tree as a host state: the framework's binary XML framing around the very text
    its own writer makes for the tree (single line, default header, the same escapes), so a state
    reads back anywhere the framework's would.

    The framework escapes attribute values one byte at a time through the stream, which for a kit
    with embedded samples means tens of millions of calls; here each run of characters that needs
    no escape is copied in one go, and no XML element tree is built on the way.
*/
namespace stateXmlWriter
{
/** Replaces the block's contents with the tree's state bytes; nothing for an invalid tree. */
void write (const juce::ValueTree& tree, juce::MemoryBlock& destination);
} // namespace stateXmlWriter
