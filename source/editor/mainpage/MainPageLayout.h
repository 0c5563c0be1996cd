#pragma once

#include "engine/sequencer/PatternGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the main page's beat grid, lanes and inspector sit for a page size and the pattern on
    show, in the page's own unscaled coordinates (at least 1040 x 840). Pure: the controls of each
    area read their places from here. */
struct MainPageLayout
{
    /** One of the grid's 16 columns; columns beyond the pattern have no width. */
    struct Column
    {
        int x = 0, width = 0;
        bool operator== (const Column& other) const noexcept { return x == other.x && width == other.width; }
    };

    static constexpr int columnCount = 16;

    int width = 0, height = 0;
    int gridHeight = 0;
    int rowHeight = 0;
    juce::Rectangle<int> gridArea, inspectorArea;

    /** The areas of the page, each the bounds of its component in page coordinates: the header,
        the transport row, the shared page area (which the beat grid fills like any other page),
        the grid's toolbar, lane heads, cells, bottom bar and the status row. */
    juce::Rectangle<int> header, transportRow, pageArea, toolbar, lanes, grid, bottomBar, statusRow;
    std::array<Column, columnCount> columns {};

    /** The page's layout with the pattern page held to the pages the pattern has. */
    static MainPageLayout of (int width, int height, PatternGeometry, int patternPage);

    /** The grid card's height: (h - 350) x 0.85 to the nearest pixel, halves to even, then held to
        355..520, so that taller pages give the rest to the inspector. */
    static int gridHeightFor (int height) noexcept;

    /** The columns of a pattern page: each beat followed by a 4-pixel gap; a page without steps
        gives an empty grid. */
    static std::array<Column, columnCount> columnsFor (int width, PatternGeometry, int patternPage) noexcept;

    /** The row of a voice: its place in the display order. */
    static int rowOf (int voice) noexcept;

    int cellTop (int voice) const noexcept { return 212 + rowHeight * rowOf (voice); }
    int laneTop (int voice) const noexcept { return 215 + rowHeight * rowOf (voice); }
    int laneHeight() const noexcept { return rowHeight - 6; }
    int bottomBarTop() const noexcept { return 160 + gridHeight; }
    int inspectorTop() const noexcept { return inspectorArea.getY(); }
};
