#include "editor/look/TypefacePack.h"

#include "editor/look/DotClearance.h"

#include <map>
#include <vector>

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

/** A character as the typeface stream writes it: UTF-16, a surrogate pair above the plane. */
juce::juce_wchar readCharacter (juce::InputStream& in)
{
    auto c = (juce::uint32) (juce::uint16) in.readShort();
    if (c >= 0xd800 && c <= 0xdfff)
        c = 0x10000 + (((c - 0xd800) << 10) | ((juce::uint32) (juce::uint16) in.readShort() - 0xdc00));
    return (juce::juce_wchar) c;
}

/** A packed face read back lazily: the stream's header and where each character's outline lies
    are read at once, an outline only when its character is first set, as the engine loads them.
    Any character the face lacks gets the missing-glyph outline, as from the engine. The dot of an
    i or a j is drawn clear of its stem at whatever size the letter is drawn. */
class PackedTypeface : public juce::CustomTypeface
{
public:
    explicit PackedTypeface (juce::MemoryBlock plainBytes) : bytes (std::move (plainBytes))
    {
        juce::MemoryInputStream in (bytes, false);
        const auto packedName = in.readString();
        const bool bold = in.readBool();
        const bool italic = in.readBool();
        const float packedAscent = in.readFloat();
        const auto packedDefault = readCharacter (in);
        setCharacteristics (packedName, packedAscent, bold, italic, packedDefault);

        const int count = in.readInt();
        for (int i = 0; i < count && ! in.isExhausted(); ++i)
        {
            const auto c = readCharacter (in);
            const float advance = in.readFloat();
            const auto begin = (size_t) in.getPosition();
            const auto end = endOfOutline (begin);
            records[c] = { advance, begin, end };
            in.setPosition ((juce::int64) end);
        }

        const int pairs = in.isExhausted() ? 0 : in.readInt();
        for (int i = 0; i < pairs && ! in.isExhausted(); ++i)
        {
            const auto first = readCharacter (in);
            const auto second = readCharacter (in);
            kerning.push_back ({ first, second, in.readFloat() });
        }
    }

    bool loadGlyphIfPossible (juce::juce_wchar c) override
    {
        auto found = records.find (c);
        if (found == records.end())
            found = records.find (missingCharacter);
        if (found == records.end())
            return false;

        const auto& record = found->second;
        juce::Path outline;
        outline.loadPathFromData (static_cast<const char*> (bytes.getData()) + record.begin, record.end - record.begin);
        addGlyph (c, outline, record.advance);
        for (const auto& pair : kerning)
            if (pair.first == c)
                addKerningPair (c, pair.second, pair.amount);
        return true;
    }

    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& toPixels, float fontHeight) override
    {
        juce::Path outline;
        if (! hasDotOverStem ((juce::juce_wchar) glyphNumber) || ! getOutlineForGlyph (glyphNumber, outline) || outline.isEmpty())
            return CustomTypeface::getEdgeTableForGlyph (glyphNumber, toPixels, fontHeight);

        const auto drawn = withDotClearOfStem (outline, toPixels);
        return new juce::EdgeTable (drawn.getBoundsTransformed (toPixels).getSmallestIntegerContainer().expanded (1, 0), drawn,
                                    toPixels);
    }

private:
    struct Record
    {
        float advance = 0.0f;
        size_t begin = 0, end = 0;
    };

    struct Pair
    {
        juce::juce_wchar first, second;
        float amount;
    };

    /** Past the outline that starts at the offset: its winding byte, then elements up to the end
        marker, each a letter and its coordinates. */
    size_t endOfOutline (size_t at) const
    {
        const auto* data = static_cast<const char*> (bytes.getData());
        const auto size = bytes.getSize();
        for (++at; at < size;)
        {
            switch (data[at++])
            {
                case 'm': case 'l': at += 8; break;
                case 'q': at += 16; break;
                case 'b': at += 24; break;
                case 'c': break;
                default: return juce::jmin (at, size);
            }
        }
        return size;
    }

    const juce::MemoryBlock bytes;
    std::map<juce::juce_wchar, Record> records;
    std::vector<Pair> kerning;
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
    return new PackedTypeface (packedTypefaceBytes (packed, size));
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
