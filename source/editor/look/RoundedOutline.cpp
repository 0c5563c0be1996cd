#include "editor/look/RoundedOutline.h"

#include <map>
#include <tuple>

namespace drumsUI
{
namespace
{
using OutlineKey = std::tuple<float, float, float, float, float, float, float>;

/** Enough for every size the pages draw at one window size, and a resize or two. */
constexpr size_t storedOutlines = 512;
} // namespace

void drawRoundedOutline (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, float lineThickness)
{
    static std::map<OutlineKey, juce::Path> outlines;

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const OutlineKey key { area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize, lineThickness, scale };
    auto found = outlines.find (key);
    if (found == outlines.end())
    {
        if (outlines.size() >= storedOutlines)
            outlines.clear();

        // As the framework strokes it: the rectangle's path, no transform, the context's scale.
        juce::Path rectangle, stroke;
        rectangle.addRoundedRectangle (area, cornerSize);
        juce::PathStrokeType (lineThickness).createStrokedPath (stroke, rectangle, {}, scale);
        found = outlines.emplace (key, std::move (stroke)).first;
    }
    g.fillPath (found->second);
}
} // namespace drumsUI
