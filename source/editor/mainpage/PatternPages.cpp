/*
 * Converts between pattern lengths, pages of 16 steps and the texts that name them; steps and
 * pages count from 0 inside and from 1 in the texts.
 */
#include "editor/mainpage/PatternPages.h"

namespace patternPages
{
int last (int length) noexcept
{
    // Subtracting 1 keeps full pages exact: 16 steps end on page 0, 17 on page 1.
    return length > 0 ? (length - 1) / stepsPerPage : 0;
}

int clamp (int page, int length) noexcept
{
    return juce::jlimit (0, last (length), page);
}

juce::String text (int page, PatternGeometry geometry)
{
    // Expects a clamped page. With 12 steps per bar and 24 steps, page 1 starts at step 16 and
    // reads "Bar 2 / 17-24".
    const int first = stepsPerPage * page;
    const int firstBar = first / geometry.stepsPerBar + 1;
    const int lastStep = juce::jmin (geometry.length, first + stepsPerPage);
    const int lastBar = (lastStep - 1) / geometry.stepsPerBar + 1;

    auto result = "Bar " + juce::String (firstBar);
    if (lastBar != firstBar)
        result << "-" << lastBar;
    return result << " / " << (first + 1) << "-" << lastStep;
}

juce::String stepText (int step, int stepsPerBar)
{
    return "Bar " + juce::String (step / stepsPerBar + 1) + " / Step " + juce::String (step % stepsPerBar + 1);
}
} // namespace patternPages
