#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A picture of a component and its children, drawn as on screen at the given scale. */
juce::Image snapshot (juce::Component&, float scale = 1.0f);

/** Writes an image as PNG, replacing the file; false when it could not be written. */
bool writePng (const juce::Image&, const juce::File&);

/** The colour at a pixel of a picture, in the component's own coordinates at the picture's scale. */
juce::Colour pixel (const juce::Image&, juce::Point<int> at, float scale = 1.0f);

/** Pixels of the area (at the picture's scale) whose colour is within tolerance of the colour
    in every channel. */
int countPixels (const juce::Image&, juce::Rectangle<int> area, juce::Colour, int tolerance = 8, float scale = 1.0f);

/** True when two colours are within tolerance in every channel. */
bool similarColour (juce::Colour a, juce::Colour b, int tolerance = 8);
