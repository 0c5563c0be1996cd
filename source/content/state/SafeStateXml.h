#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string_view>
#include <vector>

/** Reads a host state: the framework's binary XML framing (magic number, text length, text, zero
    byte) around an XML document, turned straight into a value tree.

    Host data comes from outside, so the reader takes only what a state writer may produce:
    elements with quoted attributes, the five predefined entities and numeric character references,
    comments, text and CDATA content, and the header. A document type declaration, an entity
    declaration, a malformed or mismatched tag, duplicate attributes and nesting deeper than
    maxDepth make the whole document unreadable.

    A later version may write more than this one knows, so what cannot matter here is left out
    rather than refused: elements nested deeper than a host state holds, with everything inside
    them, text and CDATA content, and attributes that ask for a binary decode ("base64:" names).
    Parsing is iterative, so no input can exhaust the stack.
*/
class SafeStateXml
{
public:
    /** The first four bytes of the framing, little-endian. */
    static constexpr juce::uint32 binaryMagic = 0x21324356;

    /** Root, "Bank", the kit inside it, and that kit's children; deeper elements are left out. */
    static constexpr int keptDepth = 4;

    /** Nesting deeper than this is no state at all. */
    static constexpr int maxDepth = 64;

    /** A plain "PARAM" child of the root, `<PARAM id="..." value="..."/>` with ASCII text and no
        references, read without becoming a tree: its ID where it lies in the text, and its value
        as the framework reads the text. A state holds some twenty thousand of them, and a tree
        child for each costs more than everything else a restore does. */
    struct RootParameter
    {
        std::string_view id;
        double value;
    };
    using RootParameters = std::vector<RootParameter>;

    /** The state's tree, or an invalid tree when the bytes are not a readable state. With
        rootParameters, the root's plain parameter children go there, in their order, instead of
        into the tree; their IDs point into data, which must outlive them. */
    static juce::ValueTree fromBinary (const void* data, int sizeInBytes, RootParameters* rootParameters = nullptr);

    /** The document's tree, or an invalid tree. */
    static juce::ValueTree fromText (const char* text, size_t length, RootParameters* rootParameters = nullptr);
};
