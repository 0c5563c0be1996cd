#pragma once

#include <juce_graphics/juce_graphics.h>

namespace drumsUI
{
/** Draws what juce::Graphics::drawRoundedRectangle draws, pixel for pixel, with each outline's
    stroke built once per process: the buttons and grid cells repeat a few sizes of rectangle, and
    building a stroke costs more than filling it. Outlines are kept for a rectangle, corner,
    thickness and the context's pixel scale, which is what the stroke depends on; the store is
    emptied when it holds many. Message thread only. */
void drawRoundedOutline (juce::Graphics&, juce::Rectangle<float> area, float cornerSize, float lineThickness);
} // namespace drumsUI
