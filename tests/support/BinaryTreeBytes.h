#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <initializer_list>

/** The framework's binary value-tree form for tests: written by the framework itself, or put
    together field by field, so that a test can make any field wrong. */
namespace binaryTreeBytes
{
/** The tree as juce::ValueTree::writeToStream writes it. */
juce::MemoryBlock of (const juce::ValueTree& tree);

/** Bytes in the order they are appended. A node is its type, its property count, the properties
    (each a name and a value), its child count and then its children. */
class Bytes
{
public:
    /** A zero-terminated name (a type or a property name). */
    Bytes& name (const juce::String& text);
    /** A count in the framework's compressed form. */
    Bytes& count (int value);
    /** An int property value. */
    Bytes& intValue (int value);
    /** A text property value. */
    Bytes& textValue (const juce::String& value);
    Bytes& raw (std::initializer_list<int> bytes);

    /** A node without properties: its type and both counts. */
    Bytes& node (const juce::String& type, int children);

    juce::MemoryBlock block() const;

private:
    juce::MemoryOutputStream out;
};

/** Nodes of the type nested depth deep, each with one child but the last. */
juce::MemoryBlock nested (int depth, const juce::String& type);

/** A node of the type with one property "p" whose value is the given raw bytes. */
juce::MemoryBlock withValue (const juce::String& type, std::initializer_list<int> value);

/** The bytes zlib-compressed, as a User preset file holds them. */
juce::MemoryBlock compressed (const juce::MemoryBlock& bytes);

/** One whole zlib stream of the head followed by that many mebibytes of zeros, about a thousandth
    of their size (the most deflate packs them), made in a moment: each mebibyte of zeros deflates
    on its own to the same bytes, so the stream repeats them instead of compressing a gigabyte. */
juce::MemoryBlock compressedWithZeros (const juce::MemoryBlock& head, int zeroMebibytes);
} // namespace binaryTreeBytes
