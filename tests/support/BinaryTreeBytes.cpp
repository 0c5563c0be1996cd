#include "support/BinaryTreeBytes.h"

namespace binaryTreeBytes
{
juce::MemoryBlock of (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

Bytes& Bytes::name (const juce::String& text)
{
    out.writeString (text);
    return *this;
}

Bytes& Bytes::count (int value)
{
    out.writeCompressedInt (value);
    return *this;
}

Bytes& Bytes::intValue (int value)
{
    juce::var (value).writeToStream (out);
    return *this;
}

Bytes& Bytes::raw (std::initializer_list<int> bytes)
{
    for (const int b : bytes)
        out.writeByte ((char) b);
    return *this;
}

Bytes& Bytes::node (const juce::String& type, int children)
{
    return name (type).count (0).count (children);
}

juce::MemoryBlock Bytes::block() const
{
    return out.getMemoryBlock();
}

juce::MemoryBlock nested (int depth, const juce::String& type)
{
    Bytes bytes;
    for (int level = 1; level <= depth; ++level)
        bytes.node (type, level < depth ? 1 : 0);
    return bytes.block();
}

juce::MemoryBlock withValue (const juce::String& type, std::initializer_list<int> value)
{
    return Bytes().name (type).count (1).name ("p").raw (value).count (0).block();
}

juce::MemoryBlock compressed (const juce::MemoryBlock& bytes)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream zlib (out, 6, 0);
        zlib.write (bytes.getData(), bytes.getSize());
    }
    return out.getMemoryBlock();
}
} // namespace binaryTreeBytes
