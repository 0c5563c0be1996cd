#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main page's pixels as the window last painted them, kept in the window's own pixel grid so
    that a repaint copies the parts that did not change instead of drawing their controls again.

    The page is scaled by its transform; its controls sit at fractions of a window pixel, so only
    pixels rendered with the same transform onto the window's grid give the same picture. The
    cache renders the page with its transform into an image in the window's coordinates, and
    copies from it only while the page paints into the window at whole-pixel offsets with the
    window unscaled and the page's scale and its inverse composing to exactly one; otherwise it
    paints the page directly. Whatever asks for a repaint of the page or of any control on it
    marks that area for rendering again, as it does for the screen. Message thread only. */
class PageImageCache : public juce::CachedComponentImage
{
public:
    explicit PageImageCache (juce::Component& page);

    /** The parent's pixels that a transformed page covers whole. */
    static juce::Rectangle<int> wholePixels (const juce::Component& page);

    void paint (juce::Graphics&) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    /** Renders what is no longer valid into the image; false when the page cannot be cached. */
    bool renderInvalidArea (juce::Graphics& windowContext);

    juce::Component& page;
    juce::Image image;
    juce::AffineTransform renderedTransform;

    /** The page's areas (in its own coordinates) whose pixels the image holds. */
    juce::RectangleList<int> valid;
};
