#pragma once

#include <juce_graphics/juce_graphics.h>

namespace drumsUI
{
/** True for the letters whose dot stands over a stem: i and j. */
bool hasDotOverStem (juce::juce_wchar);

/** A dotted letter's outline as it should be drawn through a transform to pixels. At the sizes the
    editor uses, the gap between dot and stem is about a pixel high; drawn where it falls, its row
    is lit by both, the more so as the framework strengthens light text on a dark ground, and the
    letter reads as a bar ("Hlt" for "Hit"). Here the dot is raised, when it must be, onto whole
    pixel rows that end above a row the stem covers no more than a quarter. The dot keeps its width
    and, to the nearest row, its height; the stem is not touched, so the letter keeps its place on
    the line. The outline comes back unchanged when the dot is already clear, when the outline has
    no dot over the rest, and when the transform turns or slants the letter. */
juce::Path withDotClearOfStem (const juce::Path& outline, const juce::AffineTransform& toPixels);
} // namespace drumsUI
