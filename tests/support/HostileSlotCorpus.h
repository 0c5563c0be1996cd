#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/** Preset file contents that must never load: cut, flipped and wrapped copies of a good file, and
    well-formed zlib streams around binary trees that break every rule of the checked reader. */
namespace hostileSlotCorpus
{
struct Entry
{
    juce::String what;
    juce::MemoryBlock bytes;
};

/** The corpus built around the file bytes of a good preset. */
std::vector<Entry> around (const juce::MemoryBlock& goodFile);
} // namespace hostileSlotCorpus
