#pragma once

#include "engine/sequencer/PatternGeometry.h"

#include <juce_core/juce_core.h>

/** The grid shows a pattern 16 steps at a time; these name and bound those pages. Pure. */
namespace patternPages
{
inline constexpr int stepsPerPage = 16;

/** The last page of a pattern of this many steps (0 for an empty one). */
int last (int length) noexcept;

/** A page number held to the pages of a pattern of this length. */
int clamp (int page, int length) noexcept;

/** The bars and steps a page spans, as the page chooser lists it: "Bar 1-2 / 1-16". */
juce::String text (int page, PatternGeometry);

/** A step as bar and step within the bar, counted from 1: "Bar 2 / Step 5". */
juce::String stepText (int step, int stepsPerBar);
} // namespace patternPages
