/*
 * Tests a pointer segment against a cell and gives a key for ordering the cells it touched.
 */
#include "editor/mainpage/StrokePath.h"

namespace strokePath
{
bool crosses (juce::Rectangle<float> body, juce::Point<float> from, juce::Point<float> to)
{
    // A segment lying wholly inside the body cuts no edge, so the ends are tested first.
    if (body.contains (to) || body.contains (from))
        return true;

    const juce::Line<float> drag (from, to);
    const juce::Line<float> edges[] = { { body.getTopLeft(), body.getTopRight() },
                                        { body.getTopRight(), body.getBottomRight() },
                                        { body.getBottomLeft(), body.getBottomRight() },
                                        { body.getTopLeft(), body.getBottomLeft() } };
    for (const auto& edge : edges)
        if (drag.intersects (edge))
            return true;
    return false;
}

float along (juce::Rectangle<float> body, juce::Point<float> from, juce::Point<float> to)
{
    const auto direction = to - from;
    const auto offset = body.getCentre() - from;
    // A dot product, scaled by the drag's length: compare results only within one segment.
    return offset.x * direction.x + offset.y * direction.y;
}
} // namespace strokePath
