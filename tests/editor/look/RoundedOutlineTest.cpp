/*
 * Draws the same outline twice, once with the framework's own call and once with the storing
 * version, and counts the pixels that differ. No tolerance is given: a single differing pixel
 * fails the case.
 */
#include "editor/look/RoundedOutline.h"

#include <gtest/gtest.h>

namespace
{
juce::Image outlined (float scale, juce::Point<float> offset, juce::Rectangle<float> area, float corner, float thickness, bool stored)
{
    // Cleared to transparent and large enough for every case: the widest outline ends near 59.25 x
    // 1.7 + 3.25 = 104, plus under 2 for its thickness.
    juce::Image image (juce::Image::ARGB, 120, 90, true);
    juce::Graphics g (image);
    // Scaling comes first, so the offset is in image pixels: at scale 1.25 with offset 3.25, x = 2
    // lands on 5.75.
    g.addTransform (juce::AffineTransform::scale (scale).translated (offset));
    g.setColour (juce::Colours::white);
    if (stored)
        drumsUI::drawRoundedOutline (g, area, corner, thickness);
    else
        g.drawRoundedRectangle (area, corner, thickness);
    return image;
}
} // namespace

// Stored outlines draw the framework's own pixels, the first time and when drawn again, whatever
// the scale, the fraction of a pixel the drawing starts at and the size.
TEST (RoundedOutline, drawsWhatTheFrameworkDrawsEachTime)
{
    // The last two areas differ by one unit of height, so a stored outline reused for the wrong
    // size would show.
    const juce::Rectangle<float> areas[] = { { 0.75f, 0.75f, 58.5f, 28.5f }, { 2.0f, 3.0f, 37.0f, 32.0f }, { 2.0f, 3.0f, 37.0f, 33.0f } };
    for (const float scale : { 0.8f, 1.0f, 1.25f, 1.7f })
        for (const auto offset : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (3.25f, 7.6f) })
            for (const auto& area : areas)
                for (const float thickness : { 1.0f, 2.0f })
                {
                    const auto expected = outlined (scale, offset, area, 5.0f, thickness, false);
                    for (int time = 0; time < 2; ++time)
                    {
                        const auto drawn = outlined (scale, offset, area, 5.0f, thickness, true);
                        int differing = 0;
                        for (int y = 0; y < drawn.getHeight(); ++y)
                            for (int x = 0; x < drawn.getWidth(); ++x)
                                differing += drawn.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
                        EXPECT_EQ (differing, 0) << "scale " << scale << ", thickness " << thickness << ", time " << time;
                    }
                }
}
