/*
 * Checks the packed form of the editor's typefaces at two levels. The first test packs each
 * OpenType file anew and compares the result with the pack stored in the resources; the second
 * packs and unpacks in memory and compares the typeface with one the system engine makes from the
 * same bytes. Both read the font files from the source tree, so they need it at hand when they
 * run.
 */
#include "editor/look/TypefacePack.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock fontFile (const juce::String& name)
{
    juce::MemoryBlock bytes;
    // A file that can't be read leaves the block empty; the result isn't looked at here, so
    // callers have to check for an empty block.
    juce::File (ZURE_TEST_DATA_DIR).getChildFile ("../../source/resources/fonts").getChildFile (name).loadFileAsData (bytes);
    return bytes;
}

const char* const faces[] = { "B612-Regular", "B612-Bold" };
} // namespace

// The embedded faces are packed from the OpenType files beside them: one changed without the
// other would leave the editor drawing an outdated face.
TEST (TypefacePack, embeddedFacesAreTheirOpenTypeFilesPacked)
{
    for (const auto* face : faces)
    {
        const auto openType = fontFile (juce::String (face) + ".otf");
        const auto packed = fontFile (juce::String (face) + ".typeface");
        ASSERT_FALSE (openType.isEmpty()) << face;
        ASSERT_FALSE (packed.isEmpty()) << face;

        const auto fresh = drumsUI::packTypeface (openType.getData(), openType.getSize());
        // Both packs go through packedTypefaceBytes before the comparison, so the stored files
        // themselves are not compared byte for byte.
        EXPECT_TRUE (drumsUI::packedTypefaceBytes (fresh.getData(), fresh.getSize())
                     == drumsUI::packedTypefaceBytes (packed.getData(), packed.getSize()))
            << face << ": run tools/typeface-pack on it";
    }
}

// Read back, a packed face sets text exactly as the font engine sets it from the OpenType bytes:
// the same name and style, outlines, advances and kerning.
TEST (TypefacePack, aPackedFaceSetsTextAsTheOpenTypeFaceDoes)
{
    // The escapes are UTF-8 bytes above 127, which juce::String takes correctly only through
    // CharPointer_UTF8.
    const juce::String text = juce::CharPointer_UTF8 ("AVATAR Tokyo 0123456789 kick/snare \xe2\x80\x94 Hi-hat \xc3\xa9\xc3\xbc\xc3\x9f ?!% fi");
    for (const auto* face : faces)
    {
        const auto openType = fontFile (juce::String (face) + ".otf");
        const auto packed = drumsUI::packTypeface (openType.getData(), openType.getSize());
        const auto engine = juce::Typeface::createSystemTypefaceFor (openType.getData(), openType.getSize());
        const auto unpacked = drumsUI::unpackTypeface (packed.getData(), packed.getSize());
        ASSERT_NE (engine, nullptr);
        ASSERT_NE (unpacked, nullptr);

        EXPECT_EQ (unpacked->getName(), engine->getName()) << face;
        EXPECT_EQ (unpacked->getStyle(), engine->getStyle()) << face;
        EXPECT_EQ (unpacked->getAscent(), engine->getAscent()) << face;
        EXPECT_EQ (unpacked->getStringWidth (text), engine->getStringWidth (text)) << face;

        juce::Array<int> engineGlyphs, unpackedGlyphs;
        juce::Array<float> engineOffsets, unpackedOffsets;
        engine->getGlyphPositions (text, engineGlyphs, engineOffsets);
        unpacked->getGlyphPositions (text, unpackedGlyphs, unpackedOffsets);
        EXPECT_EQ (unpackedGlyphs, engineGlyphs) << face;
        EXPECT_EQ (unpackedOffsets, engineOffsets) << face;

        // Glyph numbers come from the engine's list and index both typefaces.
        for (const auto glyph : engineGlyphs)
        {
            juce::Path fromEngine, fromPack;
            engine->getOutlineForGlyph (glyph, fromEngine);
            unpacked->getOutlineForGlyph (glyph, fromPack);
            EXPECT_TRUE (fromPack == fromEngine) << face << ", glyph " << glyph;
        }
    }
}
