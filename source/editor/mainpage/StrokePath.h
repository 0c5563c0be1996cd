#pragma once

#include <juce_graphics/juce_graphics.h>

/** Which cells a paint stroke's pointer crossed between two mouse events, and in which order, so
    that a fast drag whose events skip cells still paints every cell on its way. Pure. */
namespace strokePath
{
/** The pointer went from `from` to `to` across the body: either end lies in it (left and top
    edges inside, right and bottom edges outside) or the segment cuts one of its four edges. */
bool crosses (juce::Rectangle<float> body, juce::Point<float> from, juce::Point<float> to);

/** How far along the drag the body's centre lies; cells sorted by it come in drag order. */
float along (juce::Rectangle<float> body, juce::Point<float> from, juce::Point<float> to);
} // namespace strokePath
