/*
 * Converts state trees to the bytes a host would store and back again, with XML as the step
 * between. Bytes built by of() or framed() can be handed to a processor with restore(), while
 * saved() asks a processor for its bytes and decodes them through read().
 */
#include "support/StateBytes.h"

namespace stateBytes
{
juce::MemoryBlock of (const juce::ValueTree& state)
{
    juce::MemoryBlock bytes;
    // An invalid tree yields no XML, and the block then stays empty.
    if (const auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
    return bytes;
}

juce::MemoryBlock framed (const juce::String& xmlText)
{
    juce::MemoryOutputStream out;
    // Both integers are written in little-endian order on every machine. The length counts UTF-8
    // bytes, not characters, and leaves out the closing zero.
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out << xmlText;
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::ValueTree read (const juce::MemoryBlock& bytes)
{
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize()))
        return juce::ValueTree::fromXml (*xml);
    return {};
}

juce::ValueTree saved (juce::AudioProcessor& processor)
{
    juce::MemoryBlock bytes;
    processor.getStateInformation (bytes);
    return read (bytes);
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& bytes)
{
    processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
}
} // namespace stateBytes
