#include "support/EditorFixture.h"

#include "editor/PageImageCache.h"
#include "editor/mainpage/MainPage.h"

#include <functional>

namespace
{
/** How many pixels of two pictures of the same size differ. */
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + 1;
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return differing;
}

juce::Image pictureOf (Editor& window)
{
    return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
}

/** A part of the window painted as a screen paints a region that needs it: into an image of the
    region's size, the window's origin moved to the region's top left. */
juce::Image regionOf (Editor& window, juce::Rectangle<int> region)
{
    juce::Image image (juce::Image::ARGB, region.getWidth(), region.getHeight(), true);
    juce::Graphics g (image);
    g.setOrigin (-region.getPosition());
    g.reduceClipRegion (region);
    window.paintEntireComponent (g, true);
    return image;
}

/** A child of the page that counts its paints. */
struct PaintProbe : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::orange);
    }

    int paints = 0;
};
} // namespace

class EditorPageCache : public EditorFixture
{
};

// After each change the window shows, with the page's kept pixels brought up to date where it
// changed, what painting the page anew shows: at the window's preset sizes and at sizes whose
// scale cannot be kept on whole pixels.
TEST_F (EditorPageCache, keptPixelsShowWhatPaintingThePageAnewShows)
{
    const std::function<void (EditorContent&)> changes[] = {
        [] (EditorContent& page) { page.toggleStep (2, 4); },
        [] (EditorContent& page) { page.select (5, 3, true); },
        [] (EditorContent& page) { page.setPage (MainPage::kitFx); },
        [] (EditorContent& page) { page.setStatus ("Another line"); },
    };
    const juce::Point<int> sizes[] = { { 832, 708 }, { 1040, 876 }, { 1248, 1044 }, { 1300, 1086 }, { 1111, 917 }, { 977, 700 } };
    for (const auto size : sizes)
    {
        auto& window = open();
        window.setSize (size.x, size.y);
        auto& page = window.content;
        for (size_t i = 0; i < std::size (changes); ++i)
        {
            page.setCachedComponentImage (new ::PageImageCache (page));
            (void) pictureOf (window);
            changes[i] (page);
            page.timerCallback();
            const auto kept = pictureOf (window);

            const juce::Rectangle<int> region (137, 211, 301, 173);
            const auto keptRegion = regionOf (window, region);

            // A region comes from the same kept pixels, so it matches the whole window's picture
            // exactly (drawn anew at another origin, antialiased edges may round apart).
            page.setCachedComponentImage (nullptr);
            const auto drawn = pictureOf (window);
            EXPECT_EQ (differingPixels (drawn, kept), 0) << size.x << " x " << size.y << ", change " << i;
            EXPECT_EQ (differingPixels (drawn.getClippedImage (region), keptRegion), 0) << size.x << " x " << size.y << ", change " << i;
        }
    }
}

// A repaint of the whole window draws none of the page's controls again unless they asked for it.
TEST_F (EditorPageCache, anUnchangedControlIsNotPaintedAgain)
{
    auto& window = open();
    window.setSize (1040, 876);
    PaintProbe probe;
    window.content.addAndMakeVisible (probe);
    probe.setBounds (400, 300, 37, 23);

    (void) pictureOf (window);
    (void) pictureOf (window);
    EXPECT_EQ (probe.paints, 1);

    probe.repaint();
    const auto picture = pictureOf (window);
    EXPECT_EQ (probe.paints, 2);
    EXPECT_EQ (picture.getPixelAt (juce::roundToInt (410 * window.getScale()), 36 + juce::roundToInt (310 * window.getScale())),
               juce::Colours::orange);
    window.content.removeChildComponent (&probe);
}
