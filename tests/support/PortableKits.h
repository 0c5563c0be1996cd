#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Kit trees as preset files hold them, for the tests of exports and imports. */
namespace portableKits
{
/** The kit as a User slot file and a portable preset file hold it: zlib around the binary tree. */
juce::MemoryBlock fileBytes (const juce::ValueTree& kit);

/** The kit's first "PARAM" child with the ID, or an invalid tree. */
juce::ValueTree param (const juce::ValueTree& kit, const juce::String& id);

/** The bytes of a file, empty when it cannot be read. */
juce::MemoryBlock bytesOf (const juce::File& file);
} // namespace portableKits
