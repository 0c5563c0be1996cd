#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Host state bytes for tests: written and read by the framework itself, so that a test can build
    a state by hand, or change a saved one, and hand it to a processor as a host would. */
namespace stateBytes
{
/** The tree in the framework's binary XML form. */
juce::MemoryBlock of (const juce::ValueTree& state);

/** XML text in the binary XML framing (magic number, length, text, zero byte), unchecked. */
juce::MemoryBlock framed (const juce::String& xmlText);

/** The tree that the framework reads from the bytes; invalid when it reads none. */
juce::ValueTree read (const juce::MemoryBlock& bytes);

/** The processor's saved state as a tree. */
juce::ValueTree saved (juce::AudioProcessor& processor);

/** Hands the bytes to the processor's state restore. */
void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& bytes);
} // namespace stateBytes
