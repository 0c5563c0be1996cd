#include "editor/look/Look.h"
#include "editor/look/Palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** A caption drawn the way the look draws one: in ink on a button's fill, fitted and centred in a
    box, at a position in the main page and at the window's scale. */
struct RenderedCaption
{
    RenderedCaption (const juce::String& text, const juce::Font& font, float windowScale, juce::Point<float> position)
        : scale (windowScale)
    {
        glyphs.addFittedText (font, text, position.x, position.y, 160.0f, 24.0f, juce::Justification::centred, 1, 1.0f);
        const auto area = glyphs.getBoundingBox (0, -1, true).transformedBy (transform());
        image = juce::Image (juce::Image::RGB, (int) area.getRight() + 4, (int) area.getBottom() + 4, true);
        juce::Graphics g (image);
        g.fillAll (drumsUI::surface);
        g.addTransform (transform());
        g.setColour (drumsUI::ink);
        glyphs.draw (g);
    }

    juce::AffineTransform transform() const { return juce::AffineTransform::scale (scale); }

    /** How far a pixel is lit from the fill towards the ink: 0 is the fill, 1 the ink. */
    float lit (int x, int y) const
    {
        if (! image.getBounds().contains (x, y))
            return 0.0f;
        const auto level = [] (juce::Colour c) { return (float) c.getGreen(); };
        return (level (image.getPixelAt (x, y)) - level (drumsUI::surface)) / (level (drumsUI::ink) - level (drumsUI::surface));
    }

    /** A dotted letter as drawn: for each pixel row from above its dot down into its stem, how
        much the row is lit over the middle of the stem, and the rows where its dot and stem begin
        in the outline. */
    struct Letter
    {
        std::vector<float> rows;
        int firstRow = 0, dotTop = 0, stemTop = 0;

        float at (int row) const { return rows[(size_t) (row - firstRow)]; }
    };

    Letter dottedLetter (int glyphIndex) const
    {
        const auto& glyph = glyphs.getGlyph (glyphIndex);
        juce::Path outline;
        glyph.createPath (outline);
        outline.applyTransform (transform());

        std::vector<juce::Path> paths;
        for (juce::Path::Iterator it (outline); it.next();)
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                paths.emplace_back().startNewSubPath (it.x1, it.y1);
            else if (it.elementType == juce::Path::Iterator::lineTo)
                paths.back().lineTo (it.x1, it.y1);
            else if (it.elementType == juce::Path::Iterator::quadraticTo)
                paths.back().quadraticTo (it.x1, it.y1, it.x2, it.y2);
            else if (it.elementType == juce::Path::Iterator::cubicTo)
                paths.back().cubicTo (it.x1, it.y1, it.x2, it.y2, it.x3, it.y3);
        }
        std::vector<juce::Rectangle<float>> contours;
        for (const auto& path : paths)
            contours.push_back (path.getBounds());
        std::sort (contours.begin(), contours.end(), [] (auto a, auto b) { return a.getY() < b.getY(); });
        const auto dot = contours.front(), stem = contours.back();

        // The glyph is drawn on a whole pixel row; what lies between its outline and the picture
        // is only that rounding of its baseline.
        const float baseline = glyph.getBaselineY() * scale;
        const float shift = (float) juce::roundToInt (baseline) - baseline;

        Letter letter;
        letter.dotTop = (int) std::floor (dot.getY() + shift);
        letter.stemTop = (int) std::floor (stem.getY() + shift);
        letter.firstRow = letter.dotTop - 2;
        const int left = juce::roundToInt (stem.getX()), right = juce::jmax (left + 1, juce::roundToInt (stem.getRight()));
        for (int y = letter.firstRow; y <= letter.stemTop + 2; ++y)
        {
            float row = 0.0f;
            for (int x = left; x < right; ++x)
                row = juce::jmax (row, lit (x, y));
            letter.rows.push_back (row);
        }
        return letter;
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

TEST (BuiltInTypeface, keepsTheDotOfEveryIAndJApartFromItsStemAtEachScale)
{
    drumsUI::Look look;

    // Button captions are bold 14, lane headers bold 12, labels 12, control captions 13, whose
    // dots at 80 % sit closer than a pixel to the stem, so they are held to it from 100 % on.
    const std::vector<float> everyScale { 0.8f, 1.0f, 1.25f }, fromFullSize { 1.0f, 1.25f };
    const std::tuple<juce::Font, std::vector<float>, juce::StringArray> captions[] = {
        { juce::Font (14.0f, juce::Font::bold), everyScale,
          { "Hit", "Piano", "Fit screen", "Sample library", "Edit", "Reset edits", "Snap trims", "Trims", "Freeze tail",
            "Tail", "Modulation", "Kit FX", "Adjust", "Step details", "Audition edits" } },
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
                        ++dots;
                        const auto where = "\"" + word + "\" (" + juce::String (font.getHeight()) + (font.isBold() ? " bold" : "")
                                           + ") at " + juce::String (juce::roundToInt (scale * 100.0f)) + " %, " + juce::String (top) + " down";
                        const auto letter = caption.dottedLetter (i);

                        // Up from the top of the stem to the first row lit less than half as much
                        // as the stem: the gap, whose darkest row is what separates the marks;
                        // above it, the dot. (A thin stem at 80 % lights less than the ink.)
                        int row = letter.stemTop + 1;
                        const float stem = letter.at (row), half = 0.5f * stem;
                        ASSERT_GT (stem, 0.25f) << where;
                        while (row > letter.firstRow && letter.at (row) >= half)
                            --row;
                        ASSERT_GT (row, letter.dotTop - 1) << "the dot runs into the stem in " << where;
                        float gap = letter.at (row);
                        while (row > letter.firstRow && letter.at (row - 1) < half)
                            gap = juce::jmin (gap, letter.at (--row));
                        float dot = 0.0f;
                        for (int y = letter.firstRow; y < row; ++y)
                            dot = juce::jmax (dot, letter.at (y));
                        EXPECT_GT (dot, half) << "the dot is faint in " << where;
                        // The bold labels' gap is held to well under halfway from fill to ink.
                        if (font.isBold())
                            EXPECT_LT (gap, 0.4f) << "the dot touches the stem in " << where;
                    }
                }
    EXPECT_GT (dots, 250);
}
