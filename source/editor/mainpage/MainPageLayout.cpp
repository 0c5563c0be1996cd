/*
 * Works out the rectangles of the main page from its size and the pattern on show. The grid's
 * height comes first, because the rows, the inspector and the bottom bar derive from it; the
 * columns depend on the width and the clamped pattern page. Nothing is kept between calls, so a
 * new size, pattern or page needs a new layout.
 */
#include "editor/mainpage/MainPageLayout.h"

#include "Plugin.h"
#include "editor/mainpage/PatternPages.h"

MainPageLayout MainPageLayout::of (int w, int h, PatternGeometry geometry, int patternPage)
{
    MainPageLayout layout;
    layout.width = w;
    layout.height = h;
    layout.gridHeight = gridHeightFor (h);
    // Whole pixels: at h = 840 the grid is 416 high and a row gets (416 - 72) / 12 = 28.
    layout.rowHeight = (layout.gridHeight - 72) / 12;
    layout.gridArea = { 24, 150, w - 48, layout.gridHeight };
    layout.inspectorArea = { 24, 212 + layout.gridHeight, w - 48, h - layout.gridHeight - 248 };
    layout.columns = columnsFor (w, geometry, patternPages::clamp (patternPage, geometry.length));

    layout.header = { 0, 0, w, 92 };
    layout.transportRow = { 0, 103, w, 32 };
    layout.pageArea = { 24, 150, w - 48, h - 186 };
    layout.toolbar = { 24, 150, w - 48, 37 };
    layout.lanes = { 24, 212, 352, 12 * layout.rowHeight };
    layout.grid = { 376, 186, w - 410, 26 + 12 * layout.rowHeight };
    layout.bottomBar = { 24, 151 + layout.gridHeight, w - 48, 54 };
    layout.statusRow = { 0, h - 28, w, 22 };
    return layout;
}

int MainPageLayout::gridHeightFor (int h) noexcept
{
    // 0.85 = 17 / 20, so the rounding is exact in integers.
    const int scaled = (h - 350) * 17;
    // Division truncates towards zero, so the remainder carries the sign of scaled. At h = 840,
    // 8330 / 20 gives 416 with 10 left, an exact half, and the even 416 stays.
    int rounded = scaled / 20;
    const int rest = scaled - rounded * 20;
    if (rest > 10 || (rest == 10 && (rounded % 2) != 0))
        ++rounded;
    else if (rest < -10 || (rest == -10 && (rounded % 2) != 0))
        --rounded;
    return juce::jlimit (355, 520, rounded);
}

std::array<MainPageLayout::Column, MainPageLayout::columnCount>
    MainPageLayout::columnsFor (int w, PatternGeometry geometry, int patternPage) noexcept
{
    std::array<Column, columnCount> columns {};
    const int stepsPerBeat = geometry.stepsPerBar / 4;
    const int shown = juce::jmin (geometry.length - patternPages::stepsPerPage * patternPage, columnCount);
    // Both values are divisors below, so an empty page or a bar shorter than four steps leaves
    // here.
    if (shown <= 0 || stepsPerBeat <= 0)
    {
        for (auto& column : columns)
            column.x = 376;
        return columns;
    }

    const int available = w - 4 * (shown / stepsPerBeat) - 410;
    for (int i = 0; i < columnCount; ++i)
    {
        const int k = juce::jmin (shown, i);
        const int next = juce::jmin (shown, i + 1);
        // Widths are differences of rounded edges, so rounding errors do not add up. With w = 1040
        // and 16 steps in beats of 4, available is 614: column 2 starts at 76 + 376 = 452 and is
        // 115 - 76 = 39 wide. Past the pattern k equals next, which gives width 0.
        columns[(size_t) i] = { available * k / shown + 4 * (k / stepsPerBeat) + 376,
                                available * next / shown - available * k / shown };
    }
    return columns;
}

int MainPageLayout::rowOf (int voice) noexcept
{
    // A voice missing from the display order gets the top row.
    for (int row = 0; row < numVoices; ++row)
        if (Radir::displayOrder[row] == voice)
            return row;
    return 0;
}
