/*
 * Checks where the main page puts its areas, controls and grid cells, in pixels. The first tests
 * call MainPageLayout's arithmetic directly with a width, a height and a pattern. The later ones
 * open a real editor window through the fixture, give its page a size, and compare component
 * bounds in page coordinates, whichever area holds the component. Pattern changes go in through
 * the parameter probe, and the page's timer callback is run by hand before a page is chosen. Each
 * opened window replaces the one before it, so a reference to a page must not be kept across a
 * second opening.
 */
#include "editor/mainpage/MainPageLayout.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"

namespace
{
using Area = juce::Rectangle<int>;
using Column = MainPageLayout::Column;

// Takes bars first, while PatternGeometry::of takes the resolution first. Both are passed as
// floats, so swapped arguments would still compile. The resolution is an index, not a step count:
// in the cases below 0 means 8 steps per bar, 1 means 16 and 2 means 32.
PatternGeometry pattern (int bars, int resolution)
{
    return PatternGeometry::of ((float) resolution, (float) bars);
}

/** The x of every column start and the widths, for reading failures at a glance. */
std::vector<Column> columnsOf (int width, int bars, int resolution, int page)
{
    const auto columns = MainPageLayout::columnsFor (width, pattern (bars, resolution), page);
    return { columns.begin(), columns.end() };
}
} // namespace

// Beside the layout's own namespace, where the test framework's printer looks for it.
static void PrintTo (const Column& column, std::ostream* os)
{
    *os << "(" << column.x << ", " << column.width << ")";
}

// The expected heights fit 0.85 * (height - 350), held between 355 and 520. For 840 that is 0.85 *
// 490 = 416.5; for 961 it is 519.35, so 519; for 962 it is 520.2, which already meets the upper
// limit. A height of 700 gives 297.5 and is raised to 355.
TEST (MainPageLayout, gridHeightRoundsHalvesToEvenAndStaysBetween355And520)
{
    // The x.5 heights tell rounding to even apart from other rules. Rounding halves up would give
    // 417 for 840, and rounding down would give 433 for 860.
    const std::pair<int, int> cases[] = {
        { 840, 416 },  // 416.5 goes to the even 416
        { 860, 434 },  // 433.5 goes to the even 434
        { 880, 450 },  // 450.5 goes to the even 450
        { 850, 425 },  { 900, 468 },  // 467.5 goes to 468
        { 961, 519 },  { 962, 520 },  { 1440, 520 }, { 700, 355 }, { 0, 355 },
    };
    for (const auto& [height, grid] : cases)
        EXPECT_EQ (MainPageLayout::gridHeightFor (height), grid) << height;

    // Row height is a whole number and stops growing with the grid. The rows start 62 px below the
    // grid's top, so twelve rows of 28 end at 398 of 416, and twelve of 37 end at 506 of 520.
    EXPECT_EQ (MainPageLayout::of (1040, 840, pattern (1, 1), 0).rowHeight, 28);
    EXPECT_EQ (MainPageLayout::of (1040, 962, pattern (1, 1), 0).rowHeight, 37);
    EXPECT_EQ (MainPageLayout::of (1040, 1440, pattern (1, 1), 0).rowHeight, 37);
}

// Expected edges fit this rule: column i starts at 376 + i * A / N plus 4 px for each gap before
// it, rounded down, and its width is the distance to its rounded end. At 1040 with 16 per bar,
// column 4 starts at 376 + 4 * 38.375 + 4 = 533.5, so 533. That is why widths differ by a pixel,
// and why the last column still ends exactly at w - 38.
TEST (MainPageLayout, columnsLeaveAGapAfterEachBeatAndSitAtTheRightEndBeyondThePattern)
{
    struct Case
    {
        int width, bars, resolution, page;
        // Only the columns named here are compared exactly. The loop over neighbours and the width
        // sum cover the rest of the row.
        std::vector<std::pair<int, Column>> expected;
        // The width left for cells once the gaps are taken out: 1040 - 376 - 38 = 626, less three
        // gaps of 4 px gives 614, less one gap gives 622.
        int widthSum;
        const char* what;
    };

    // 16 per bar at 1040: A = 614 over 16 columns; 4 px after columns 3, 7 and 11.
    // 8 per bar, one bar: N = 8, B = 2, A = w - 426; columns 8..15 empty at w - 34.
    // 32 per bar: B = 8, A = w - 418; the one gap puts columns 8..15 4 px further right.
    const Case cases[] = {
        { 1040, 1, 1, 0, { { 0, { 376, 38 } }, { 3, { 491, 38 } }, { 4, { 533, 38 } }, { 15, { 963, 39 } } }, 614, "16 per bar at the design size" },
        { 1300, 1, 1, 0, { { 0, { 376, 54 } }, { 4, { 598, 55 } }, { 15, { 1207, 55 } } }, 874, "16 per bar, wider page" },
        { 1040, 1, 0, 0, { { 0, { 376, 76 } }, { 1, { 452, 77 } }, { 2, { 533, 77 } }, { 7, { 925, 77 } }, { 8, { 1006, 0 } }, { 15, { 1006, 0 } } }, 614, "one bar at 8 per bar" },
        { 1040, 2, 2, 0, { { 7, { 648, 39 } }, { 8, { 691, 38 } }, { 15, { 963, 39 } } }, 622, "32 per bar, full page" },
        { 1040, 3, 0, 1, { { 0, { 376, 76 } }, { 7, { 925, 77 } }, { 8, { 1006, 0 } } }, 614, "24 steps, the partial second page" },
        { 1040, 8, 2, 15, { { 0, { 376, 38 } }, { 15, { 963, 39 } } }, 622, "the last of 16 pages" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto columns = columnsOf (c.width, c.bars, c.resolution, c.page);
        for (const auto& [index, column] : c.expected)
            EXPECT_EQ (columns[(size_t) index], column) << "column " << index;

        int sum = 0;
        for (size_t i = 0; i < columns.size(); ++i)
        {
            sum += columns[i].width;
            if (i > 0)
            {
                // Greater or equal, since columns inside a beat touch. Columns beyond the pattern
                // share one x and have no width, so they pass as well.
                EXPECT_GE (columns[i].x, columns[i - 1].x + columns[i - 1].width) << "column " << i << " overlaps";
            }
        }
        // Rounding loses nothing in the sum: neighbours share a rounded edge and the gaps are
        // whole pixels, so the widths add up to exactly A.
        EXPECT_EQ (sum, c.widthSum);
    }
}

// The two entry points treat a page that is too high differently. columnsFor takes the page as
// given and returns columns of zero width, while of first holds it to the last page.
TEST (MainPageLayout, aPageBeyondThePatternIsHeldToItsLastPageOrGivesAnEmptyGrid)
{
    // Bars or resolution changed outside the editor: 1 bar of 16 steps while page 3 was on show.
    for (const auto& column : MainPageLayout::columnsFor (1040, pattern (1, 1), 3))
        EXPECT_EQ (column.width, 0);
    EXPECT_EQ (MainPageLayout::of (1040, 840, pattern (1, 1), 3).columns, MainPageLayout::of (1040, 840, pattern (1, 1), 0).columns);
    // Three bars of 8 steps are 24 steps, which need two pages of 16, so page 9 is held to page 1.
    EXPECT_EQ (MainPageLayout::of (1040, 840, pattern (3, 0), 9).columns, MainPageLayout::of (1040, 840, pattern (3, 0), 1).columns);
}

class MainPageLayoutOnPage : public EditorFixture
{
protected:
    /** The main page of a newly opened window at this size; the window before it is closed. */
    EditorContent& page (int width, int height)
    {
        // The reference returned lasts only until the next call, because open replaces the window.
        // Tests that loop over sizes therefore fetch the page again on each turn.
        auto& content = open().content;
        content.setSize (width, height);
        return content;
    }

    // Bounds are turned into page coordinates, so controls nested in different areas can be
    // checked against one table.
    Area boundsOf (const juce::String& id) { return onPage (find (id)); }

    // Initialised after the base class is constructed and before SetUp runs, so radir must already
    // exist when the fixture's constructor has finished.
    ParameterProbe probe { radir->parameters };
};

TEST_F (MainPageLayoutOnPage, placesEveryAreaAtTheDesignSizeAndAtALargerOne)
{
    struct Size
    {
        int w, h, grid, row;
    };
    // G and R are written out rather than taken from the layout, so an error in the height rule
    // shows here too. At a height of 1064 the grid has reached its limit of 520.
    for (const auto& [w, h, G, R] : { Size { 1040, 840, 416, 28 }, Size { 1300, 1064, 520, 37 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        auto& content = page (w, h);
        // Top of the inspector, 62 px below the grid's bottom at 150 + G. At 840 this is 212 + 416
        // = 628.
        const int Y = 212 + G;

        EXPECT_EQ (content.gridArea, Area (24, 150, w - 48, G));
        // The height makes the inspector end at h - 36, above the status row at h - 28: at 840,
        // 628 + 176 = 804.
        EXPECT_EQ (content.inspectorArea, Area (24, Y, w - 48, h - G - 248));
        // Starts 75 px below the inspector's top and ends 12 px above its bottom, hence the 87.
        EXPECT_EQ (content.controlsArea, Area (40, Y + 75, w - 80, h - G - 248 - 87));

        // Plain x values hang on the left edge and w - n on the right edge. Lane controls sit 3 px
        // inside their row, at 215 + row * R with height R - 6, while a cell fills the row from
        // 212 + row * R. The number in an id is the lane, not the row: lane 1 is in the fourth
        // row. Only bounds are compared, not visibility, so entries such as synth and step-choice
        // may share a place.
        const std::pair<const char*, Area> expected[] = {
            // Header
            { "open-presets", { 300, 12, 94, 30 } }, { "sound-kit", { 402, 12, 140, 30 } },
            { "load-sounds", { 550, 12, 104, 30 } }, { "control-bpm", { w - 380, 10, 232, 72 } },
            { "control-master", { w - 136, 12, 112, 66 } }, { "play", { 300, 52, 120, 30 } },
            { "stop", { 428, 52, 62, 30 } }, { "sync", { 500, 52, 154, 30 } }, { "current-kit", { 24, 65, 260, 18 } },
            // Transport and page row
            { "restart", { 24, 103, 30, 32 } }, { "previous-step", { 58, 103, 30, 32 } },
            { "transport-play", { 92, 103, 30, 32 } }, { "next-step", { 126, 103, 30, 32 } },
            { "trigger-step", { 160, 103, 30, 32 } }, { "trigger-drum", { 194, 103, 30, 32 } },
            { "record", { 228, 103, 30, 32 } }, { "undo-take", { 262, 103, 30, 32 } },
            { "open-drum-pads-icon", { w - 740, 103, 30, 32 } }, { "open-sequencer", { w - 706, 103, 86, 32 } },
            { "open-studio", { w - 616, 103, 90, 32 } }, { "open-fx", { w - 522, 103, 58, 32 } },
            { "open-kit-fx", { w - 460, 103, 58, 32 } }, { "midi-learn", { w - 394, 103, 30, 32 } },
            { "key-learn", { w - 360, 103, 30, 32 } }, { "maps", { w - 326, 103, 30, 32 } },
            { "keyboard-focus", { w - 290, 103, 30, 32 } }, { "countIn", { w - 256, 103, 60, 32 } },
            { "metronome", { w - 190, 103, 32, 32 } }, { "clickLevel", { w - 152, 103, 92, 32 } },
            { "help", { w - 54, 103, 30, 32 } },
            // Grid toolbar
            { "bars", { 40, 159, 80, 28 } }, { "resolution", { 128, 159, 140, 28 } }, { "humanize", { 276, 159, 80, 28 } },
            { "humanizeTime", { 393, 159, 87, 28 } }, { "humanizeVelocity", { 533, 159, 99, 28 } },
            { "dice-sounds", { w - 403, 159, 30, 28 } }, { "random-pattern", { w - 369, 159, 74, 28 } },
            { "random-pattern-style", { w - 291, 159, 30, 28 } }, { "auditionEdits", { w - 253, 159, 110, 28 } },
            // Lanes: Kick 1 in the first row, Snare 1 in the fourth
            { "lane-0", { 43, 215, 111, R - 6 } }, { "hit-0", { 160, 215, 40, R - 6 } },
            { "mute-1", { 205, 215 + 3 * R, 48, R - 6 } }, { "solo-1", { 258, 215 + 3 * R, 48, R - 6 } },
            { "v7_level", { 312, 215 + 11 * R, 55, R - 6 } }, { "cell-7-0", { 376, 212 + 11 * R, 38 + (w - 1040) / 16, R } },
            // Bottom bar
            { "clear-lane", { 24, 160 + G, 88, 32 } }, { "clear-pattern", { 118, 160 + G, 112, 32 } },
            { "undo", { 236, 160 + G, 76, 32 } }, { "redo", { 318, 160 + G, 52, 32 } },
            { "previous-page", { 378, 160 + G, 26, 32 } }, { "page-choice", { 410, 160 + G, 140, 32 } },
            { "next-page", { 556, 160 + G, 26, 32 } }, { "repeat-page", { 588, 160 + G, 110, 32 } },
            { "follow-page", { 704, 160 + G, 68, 32 } }, { "control-swing", { w - 230, 151 + G, 206, 54 } },
            // Inspector
            { "tab-0", { w - 690, Y + 10, 82, 31 } }, { "tab-1", { w - 602, Y + 10, 96, 31 } },
            { "tab-2", { w - 500, Y + 10, 104, 31 } }, { "tab-3", { w - 390, Y + 10, 118, 31 } },
            { "open-modulation", { w - 266, Y + 10, 106, 31 } }, { "inspector-kit-fx", { w - 154, Y + 10, 88, 31 } },
            { "synth", { 40, Y + 78, 160, 30 } }, { "import", { 40, Y + 112, 190, 28 } },
            { "reset-shape", { 240, Y + 112, 110, 28 } }, { "step-choice", { 40, Y + 78, 186, 30 } },
            { "step-enabled", { 40, Y + 112, 116, 28 } }, { "accent", { 162, Y + 112, 70, 28 } },
            // Status row
            { "toggle-musical-piano", { 24, h - 28, 80, 22 } },
        };
        for (const auto& [id, area] : expected)
            EXPECT_EQ (boundsOf (id), area) << id;

        auto& inspector = content.inspector;
        EXPECT_EQ (onPage (inspector.inspectorTitle), Area (40, Y + 10, 275, 28));
        EXPECT_EQ (onPage (inspector.inspectorHint), Area (40, Y + 45, w - 80, 22));
        // The box ends at 210 + 250 = 460, in line with the wavetable status below it and 10 px
        // before the knob area of tab 2, which starts at 470.
        EXPECT_EQ (onPage (inspector.frameSizeBox), Area (210, Y + 78, 430 - 180, 30));
        EXPECT_EQ (onPage (inspector.wavetableStatus), Area (40, Y + 143, 420, 18));
        EXPECT_EQ (onPage (content.statusLabel), Area (114, h - 28, w - 540, 22));
        EXPECT_EQ (onPage (content.statusRow.midiLabel), Area (w - 420, h - 28, 235, 22));
        EXPECT_EQ (onPage (content.statusRow.positionLabel), Area (w - 180, h - 28, 156, 22));
        EXPECT_EQ (onPage (content.header.learnLabel), Area (24, 65, 260, 18));
        EXPECT_EQ (onPage (content.toolbar.timeLabel), Area (362, 159, 31, 28));
        EXPECT_EQ (onPage (content.toolbar.velocityLabel), Area (486, 159, 47, 28));
        // Labels end at 186 + 22 = 208, 4 px above the first row. The width grows by a sixteenth
        // of the added page width: at 1300, 38 + 260 / 16 = 54.
        EXPECT_EQ (onPage (content.grid.stepLabels[0]), Area (376, 186, 38 + (w - 1040) / 16, 22));
        EXPECT_EQ (content.learnLayer.getBounds(), Area (0, 0, w, h));
        // The sound studio and the sample editor cover the same place, from the grid's top at 150
        // to h - 36, over the bottom bar and the inspector.
        EXPECT_EQ (onPage (content.soundStudio), Area (24, 150, w - 48, h - 186));
        EXPECT_EQ (onPage (content.sampleEditor), Area (24, 150, w - 48, h - 186));
    }
}

// Compares no fixed numbers but one rule: an area lies inside its parent, and its direct children
// lie inside the area. JUCE clips children to their parent, so a control that sticks out would be
// cut off on screen.
TEST_F (MainPageLayoutOnPage, everyAreaHoldsItsControlsWholeAtEverySizeAndPattern)
{
    struct Case
    {
        int w, h, bars, resolution, page;
    };
    for (const auto& c : { Case { 1040, 840, 1, 1, 0 }, Case { 1300, 1064, 8, 2, 15 }, Case { 1040, 1200, 3, 0, 1 },
                           Case { 1600, 840, 2, 2, 1 } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h) + ", " + juce::String (c.bars) + " bars");
        auto& content = page (c.w, c.h);
        probe.set ("bars", (float) c.bars);
        probe.set ("resolution", (float) c.resolution);
        // Runs the refresh at once instead of waiting for the timer. It comes before showPage so
        // that the page is chosen on the new pattern: page 15 exists only once 8 bars of 32 steps
        // make 256 steps, or 16 pages.
        content.timerCallback();
        content.showPage (c.page);
        for (int tab = 0; tab < drumsUI::InspectorArea::tabCount; ++tab)
        {
            // The order matters: the tab number decides which controls buildInspector creates, and
            // they must exist before resized can place them.
            content.inspectorTab = tab;
            content.buildInspector();
            content.resized();
            const juce::Component* areas[] = { &content.header, &content.transport, &content.toolbar, &content.lanes,
                                               &content.grid,   &content.bottomBar, &content.inspector, &content.statusRow };
            for (const auto* area : areas)
            {
                EXPECT_TRUE (area->getParentComponent()->getLocalBounds().contains (area->getBounds())) << onPage (*area).toString();
                // getChildren also returns hidden children, so controls that are not on show must
                // fit as well.
                for (const auto* control : area->getChildren())
                    EXPECT_TRUE (area->getLocalBounds().contains (control->getBounds()))
                        << "tab " << tab << ": " << control->getComponentID() << " " << control->getName() << " at "
                        << onPage (*control).toString() << " leaves its area at " << onPage (*area).toString();
            }
        }
    }
}

// A JUCE slider builds its text box as a child label and gives it colours from the look in force
// at that moment. A slider nested in an area must therefore end up with a box built from the
// page's look, not from the default one.
TEST_F (MainPageLayoutOnPage, controlsInsideTheAreasTakeTheirColoursFromThePagesLook)
{
    auto& content = page (1040, 840);
    const auto outline = content.look.findColour (juce::Slider::textBoxOutlineColourId);
    for (const char* id : { "humanizeTime", "humanizeVelocity", "clickLevel" })
    {
        auto& slider = find<juce::Slider> (id);
        ASSERT_GT (slider.getNumChildComponents(), 0) << id;
        // Relies on the text box being the slider's first child. With another component in that
        // place the cast gives null and the next line stops the test.
        auto* box = dynamic_cast<juce::Label*> (slider.getChildComponent (0));
        ASSERT_NE (box, nullptr) << id;
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId), outline) << id;
    }
}

// The expected path through a row is its 16 cells, then the lane head from the lane button to
// solo, then the first cell of the next row. Cells and lane heads live in different areas, so
// walking one area after the other would not give this order.
TEST_F (MainPageLayoutOnPage, tabWalksTheGridRowByRowEachRowsCellsBeforeItsLaneHead)
{
    auto& content = page (1040, 840);
    const auto traverser = content.createKeyboardFocusTraverser();
    // displayOrder turns a row into its lane. Cells and buttons are indexed by lane, so the
    // neighbours must be looked up through it and not by adding one.
    const int first = Radir::displayOrder[0], second = Radir::displayOrder[1], last = Radir::displayOrder[11];

    EXPECT_EQ (traverser->getPreviousComponent (&content.grid.cells[first][0]), &content.toolbar.auditionButton);
    EXPECT_EQ (traverser->getNextComponent (&content.grid.cells[first][15]), &content.lanes.laneButtons[(size_t) first]);
    EXPECT_EQ (traverser->getNextComponent (&content.lanes.laneButtons[(size_t) first]), &content.lanes.hitButtons[(size_t) first]);
    EXPECT_EQ (traverser->getNextComponent (&content.lanes.soloButtons[(size_t) first]), &content.grid.cells[second][0])
        << "the level sliders take no focus";
    // The same step is checked backwards, since the traverser answers the two directions through
    // separate calls.
    EXPECT_EQ (traverser->getPreviousComponent (&content.grid.cells[second][0]), &content.lanes.soloButtons[(size_t) first]);

    auto* afterGrid = traverser->getNextComponent (&content.lanes.soloButtons[(size_t) last]);
    ASSERT_NE (afterGrid, nullptr);
    EXPECT_TRUE (content.bottomBar.isParentOf (afterGrid)) << afterGrid->getComponentID();
    EXPECT_EQ (traverser->getNextComponent (&content.header.syncButton), &content.transport.restartButton);
}

// Repeats key places as plain numbers for one size, so a mistake made both in the layout and in
// the formulas of the larger table would still show.
TEST_F (MainPageLayoutOnPage, designSizeRowsAndAreasMatchTheirFixedPlaces)
{
    auto& content = page (1040, 840);
    EXPECT_EQ (onPage (content.grid.stepLabels[0]).getY(), 186);
    EXPECT_EQ (onPage (content.grid.cells[0][0]).getY(), 212) << "Kick 1 is the first row";
    // Lane 7 is in the twelfth row, which ends at 212 + 336 = 548, 18 px above the grid's bottom
    // at 566.
    EXPECT_EQ (onPage (content.grid.cells[7][0]).getBottom(), 212 + 12 * 28) << "Percussion is the last row";
    EXPECT_EQ (boundsOf ("clear-lane").getY(), 576);
    EXPECT_EQ (content.inspectorArea, Area (24, 628, 992, 176));
    EXPECT_EQ (boundsOf ("toggle-musical-piano").getY(), 812);

    // Taller pages only enlarge the inspector. They belong to a new window: the first page is gone.
    auto& taller = page (1040, 1200);
    EXPECT_EQ (taller.gridArea.getHeight(), 520);
    // The grid stays at 520, so the inspector takes the remaining height: 1200 - 520 - 248 = 432,
    // ending at 1164, again 36 px above the page's bottom.
    EXPECT_EQ (taller.inspectorArea, Area (24, 732, 992, 1200 - 520 - 248));
}

// The right edge stays at 1000 for each tab and only the left edge moves: 470 + 530 and 250 + 750
// both end there.
TEST_F (MainPageLayoutOnPage, tabsOfTheirOwnWidgetsNarrowTheKnobArea)
{
    auto& content = page (1040, 840);
    const int Y = 628;
    struct Case
    {
        int tab;
        Area controls;
    };
    for (const auto& [tab, controls] : { Case { 0, { 40, Y + 75, 960, 89 } }, Case { 1, { 40, Y + 75, 960, 89 } },
                                         Case { 2, { 470, Y + 75, 530, 89 } }, Case { 3, { 250, Y + 75, 750, 89 } } })
    {
        content.inspectorTab = tab;
        // The inspector is not rebuilt here: the knob area follows from the tab number alone.
        content.resized();
        EXPECT_EQ (content.controlsArea, controls) << "tab " << tab;
    }
}

// One knob is 170 wide and starts at 40 + 790 / 2 = 435. Four take 680 and start at 180. Six get
// 160 each and fill the row. Seven get 137 each, 959 in total; half of the spare pixel is rounded
// to 0, so they start at 40 and the pixel stays on the right.
TEST_F (MainPageLayoutOnPage, knobsShareTheRowAtMost170WideAndCentred)
{
    auto& content = page (1040, 840);
    auto& knobs = content.inspector.inspectorControls;
    const Area area (40, 703, 960, 89);

    for (int n : { 1, 4, 6, 7 })
    {
        // Replaces the knobs the inspector made for its tab, so that the count is exactly n on
        // each turn.
        knobs.clear();
        for (int i = 0; i < n; ++i)
            knobs.push_back (std::make_unique<drumsUI::Control> (*radir, "Knob", Radir::id (0, "tune"), drumsUI::Unit::semitones, "Tip"));
        content.inspector.layOutKnobs (area);

        const int each = std::min (960 / n, 170);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ (content.inspector.onPage (*knobs[(size_t) i]), Area (40 + (960 - n * each) / 2 + i * each, 703, each, 89)) << n << " knobs, " << i;
    }
    // Destroys the test's own knobs while the page and radir, which they were made with, still
    // exist.
    knobs.clear();
}

// Column 8 lands at 691 for three patterns by different sums: 376 + 299 + 4 gaps, 376 + 307 + 2
// gaps and 376 + 311 + 1 gap. With only 8 steps on show it is empty at 1006.
TEST_F (MainPageLayoutOnPage, followsThePatternsStepsPerBarAndBars)
{
    auto& content = page (1040, 840);
    struct Case
    {
        int bars, resolution, page;
        int lastVisibleColumn;
        Column column8;
        const char* what;
    };
    const Case cases[] = {
        { 1, 0, 0, 7, { 1006, 0 }, "one bar at 8 steps per bar" },
        { 2, 0, 0, 15, { 691, 37 }, "two bars at 8 steps per bar" },
        { 1, 1, 0, 15, { 691, 38 }, "16 steps per bar" },
        { 1, 2, 0, 15, { 691, 38 }, "32 steps per bar" },
        { 3, 0, 1, 7, { 1006, 0 }, "24 steps on the second page" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        probe.set ("bars", (float) c.bars);
        probe.set ("resolution", (float) c.resolution);
        content.timerCallback();
        content.showPage (c.page);

        EXPECT_EQ (content.patternPage, c.page);
        EXPECT_EQ (onPage (content.grid.cells[0][8]).getX(), c.column8.x);
        EXPECT_EQ (content.grid.cells[0][8].getWidth(), c.column8.width);
        for (int column = 0; column < 16; ++column)
        {
            // A column past the last step is hidden as well as empty, in the cells and in the
            // labels above them. 24 steps leave 16 to 23 for the second page, so columns 0 to 7
            // show there.
            EXPECT_EQ (content.grid.cells[3][column].isVisible(), column <= c.lastVisibleColumn) << column;
            EXPECT_EQ (content.grid.stepLabels[(size_t) column].isVisible(), column <= c.lastVisibleColumn) << column;
        }
    }
}

TEST_F (MainPageLayoutOnPage, aPatternPageLeftBeyondThePatternIsClampedWhenLaidOut)
{
    auto& content = page (1040, 840);
    probe.set ("bars", 8.0f);
    content.timerCallback();
    content.showPage (7);
    // Makes sure the page really moved. Had it stayed at 0, the check after the resize would pass
    // without showing a clamp.
    ASSERT_EQ (content.patternPage, 7);

    // The bar count drops outside the editor; a layout comes before the next refresh.
    probe.set ("bars", 1.0f);
    // The width has to differ from 1040, because JUCE calls resized only when the size changes.
    // The timer callback is left out on purpose, so the layout itself must notice the shorter
    // pattern.
    content.setSize (1100, 840);

    EXPECT_EQ (content.patternPage, 0);
    // One bar of 16 steps at this width: (1100 - 426) / 16 = 42.125, so the first cell is 42 wide.
    EXPECT_EQ (onPage (content.grid.cells[0][0]), Area (376, 212, 42, 28));
    EXPECT_EQ (onPage (content.grid.cells[0][15]).getRight(), 1100 - 38);
}
