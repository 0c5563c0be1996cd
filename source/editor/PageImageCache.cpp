#include "editor/PageImageCache.h"

#include "editor/look/Palette.h"

#include <cmath>

namespace
{
/** The inverse of a transform without rotation or shear, each factor inverted in single
    precision as the renderer multiplies them. */
juce::AffineTransform inverse (const juce::AffineTransform& t)
{
    return { 1.0f / t.mat00, 0.0f, -t.mat02 / t.mat00, 0.0f, 1.0f / t.mat11, -t.mat12 / t.mat11 };
}
} // namespace

PageImageCache::PageImageCache (juce::Component& p) : page (p)
{
}

juce::Rectangle<int> PageImageCache::wholePixels (const juce::Component& page)
{
    const auto area = page.getBounds().toFloat().transformedBy (page.getTransform());
    return juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (area.getX()), (int) std::ceil (area.getY()),
                                                     (int) std::floor (area.getRight()), (int) std::floor (area.getBottom()));
}

bool PageImageCache::invalidateAll()
{
    valid.clear();
    return true;
}

bool PageImageCache::invalidate (const juce::Rectangle<int>& area)
{
    valid.subtract (area);
    return true;
}

void PageImageCache::releaseResources()
{
    image = {};
    valid.clear();
}

bool PageImageCache::renderInvalidArea (juce::Graphics& g)
{
    const auto transform = page.getTransform();
    const float scale = std::sqrt (std::abs (transform.getDeterminant()));

    // The window's own context has no scale of its own, and a copy through the inverse of the
    // page's transform lands on whole pixels, exactly as the renderer composes the two.
    if (std::abs (g.getInternalContext().getPhysicalPixelScaleFactor() - scale) > scale * 1.0e-5f
        || page.getPosition() != juce::Point<int>() || transform.mat01 != 0.0f || transform.mat10 != 0.0f
        || ! inverse (transform).followedBy (transform).isOnlyTranslation())
        return false;

    const auto area = page.getBounds().toFloat().transformedBy (transform).getSmallestIntegerContainer();
    if (area.isEmpty() || area.getX() < 0 || area.getY() < 0)
        return false;

    if (image.isNull() || image.getWidth() != area.getRight() || image.getHeight() != area.getBottom()
        || renderedTransform != transform)
    {
        // The image's pixels are the window's, from its top left, so that the page's controls
        // land on the same fractions of a pixel as when painted into the window.
        // Opaque, as the page is: copied into the window, its pixels replace the window's. Under
        // a page edge that falls inside a pixel lies the window's background, as in the window.
        image = juce::Image (juce::Image::RGB, area.getRight(), area.getBottom(), false);
        juce::RectangleList<int> edges (area);
        edges.subtract (wholePixels (page));
        juce::Graphics edgePainter (image);
        edgePainter.setColour (drumsUI::background);
        edgePainter.fillRectList (edges);
        renderedTransform = transform;
        valid.clear();
    }

    const auto bounds = page.getLocalBounds();
    if (! valid.containsRectangle (bounds))
    {
        juce::RectangleList<int> stale (bounds);
        stale.subtract (valid);
        juce::RectangleList<int> pixels;
        for (const auto& r : stale)
            pixels.add (r.toFloat().transformedBy (transform).getSmallestIntegerContainer().getIntersection (area));

        // Clipped to whole window pixels before the transform: the page repaints every one of
        // them whole, over its own opaque background.
        juce::Graphics rendering (image);
        rendering.reduceClipRegion (pixels);
        rendering.addTransform (transform);
        page.paintEntireComponent (rendering, true);
        valid = bounds;
    }
    return true;
}

void PageImageCache::paint (juce::Graphics& g)
{
    if (! renderInvalidArea (g))
    {
        page.paintEntireComponent (g, false);
        return;
    }

    // Whole pixels: the nearest-pixel copy takes each from where the renderer would have put it.
    juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f);
    g.drawImageTransformed (image, inverse (renderedTransform), false);
}
