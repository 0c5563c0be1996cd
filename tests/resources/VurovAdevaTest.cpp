/*
 * Checks the two embedded SVG drawings: first that they are found by exact name and by nothing
 * else, then that they look right. For the looks, render() draws a resource into a clear image,
 * and the tests sample single pixels against expected colours with a tolerance. The sample points
 * belong to the image sizes given in the tests.
 */
#include "VurovAdeva.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::Image render (const char* resourceName, int width, int height)
{
    int size = 0;
    const auto* data = VurovAdeva::getNamedResource (resourceName, size);
    auto drawable = juce::Drawable::createFromImageData (data, (size_t) size);
    juce::Image image (juce::Image::ARGB, width, height, true);
    // A resource that cannot be drawn leaves the image transparent, so the colour checks fail
    // instead of the test crashing.
    if (drawable != nullptr)
    {
        juce::Graphics g (image);
        drawable->draw (g, 1.0f);
    }
    return image;
}
} // namespace

TEST (VurovAdeva, looksUpItsTwoResourcesByNameOnly)
{
    // Asserted rather than expected, so that a shorter list ends the test before the entries are
    // read.
    ASSERT_EQ (VurovAdeva::namedResourceListSize, 2);
    EXPECT_STREQ (VurovAdeva::namedResourceList[0], "ZureWordmark_svg");
    EXPECT_STREQ (VurovAdeva::namedResourceList[1], "RadiZevedIcon_svg");
    EXPECT_STREQ (VurovAdeva::originalFilenames[0], "ZureWordmark.svg");
    EXPECT_STREQ (VurovAdeva::originalFilenames[1], "RadiZevedIcon.svg");
    EXPECT_STREQ (VurovAdeva::getNamedResourceOriginalFilename ("RadiZevedIcon_svg"), "RadiZevedIcon.svg");
    EXPECT_EQ (VurovAdeva::getNamedResourceOriginalFilename ("RadiZevedIcon"), nullptr);

    // Near misses: a null name, an empty one, one without its suffix and one in the wrong case.
    // The cast gives the list a single element type.
    for (const char* name : { static_cast<const char*> (nullptr), "", "ZureWordmark", "zurewordmark_svg" })
    {
        // Starting at 99 shows that a failed lookup writes the 0 itself.
        int size = 99;
        EXPECT_EQ (VurovAdeva::getNamedResource (name, size), nullptr) << (name == nullptr ? "null" : name);
        EXPECT_EQ (size, 0);
    }

    int size = 0;
    const auto* wordmark = VurovAdeva::getNamedResource ("ZureWordmark_svg", size);
    ASSERT_NE (wordmark, nullptr);
    EXPECT_EQ (size, VurovAdeva::ZureWordmark_svgSize);
    EXPECT_TRUE (juce::String::fromUTF8 (wordmark, size).contains ("<title>"));
}

TEST (VurovAdeva, theWordmarkIsGradientLetteringOnASignalLine)
{
    const auto image = render ("ZureWordmark_svg", 260, 80);
    const auto nothing = juce::Colours::transparentBlack;

    // The signal line's end dots, a letter stroke at each end of the gradient, and air around.
    EXPECT_TRUE (similarColour (image.getPixelAt (259, 39), juce::Colour (0xffedf2ef), 40));
    // Edge pixels of a letter may be partly transparent. Setting the alpha to full compares only
    // the hue of the gradient, here its warm left end and below its cool right end.
    EXPECT_TRUE (similarColour (image.getPixelAt (20, 18).withAlpha (1.0f), juce::Colour (0xffffc078), 24));
    EXPECT_TRUE (similarColour (image.getPixelAt (232, 60).withAlpha (1.0f), juce::Colour (0xff71d9d5), 24));
    EXPECT_EQ (image.getPixelAt (130, 5), nothing);
    EXPECT_EQ (image.getPixelAt (130, 75), nothing);
    // All 3120 pixels of the top 12 rows have to be clear, with no tolerance.
    EXPECT_EQ (countPixels (image, { 0, 0, 260, 12 }, nothing, 0), 260 * 12) << "lettering starts at y 15";
    EXPECT_GT (image.getPixelAt (65, 39).getAlpha(), 0) << "the signal line runs between the letters";
}

TEST (VurovAdeva, theIconIsACaseWithTheInitialOverFourPads)
{
    const auto image = render ("RadiZevedIcon_svg", 1024, 1024);

    // The pad centres lie 150 pixels apart on one row.
    const std::pair<juce::Point<int>, juce::uint32> pads[] = {
        { { 287, 813 }, 0xffffc078 }, { { 437, 813 }, 0xff31434c }, { { 587, 813 }, 0xff99d4bf }, { { 737, 813 }, 0xff71d9d5 } };
    // Pads are flat colours, so a tolerance of 2 is enough; the samples on the initial allow 40.
    for (const auto& [centre, colour] : pads)
        EXPECT_TRUE (similarColour (image.getPixelAt (centre.x, centre.y), juce::Colour (colour), 2)) << centre.toString();

    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0) << "rounded corners leave the corner clear";
    EXPECT_TRUE (similarColour (image.getPixelAt (512, 34), juce::Colour (0xff465561), 12)) << "the case outline";
    EXPECT_TRUE (similarColour (image.getPixelAt (240, 240), juce::Colour (0xffffc078), 40)) << "the initial's warm end";
    EXPECT_TRUE (similarColour (image.getPixelAt (784, 638), juce::Colour (0xff71d9d5), 40)) << "the initial's cool end";
}
