/*
 * Unwraps a hosted state in layers, from the outer XML through the base64 text of its component
 * element to the plug-in's own binary XML, and packs it again in reverse. The constructor keeps
 * the outer document and the bytes after the inner XML, so that restoreInto can rebuild everything
 * around an edited tree. Of the two free functions, one adds elements and restores, the other only
 * reads and prints.
 */
#include "PluginXmlState.h"

#include "HostErrors.h"

#include <juce_cryptography/juce_cryptography.h>

#include <map>

namespace
{
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr int longValue = 64;

// Hashing keeps long values comparable between two printouts. A value of 65 characters becomes its
// hash followed by "/65"; the hash covers the UTF-8 bytes, the length counts characters.
juce::String shown (const juce::String& value)
{
    if (value.length() <= longValue)
        return value;
    return "sha256:" + juce::SHA256 (value.toUTF8()).toHexString() + "/" + juce::String (value.length());
}

juce::String attributesOf (const juce::XmlElement& element)
{
    juce::StringArray parts;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        parts.add (element.getAttributeName (i) + "=" + shown (element.getAttributeValue (i)));
    return parts.joinIntoString (" ");
}
} // namespace

PluginXmlState::PluginXmlState (juce::AudioProcessor& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);

    hosted = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    // Points into hosted, which owns the element, so hosted must live as long as this pointer is
    // used.
    component = hosted != nullptr ? hosted->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock bytes;

    if (component == nullptr || ! bytes.fromBase64Encoding (component->getAllSubText()))
        throw HostError ("the hosted state holds no VST3 component state");

    const auto* raw = static_cast<const char*> (bytes.getData());
    if (bytes.getSize() < 9 || juce::ByteOrder::littleEndianInt (raw) != binaryXmlMagic)
        throw HostError ("the plug-in's state is not binary XML");

    // The layout is a 4-byte marker, a 4-byte text length, the text and a closing zero byte, so a
    // length of 100 gives 109 bytes. The minimum of 9 above is the same sum for an empty text.
    const auto xmlBytes = 8 + (size_t) juce::ByteOrder::littleEndianInt (raw + 4) + 1;
    if (xmlBytes > bytes.getSize())
        throw HostError ("the plug-in's binary XML is shorter than its length field");

    plugin = juce::AudioProcessor::getXmlFromBinary (raw, (int) xmlBytes);
    if (plugin == nullptr)
        throw HostError ("the plug-in's binary XML does not parse");

    trailer.append (raw + xmlBytes, bytes.getSize() - xmlBytes);
}

void PluginXmlState::restoreInto (juce::AudioProcessor& instance) const
{
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (*plugin, bytes);
    bytes.append (trailer.getData(), trailer.getSize());

    // The method is const, yet this changes the tree that hosted owns. Removing the old text first
    // lets repeated calls replace the payload instead of adding to it.
    component->deleteAllTextElements();
    component->addTextElement (bytes.toBase64Encoding());

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*hosted, state);
    instance.setStateInformation (state.getData(), (int) state.getSize());
}

void appendToPluginState (juce::AudioProcessor& instance, const juce::File& xmlFile, std::ostream& out)
{
    const auto additions = juce::parseXML (xmlFile);
    if (additions == nullptr)
        throw HostError ("could not read XML from " + xmlFile.getFullPathName().toStdString());

    PluginXmlState state (instance);
    int count = 0;
    for (auto* child : additions->getChildIterator())
    {
        // additions keeps its children and addChildElement takes ownership of what it gets, hence
        // the copy. An element whose tag is already present is added beside the old one, not
        // merged.
        state.xml().addChildElement (new juce::XmlElement (*child));
        ++count;
    }
    state.restoreInto (instance);

    out << "state appended: " << count << " elements from " << xmlFile.getFullPathName() << '\n';
}

void printPluginState (juce::AudioProcessor& instance, std::ostream& out)
{
    PluginXmlState state (instance);
    const auto& root = state.xml();
    out << "state root: " << root.getTagName() << ' ' << attributesOf (root) << '\n';

    std::map<juce::String, int> counts;
    for (const auto* child : root.getChildIterator())
    {
        // Counted before the PARAM test, so the totals at the end include the children that get no
        // line of their own.
        ++counts[child->getTagName()];
        if (child->hasTagName ("PARAM"))
            continue;

        out << "state child: " << child->getTagName() << ' ' << attributesOf (*child);
        if (const auto* inner = child->getFirstChildElement())
            out << " > " << inner->getTagName() << ' ' << attributesOf (*inner);
        out << '\n';
    }

    for (const auto& [tag, count] : counts)
        out << "state children: " << tag << ' ' << count << '\n';
}
