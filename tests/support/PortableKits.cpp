/*
 * Turns kit trees into file bytes in memory through the compressed tree writer, and looks up
 * parameters and raw file contents for comparison.
 */
#include "support/PortableKits.h"

#include "content/formats/CompressedTree.h"

namespace portableKits
{
juce::MemoryBlock fileBytes (const juce::ValueTree& kit)
{
    juce::MemoryOutputStream out;
    compressedTree::write (kit, out);
    return out.getMemoryBlock();
}

juce::ValueTree param (const juce::ValueTree& kit, const juce::String& id)
{
    // Only direct children are searched, and the ID is compared as text whatever type the property
    // has.
    for (const auto& child : kit)
        if (child.hasType ("PARAM") && child.getProperty ("id").toString() == id)
            return child;
    return {};
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace portableKits
