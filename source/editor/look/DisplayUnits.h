#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace drumsUI
{
/** How a parameter's plain value reads in a value box, and how typed text turns back into one. */
enum class Unit : int
{
    percent = 0,
    time,       // seconds
    frequency,  // Hz
    semitones,
    pan,        // -1 left .. 1 right
    multiplier,
    plain,
    decimal,
    decibels,
    ratio
};

/** The text shown for a plain value. */
juce::String textFor (Unit, double value);

/** The plain value that typed text asks for; unclamped (the slider clamps and snaps it). Text
    that does not begin with a number reads as 0 before the unit's scaling. */
double valueFor (Unit, const juce::String& text);

/** Gives any slider the unit's text conversions and refreshes its value box. A slider bound to a
    parameter is bound first, so that the unit's conversions replace the binding's. */
void format (juce::Slider&, Unit);
} // namespace drumsUI
