#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reads a host state: the framework's binary XML framing (magic number, text length, text, zero
    byte) around an XML document, turned straight into a value tree.

    Host data comes from outside, so the reader accepts only the XML that the state writer produces:
    elements with quoted attributes, the five predefined entities and numeric character references,
    comments, and the header. A document type declaration, an entity declaration, CDATA, text
    content, a malformed or mismatched tag, duplicate attributes and nesting deeper than a host
    state holds all make the whole document unreadable. Attributes that ask for a binary decode
    ("base64:" names) are left out. Parsing is iterative, so no input can exhaust the stack.
*/
class SafeStateXml
{
public:
    /** Root, "Bank", the kit inside it, and that kit's children. */
    static constexpr int maxDepth = 4;

    /** The state's tree, or an invalid tree when the bytes are not a readable state. */
    static juce::ValueTree fromBinary (const void* data, int sizeInBytes);

    /** The document's tree, or an invalid tree. */
    static juce::ValueTree fromText (const char* text, size_t length);
};
