#include "editor/look/DotClearance.h"

#include <cmath>
#include <limits>
#include <vector>

namespace drumsUI
{
namespace
{
/** The most of a clear row that the top of the stem may cover. The framework draws light text on a
    dark ground up to 1.8 times as strong as it covers, so this shows as less than half lit. */
constexpr float stemShareOfClearRow = 0.25f;

std::vector<juce::Path> contoursOf (const juce::Path& outline)
{
    std::vector<juce::Path> contours;
    for (juce::Path::Iterator it (outline); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            contours.emplace_back().setUsingNonZeroWinding (outline.isUsingNonZeroWinding());
        if (contours.empty())
            return {};
        auto& contour = contours.back();
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: contour.startNewSubPath (it.x1, it.y1); break;
            case juce::Path::Iterator::lineTo: contour.lineTo (it.x1, it.y1); break;
            case juce::Path::Iterator::quadraticTo: contour.quadraticTo (it.x1, it.y1, it.x2, it.y2); break;
            case juce::Path::Iterator::cubicTo: contour.cubicTo (it.x1, it.y1, it.x2, it.y2, it.x3, it.y3); break;
            case juce::Path::Iterator::closePath: contour.closeSubPath(); break;
        }
    }
    return contours;
}

/** The top and bottom of what a contour covers in pixels: of its curves, not of their control
    points, which can stand off a round dot. */
juce::Range<float> pixelRows (const juce::Path& contour, const juce::AffineTransform& toPixels)
{
    juce::PathFlatteningIterator it (contour, toPixels, 0.05f);
    if (! it.next())
        return {};
    auto rows = juce::Range<float>::between (it.y1, it.y2);
    while (it.next())
        rows = rows.getUnionWith (juce::Range<float>::between (it.y1, it.y2));
    return rows;
}

/** In the outline's units, the map that takes the rows a contour covers in pixels to others: in y
    a scale and a shift, as the transform to pixels is only one too. */
juce::AffineTransform movingRows (const juce::AffineTransform& toPixels, juce::Range<float> from, juce::Range<float> to)
{
    const float scale = to.getLength() / from.getLength();
    const float shift = (to.getStart() - from.getStart() * scale + toPixels.mat12 * (scale - 1.0f)) / toPixels.mat11;
    return { 1.0f, 0.0f, 0.0f, 0.0f, scale, shift };
}
} // namespace

bool hasDotOverStem (juce::juce_wchar c)
{
    return c == 'i' || c == 'j';
}

juce::Path withDotClearOfStem (const juce::Path& outline, const juce::AffineTransform& toPixels)
{
    if (toPixels.mat01 != 0.0f || toPixels.mat10 != 0.0f || toPixels.mat11 <= 0.0f)
        return outline;

    const auto contours = contoursOf (outline);
    if (contours.size() < 2)
        return outline;

    std::vector<juce::Range<float>> rows;
    for (const auto& contour : contours)
        rows.push_back (pixelRows (contour, toPixels));

    size_t dot = 0;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].getStart() < rows[dot].getStart())
            dot = i;
    float stemTop = std::numeric_limits<float>::max();
    for (size_t i = 0; i < rows.size(); ++i)
        if (i != dot)
            stemTop = juce::jmin (stemTop, rows[i].getStart());

    const auto dotRows = rows[dot];
    if (dotRows.isEmpty() || dotRows.getEnd() > stemTop)
        return outline;

    // The clear row: the one the stem's top edge falls in, when the stem lights little of it,
    // else the one above.
    const float clearRow = std::floor (stemTop + stemShareOfClearRow) - 1.0f;
    if (dotRows.getEnd() <= clearRow)
        return outline;

    const float height = juce::jmax (1.0f, std::round (dotRows.getLength()));
    const juce::Range<float> raised (clearRow - height, clearRow);

    juce::Path result;
    result.setUsingNonZeroWinding (outline.isUsingNonZeroWinding());
    for (size_t i = 0; i < contours.size(); ++i)
        result.addPath (contours[i], i == dot ? movingRows (toPixels, dotRows, raised) : juce::AffineTransform());
    return result;
}
} // namespace drumsUI
