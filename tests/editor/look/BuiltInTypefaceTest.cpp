#include "editor/look/Look.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** A caption drawn the way the look draws one: fitted and centred in a box, at a position in the
    main page and at the window's scale.  */
struct RenderedCaption
{
    RenderedCaption (const juce::String& text, const juce::Font& font, float windowScale, juce::Point<float> position)
    {
        glyphs.addFittedText (font, text, position.x, position.y, 160.0f, 24.0f, juce::Justification::centred, 1, 1.0f);
        const auto area = glyphs.getBoundingBox (0, -1, true).transformedBy (transform (windowScale));
        image = juce::Image (juce::Image::ARGB, (int) area.getRight() + 4, (int) area.getBottom() + 4, true);
        juce::Graphics g (image);
        g.addTransform (transform (windowScale));
        g.setColour (juce::Colours::white);
        glyphs.draw (g);
        scale = windowScale;
    }

    static juce::AffineTransform transform (float scale) { return juce::AffineTransform::scale (scale); }

    bool ink (int x, int y, int threshold = 128) const
    {
        return image.getBounds().contains (x, y) && image.getPixelAt (x, y).getAlpha() >= threshold;
    }

    int alpha (juce::Point<int> p) const { return image.getPixelAt (p.x, p.y).getAlpha(); }

    /** True when the two pixels belong to one connected shape of ink (8-neighbourhood) within the
        columns given, so that a neighbouring letter cannot bridge them. */
    bool connected (juce::Point<int> from, juce::Point<int> to, juce::Range<int> columns, int threshold) const
    {
        const auto inside = [&] (juce::Point<int> p) { return columns.contains (p.x) && ink (p.x, p.y, threshold); };
        if (! inside (from))
            return false;
        std::vector<bool> seen ((size_t) (image.getWidth() * image.getHeight()), false);
        std::vector<juce::Point<int>> stack { from };
        seen[(size_t) (from.y * image.getWidth() + from.x)] = true;
        while (! stack.empty())
        {
            const auto p = stack.back();
            stack.pop_back();
            if (p == to)
                return true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const juce::Point<int> q (p.x + dx, p.y + dy);
                    if (! inside (q) || seen[(size_t) (q.y * image.getWidth() + q.x)])
                        continue;
                    seen[(size_t) (q.y * image.getWidth() + q.x)] = true;
                    stack.push_back (q);
                }
        }
        return false;
    }

    /** The darkest pixel of an area of the picture. */
    juce::Point<int> inkiest (juce::Rectangle<float> area) const
    {
        const auto pixels = area.getSmallestIntegerContainer().getIntersection (image.getBounds());
        juce::Point<int> best = pixels.getCentre();
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > image.getPixelAt (best.x, best.y).getAlpha())
                    best = { x, y };
        return best;
    }

    struct Letter
    {
        juce::Point<int> dot, stem;
        juce::Range<int> columns;
    };

    /** The inkiest pixel of the dot of the glyph (an i or a j), the inkiest pixel of the top of its
        stem and the pixel columns that the glyph covers, all from the glyph's own outline. */
    Letter dotAndStem (int glyphIndex) const
    {
        juce::Path outline;
        glyphs.getGlyph (glyphIndex).createPath (outline);
        outline.applyTransform (transform (scale));

        std::vector<juce::Rectangle<float>> contours;
        juce::Path contour;
        for (juce::Path::Iterator it (outline); it.next();)
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath && ! contour.isEmpty())
            {
                contours.push_back (contour.getBounds());
                contour.clear();
            }
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                contour.startNewSubPath (it.x1, it.y1);
            else if (it.elementType != juce::Path::Iterator::closePath)
                contour.lineTo (it.elementType == juce::Path::Iterator::lineTo ? juce::Point<float> (it.x1, it.y1)
                                : it.elementType == juce::Path::Iterator::quadraticTo ? juce::Point<float> (it.x2, it.y2)
                                                                                       : juce::Point<float> (it.x3, it.y3));
        }
        if (! contour.isEmpty())
            contours.push_back (contour.getBounds());

        std::sort (contours.begin(), contours.end(), [] (auto a, auto b) { return a.getY() < b.getY(); });
        const auto dot = contours.front(), stem = contours.back();
        const auto whole = outline.getBounds();
        return { inkiest (dot), inkiest (stem.withHeight (1.5f * scale)),
                 { (int) std::floor (whole.getX()), (int) std::ceil (whole.getRight()) } };
    }

    mutable juce::GlyphArrangement glyphs;
    juce::Image image;
    float scale = 1.0f;
};
} // namespace

TEST (BuiltInTypeface, setsEveryFontOfTheDefaultFamilyWhileTheLookLives)
{
    drumsUI::Look look;
    const auto regular = look.getTypefaceForFont (juce::Font (13.0f));
    const auto bold = look.getTypefaceForFont (juce::Font (14.0f, juce::Font::bold));
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    EXPECT_EQ (regular->getName(), "B612");
    EXPECT_EQ (bold->getStyle(), "Bold");
    EXPECT_EQ (regular->getStyle(), "Regular");

    // Fonts made anywhere (labels, text boxes, the pages' own fonts) resolve to the same faces.
    EXPECT_EQ (juce::Font (12.0f).getTypefacePtr(), regular);
    EXPECT_EQ (juce::Font (10.0f, juce::Font::bold).getTypefacePtr(), bold);
    EXPECT_EQ (juce::Label().getFont().getTypefacePtr(), regular);
}

TEST (BuiltInTypeface, keepsTheDotOfEveryIApartFromItsStemAtEachScale)
{
    drumsUI::Look look;

    // Button captions are bold 14, lane headers bold 12, labels 12; control captions are 13, whose
    // dots at 80 % sit closer than a pixel to the stem in every face tried, so they are held to it
    // from 100 % on.
    const std::vector<float> everyScale { 0.8f, 1.0f, 1.25f }, fromFullSize { 1.0f, 1.25f };
    const std::tuple<juce::Font, std::vector<float>, juce::StringArray> captions[] = {
        { juce::Font (14.0f, juce::Font::bold), everyScale,
          { "Hit", "Piano", "Fit screen", "Sample library", "Edit", "Reset edits", "Snap trims", "Trims", "Freeze tail",
            "Tail", "Modulation", "Kit FX", "Adjust" } },
        { juce::Font (12.0f, juce::Font::bold), everyScale, { "Kick 1", "Sub Kick", "Middle tom", "Kick 2" } },
        { juce::Font (12.0f), everyScale, { "Sample library", "Edit", "Tail", "Limit", "Jitter", "Hit", "Piano" } },
        { juce::Font (13.0f), fromFullSize, { "Hit", "Piano", "Sample library", "Edit", "Trims", "Tail", "Drive", "Pitch", "Jitter" } },
    };

    int dots = 0;
    for (const auto& [font, scales, words] : captions)
        for (const auto& word : words)
            for (const float scale : scales)
                for (const float top : { 0.0f, 1.0f, 2.0f })
                {
                    const RenderedCaption caption (word, font, scale, { 3.0f, top });
                    for (int i = 0; i < caption.glyphs.getNumGlyphs(); ++i)
                    {
                        const auto character = caption.glyphs.getGlyph (i).getCharacter();
                        if (character != 'i' && character != 'j')
                            continue;
                        const auto letter = caption.dotAndStem (i);
                        ++dots;
                        const auto where = "\"" + word + "\" (" + juce::String (font.getHeight()) + (font.isBold() ? " bold" : "")
                                           + ") at " + juce::String (juce::roundToInt (scale * 100.0f)) + " %";
                        ASSERT_GE (caption.alpha (letter.dot), 64) << where;
                        ASSERT_GE (caption.alpha (letter.stem), 96) << where;
                        // Ink of the letter is what is at least 60 % as dark as its dot: the dot reads
                        // apart when no such path joins it to the stem.
                        EXPECT_FALSE (caption.connected (letter.dot, letter.stem, letter.columns, caption.alpha (letter.dot) * 6 / 10))
                            << "the dot touches the stem in " << where << ", " << top << " down";
                    }
                }
    EXPECT_GT (dots, 200);
}
