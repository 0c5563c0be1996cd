/*
 * Builds the row of editing and paging buttons and passes their clicks to the owning page, which
 * holds the undo manager, the pattern edits and the current page number. The bar keeps no copy of
 * that state; only Follow's toggle state lives in its button. Positions come from the shared
 * layout, so the row moves with the height of the grid above it.
 */
#include "editor/mainpage/BottomBar.h"

#include "Plugin.h"
#include "editor/EditorContent.h"

namespace drumsUI
{
BottomBar::BottomBar (EditorContent& owner) : page (owner)
{
    addButton (*this, clearLaneButton, "clear-lane", "Remove hits from the selected drum lane. Undo edit restores them.");
    clearLaneButton.onClick = [this] { page.clearLane(); };
    addButton (*this, clearPatternButton, "clear-pattern",
               "Clear hits from all drums and all 256 steps, including hidden pages. Sounds stay unchanged. Undo edit "
               "restores the pattern.");
    clearPatternButton.onClick = [this] { page.clearPattern(); };
    addButton (*this, undoButton, "undo", "Undo the last edit, drum sound roll, wavetable reset or Load empty.");
    undoButton.onClick = [this]
    {
        page.undoManager.undo();
        // Runs the page's periodic update at once, so that the controls need not wait for the next
        // tick to show the restored values.
        page.timerCallback();
    };
    addButton (*this, redoButton, "redo", "Redo the last edit or Load empty.");
    redoButton.onClick = [this]
    {
        page.undoManager.redo();
        page.timerCallback();
    };

    addButton (*this, previousPageButton, "previous-page", "Show the previous 16 steps.");
    // Pages count from 0, and the target is not limited to a range here.
    previousPageButton.onClick = [this] { page.showPage (page.patternPage - 1); };
    addComboBox (*this, pageBox, "page-choice", "Visible pattern page", {});
    // Item IDs start at 1 because 0 means no selection in a combo box: ID 3 opens page 2, steps 33
    // to 48.
    pageBox.onChange = [this] { page.showPage (pageBox.getSelectedId() - 1); };
    addButton (*this, nextPageButton, "next-page", "Show the next 16 steps.");
    nextPageButton.onClick = [this] { page.showPage (page.patternPage + 1); };
    addButton (*this, repeatButton, "repeat-page",
               "Copy all twelve lanes and hit details on this page onto the next page. Undo edit restores the destination.");
    repeatButton.onClick = [this] { page.repeatPage(); };
    addButton (*this, followButton, "follow-page", "Keep the playing step visible. Turning pages manually turns Follow off.");
    // The button has no click handler here: its toggle state is the setting, and startStepPaint
    // switches it off directly.
    followButton.setClickingTogglesState (true);

    swing = std::make_unique<Control> (page.drums, "Swing", "swing", Unit::percent,
                                       "Delay alternate steps at the selected resolution for a looser groove.", true);
    addAndMakeVisible (*swing);
}

void BottomBar::resized()
{
    // The x positions below are fixed, 6 units apart except for 8 between Redo and the page
    // arrows, so widening a button means moving those to its right.
    const int y = layout.bottomBarTop(), height = 32;
    put (clearLaneButton, { 24, y, 88, height });
    put (clearPatternButton, { 118, y, 112, height });
    put (undoButton, { 236, y, 76, height });
    put (redoButton, { 318, y, 52, height });
    put (previousPageButton, { 378, y, 26, height });
    put (pageBox, { 410, y, 140, height });
    put (nextPageButton, { 556, y, 26, height });
    put (repeatButton, { 588, y, 110, height });
    put (followButton, { 704, y, 68, height });
    // The right edge falls at width - 24, matching the left margin of the row.
    put (*swing, { layout.width - 230, 151 + layout.gridHeight, 206, 54 });
}
} // namespace drumsUI
