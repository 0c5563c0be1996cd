#include "content/formats/TreeBinaryWriter.h"

#include "content/formats/StrictUtf8.h"

#include <algorithm>
#include <cstring>

namespace
{
/** Names kept at hand in one tree; a tree of more distinct names writes the others with copies. */
constexpr size_t keptNames = 64;

/** The framework's marker of a text value. */
constexpr char textMarker = 5;

/** A value as var::writeToStream writes it. The framework writes a text by measuring it and then
    copying it into a block of its own, character by character both times, before writing the
    block; a kit's texts (its samples in base 64, its identifiers) are plain ASCII, whose bytes are
    the same however they are measured, so such a text goes out as the bytes it is kept as. */
void writeValue (const juce::var& value, juce::OutputStream& out)
{
    if (value.isString())
    {
        const auto text = value.toString();
        const auto* bytes = text.toRawUTF8();
        const auto size = std::strlen (bytes);
        if (plainAsciiPrefix (bytes, size) == size)
        {
            // Its size counts the marker and the terminating zero, which goes out with the text.
            out.writeCompressedInt ((int) size + 2);
            out.writeByte (textMarker);
            out.write (bytes, size + 1);
            return;
        }
    }
    value.writeToStream (out);
}
} // namespace

void TreeBinaryWriter::write (const juce::ValueTree& tree, juce::OutputStream& out)
{
    if (! tree.isValid())
    {
        out.writeString ({});
        out.writeCompressedInt (0);
        out.writeCompressedInt (0);
        return;
    }
    writeNode (tree, out);
}

void TreeBinaryWriter::writeHeader (const juce::ValueTree& node, juce::OutputStream& out)
{
    writeType (node, out);
    writeProperties (node, out);
    out.writeCompressedInt (node.getNumChildren());
}

void TreeBinaryWriter::writeNode (const juce::ValueTree& tree, juce::OutputStream& out)
{
    writeHeader (tree, out);
    for (const auto& child : tree)
        writeNode (child, out);
}

void TreeBinaryWriter::writeType (const juce::ValueTree& tree, juce::OutputStream& out)
{
    for (const auto& type : types)
    {
        if (tree.hasType (type))
        {
            out.writeString (type.toString());
            return;
        }
    }

    const auto type = tree.getType();
    if (types.size() < keptNames)
        types.push_back (type);
    out.writeString (type.toString());
}

void TreeBinaryWriter::writeProperties (const juce::ValueTree& tree, juce::OutputStream& out)
{
    const int count = tree.getNumProperties();
    out.writeCompressedInt (count);

    if (findProperties (tree, count))
    {
        for (const auto& property : found)
        {
            out.writeString (names[property.name].toString());
            writeValue (*property.value, out);
        }
        return;
    }

    for (int i = 0; i < count; ++i)
    {
        const auto name = tree.getPropertyName (i);
        learn (name);
        out.writeString (name.toString());
        writeValue (tree.getProperty (name), out);
    }
}

bool TreeBinaryWriter::findProperties (const juce::ValueTree& tree, int count)
{
    if (! orderHolds)
        return false;

    findAmong (tree, count, &lastNames);
    if ((int) found.size() != count)
        findAmong (tree, count, nullptr);
    if ((int) found.size() != count)
        return false;

    // A node keeps its values side by side in the order of its properties. That is seen to hold
    // once, by the names themselves, before anything relies on it.
    std::sort (found.begin(), found.end(), [] (const Found& a, const Found& b) { return a.value < b.value; });
    if (! orderChecked && count > 1)
    {
        orderChecked = true;
        for (int i = 0; i < count && orderHolds; ++i)
            orderHolds = tree.getPropertyName (i) == names[found[(size_t) i].name];
        if (! orderHolds)
            return false;
    }

    lastNames.clear();
    for (const auto& property : found)
        lastNames.push_back (property.name);
    return true;
}

void TreeBinaryWriter::findAmong (const juce::ValueTree& tree, int count, const std::vector<size_t>* candidates)
{
    found.clear();
    const auto size = candidates != nullptr ? candidates->size() : names.size();
    for (size_t i = 0; i < size && (int) found.size() < count; ++i)
    {
        const auto name = candidates != nullptr ? (*candidates)[i] : i;
        if (const auto* value = tree.getPropertyPointer (names[name]))
            found.push_back ({ value, name });
    }
}

void TreeBinaryWriter::learn (const juce::Identifier& name)
{
    if (names.size() < keptNames && std::find (names.begin(), names.end(), name) == names.end())
        names.push_back (name);
}
