#include "editor/look/TypefacePack.h"

namespace drumsUI
{
namespace
{
/** The characters a face may hold: the basic multilingual plane. */
constexpr juce::juce_wchar lastCharacter = 0xfffd;

/** A noncharacter, which no face maps: the engine draws the face's missing-glyph outline for it,
    as for every character the face lacks. The pack keeps that outline under it. */
constexpr juce::juce_wchar missingCharacter = 0xffff;

struct Glyph
{
    juce::Path outline;
    float advance = 0.0f;

    bool operator== (const Glyph& other) const { return advance == other.advance && outline == other.outline; }
};

Glyph glyphOf (juce::Typeface& face, juce::juce_wchar c)
{
    Glyph glyph;
    face.getOutlineForGlyph ((int) c, glyph.outline);
    glyph.advance = face.getStringWidth (juce::String::charToString (c));
    return glyph;
}

/** A packed face: the characters it holds, read at once, and the missing-glyph outline for any
    other character, added when first asked for, as the engine adds it. */
class PackedTypeface : public juce::CustomTypeface
{
public:
    explicit PackedTypeface (juce::InputStream& stream)
        : juce::CustomTypeface (stream), missing (glyphOf (*this, missingCharacter))
    {
    }

    bool loadGlyphIfPossible (juce::juce_wchar c) override
    {
        addGlyph (c, missing.outline, missing.advance);
        return true;
    }

private:
    const Glyph missing;
};
} // namespace

juce::MemoryBlock packTypeface (const void* openType, size_t size)
{
    juce::CustomTypeface packed;
    Glyph missing;
    juce::Array<juce::juce_wchar> held;

    // One engine face per block of characters: the engine keeps every glyph it loaded in a list
    // that it searches whole for each character, which a face asked for every character at once
    // would make slow.
    for (juce::juce_wchar block = 0; block <= lastCharacter; block += 256)
    {
        const auto face = juce::Typeface::createSystemTypefaceFor (openType, size);
        if (face == nullptr)
            return {};
        if (block == 0)
        {
            missing = glyphOf (*face, missingCharacter);
            packed.setCharacteristics (face->getName(), face->getStyle(), face->getAscent(), L' ');
        }
        for (auto c = juce::jmax (block, (juce::juce_wchar) 1); c < block + 256 && c <= lastCharacter; ++c)
            if (const auto glyph = glyphOf (*face, c); ! (glyph == missing))
            {
                packed.addGlyph (c, glyph.outline, glyph.advance);
                held.add (c);
            }
    }
    packed.addGlyph (missingCharacter, missing.outline, missing.advance);

    // Kerning: what a pair's advance differs from its two characters' own.
    const auto face = juce::Typeface::createSystemTypefaceFor (openType, size);
    for (const auto first : held)
    {
        const auto firstAdvance = face->getStringWidth (juce::String::charToString (first));
        for (const auto second : held)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face->getGlyphPositions (juce::String::charToString (first) + juce::String::charToString (second), glyphs, offsets);
            packed.addKerningPair (first, second, offsets[1] - firstAdvance);
        }
    }

    juce::MemoryOutputStream stream;
    packed.writeToStream (stream);
    return stream.getMemoryBlock();
}

juce::Typeface::Ptr unpackTypeface (const void* packed, size_t size)
{
    juce::MemoryInputStream stream (packed, size, false);
    return new PackedTypeface (stream);
}

juce::MemoryBlock packedTypefaceBytes (const void* packed, size_t size)
{
    juce::MemoryInputStream stream (packed, size, false);
    juce::GZIPDecompressorInputStream plain (stream);
    juce::MemoryOutputStream bytes;
    bytes.writeFromInputStream (plain, -1);
    return bytes.getMemoryBlock();
}
} // namespace drumsUI
