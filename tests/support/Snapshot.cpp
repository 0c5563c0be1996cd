/*
 * Renders components to images and compares their pixels with a tolerance. Positions and areas are
 * given in component coordinates, so pixel() and countPixels() need the same scale that snapshot()
 * was given.
 */
#include "support/Snapshot.h"

#include <cstdlib>

juce::Image snapshot (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // A FileOutputStream appends to an existing file, so the old one has to go first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (! stream.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream (image, stream);
}

juce::Colour pixel (const juce::Image& image, juce::Point<int> at, float scale)
{
    // At scale 1.5 the point (10, 4) reads image pixel (15, 6).
    return image.getPixelAt (juce::roundToInt ((float) at.x * scale), juce::roundToInt ((float) at.y * scale));
}

bool similarColour (juce::Colour a, juce::Colour b, int tolerance)
{
    // The tolerance is inclusive: with 8, channel values 100 and 108 match, 100 and 109 do not.
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance, float scale)
{
    // Scaled edges round outwards, so partly covered pixels count too: x from 1 to 2 at scale 1.5
    // becomes 1.5 to 3 and takes in columns 1 and 2. Parts outside the image are cut off.
    const auto scaled = (area.toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
    int count = 0;
    for (int y = scaled.getY(); y < scaled.getBottom(); ++y)
        for (int x = scaled.getX(); x < scaled.getRight(); ++x)
            if (similarColour (image.getPixelAt (x, y), colour, tolerance))
                ++count;
    return count;
}
