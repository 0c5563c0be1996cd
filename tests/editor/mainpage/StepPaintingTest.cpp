/*
 * Tests drawing and erasing hits in the step grid with mouse strokes, clicks and keys. A press on
 * an empty cell starts a painting stroke and a press on a filled one an erasing stroke; drags
 * extend it cell by cell, and the release closes it as one undo step. WriteLog records which
 * parameters were written and in what order, so a test can also show that a cell was left alone.
 * The page takes up parameters set by the probe in timerCallback, which the tests call before they
 * rely on a new pattern length or a redrawn grid.
 */
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

namespace
{
// The ids keep the order of the steps given, because the tests compare them with the order of the
// writes and not only with the set.
juce::StringArray onIDs (int voice, std::initializer_list<int> steps)
{
    juce::StringArray ids;
    for (int step : steps)
        ids.add (Radir::stepID (voice, step, "on"));
    return ids;
}
} // namespace

/** The grid on a real window: strokes, clicks and keys come through the window as a user's do. */
class StepPainting : public EditorFixture
{
protected:
    void SetUp() override { open (true); }

    EditorContent& content() { return editor->content; }
    drumsUI::StepButton& cell (int voice, int column) { return content().grid.cells[voice][column]; }
    // Plain values are 0 or 1; the threshold in the middle keeps the check clear of rounding.
    bool on (int voice, int step) const { return probe (Radir::stepID (voice, step, "on")) > 0.5f; }
    juce::String status() const { return content().statusLabel.getText(); }
    juce::String undoName() const { return content().undoManager.getUndoDescription(); }
    EditorContent& content() const { return editor->content; }

    /** Presses one cell, drags through the others in turn and lets go over the last. */
    void stroke (std::initializer_list<std::pair<int, int>> cells)
    {
        input.wait();
        // The list needs at least one cell. With exactly one, the drag loop is skipped and the
        // stroke is a press and a release on the same cell.
        auto path = cells.begin();
        input.press (cell (path->first, path->second));
        // Each entry becomes a single drag event, however far apart two cells lie, so the page has
        // to fill in the cells between them.
        for (++path; path != cells.end(); ++path)
            input.dragTo (cell (path->first, path->second), cell (path->first, path->second).getLocalBounds().toFloat().getCentre());
        const auto last = *(cells.end() - 1);
        input.release (cell (last.first, last.second));
    }

    /** A press event on a component, for presses the pointer cannot make (on a hidden cell). */
    static juce::MouseEvent pressOn (juce::Component& target)
    {
        const auto now = juce::Time::getCurrentTime();
        // A left press at the component's origin with a click count of 1. It goes straight to the
        // page's paint methods, so it works on a cell that is disabled or not under the pointer.
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f,
                 0.0f, 0.0f, 0.0f, &target, &target, now, {}, now, 1, false };
    }

    ParameterProbe probe { radir->parameters };
};

TEST_F (StepPainting, aStrokeFillsTheEmptyCellsItCrossesOnceEachAsOneUndoStep)
{
    probe.set (Radir::stepID (2, 3, "on"), 1.0f);
    probe.set (Radir::stepID (2, 4, "vel"), 0.3f);
    content().bottomBar.followButton.setToggleState (true, juce::dontSendNotification);
    WriteLog log (*radir);

    // Back over cells it already handled: they are not touched again.
    stroke ({ { 2, 1 }, { 2, 2 }, { 2, 5 }, { 2, 2 }, { 2, 6 } });

    // The jump from 2 to 5 crosses 3 and 4, but 3 already holds a hit and is not written. The way
    // back to 2 and out again to 6 passes handled cells, so 6 is the only new write.
    EXPECT_EQ (log.writeOrder(), onIDs (2, { 1, 2, 4, 5, 6 }));
    for (int step : { 1, 2, 3, 4, 5, 6 })
        EXPECT_TRUE (on (2, step)) << step;
    EXPECT_FALSE (on (2, 0));
    EXPECT_FALSE (on (2, 7));
    EXPECT_FLOAT_EQ (probe (Radir::stepID (2, 4, "vel")), 0.3f) << "a painted hit keeps the step's velocity";
    for (const auto& id : log.writeOrder())
        EXPECT_TRUE (log.oneGesture (id)) << id;

    EXPECT_EQ (status(), "5 hits added. Undo edit restores the whole stroke.");
    EXPECT_EQ (undoName(), "Paint steps");
    EXPECT_FALSE (content().bottomBar.followButton.getToggleState()) << "painting keeps the page still";
    EXPECT_EQ (content().selectedVoice, 2);
    EXPECT_EQ (content().selectedStep, 6);
    EXPECT_TRUE (cell (2, 4).getToggleState());

    ASSERT_TRUE (content().undoManager.undo());
    // The undo changes the parameters; the buttons follow only when the page refreshes, which the
    // last check of this test needs.
    content().timerCallback();
    EXPECT_FALSE (content().undoManager.canUndo()) << "the whole stroke was one step";
    for (int step : { 1, 2, 4, 5, 6 })
        EXPECT_FALSE (on (2, step)) << step;
    EXPECT_TRUE (on (2, 3));
    EXPECT_FALSE (cell (2, 4).getToggleState()) << "the grid follows the undo";
}

TEST_F (StepPainting, aStrokeFromAFilledCellErasesAndLeavesEmptyCellsAlone)
{
    for (int step : { 8, 9, 11, 12 })
        probe.set (Radir::stepID (7, step, "on"), 1.0f);
    WriteLog log (*radir);

    stroke ({ { 7, 8 }, { 7, 12 } });

    // The single drag from 8 to 12 also crosses 10. That cell is empty, so an erasing stroke
    // writes nothing to it, and the count in the message is 4 and not 5.
    EXPECT_EQ (log.writeOrder(), onIDs (7, { 8, 9, 11, 12 }));
    for (int step : { 8, 9, 10, 11, 12 })
        EXPECT_FALSE (on (7, step)) << step;
    EXPECT_EQ (status(), "4 hits erased. Undo edit restores the whole stroke.");
    EXPECT_EQ (undoName(), "Erase steps");
    content().undoManager.undo();
    for (int step : { 8, 9, 11, 12 })
        EXPECT_TRUE (on (7, step)) << step;
    EXPECT_FALSE (on (7, 10));
}

TEST_F (StepPainting, aFastDragPaintsEveryCellOnItsLineInTheOrderOfTheDrag)
{
    // One mouse event from column 13 to column 3, then one straight down four lanes.
    WriteLog log (*radir);
    stroke ({ { 5, 13 }, { 5, 3 } });
    // The cells come in the direction of the drag, 13 down to 3, which makes 11 writes from one
    // mouse event.
    EXPECT_EQ (log.writeOrder(), onIDs (5, { 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3 }));
    EXPECT_EQ (content().selectedStep, 3) << "the cell selected afterwards is the last one reached";
    EXPECT_EQ (status(), "11 hits added. Undo edit restores the whole stroke.");

    // Lanes run in display order: from voice 1 down to voice 5 the pointer crosses 8, 2, 3, 4, 6 and 9.
    probe.set (Radir::stepID (5, 9, "on"), 1.0f);
    // Created after the probe has filled step 9 of voice 5, so that this write does not show up in
    // the order checked below.
    WriteLog down (*radir);
    stroke ({ { 1, 9 }, { 5, 9 } });
    juce::StringArray crossed;
    // Rows 3 to 9 are the seven lanes that get a hit. Row 10 is voice 5, where the pointer ends on
    // a filled cell, so it is left out.
    for (int row = 3; row < 10; ++row)
        crossed.add (Radir::stepID (Radir::displayOrder[row], 9, "on"));
    // These two pin the rows of the first and last lane; if the display order changes, the test
    // stops here instead of failing on a confusing list.
    ASSERT_EQ (Radir::displayOrder[3], 1);
    ASSERT_EQ (Radir::displayOrder[10], 5);
    EXPECT_EQ (down.writeOrder(), crossed) << "the filled cell at the end is left as it is";
    EXPECT_EQ (content().selectedVoice, 5);

    // The margins between cells belong to no cell: a drag along the gap between two lanes paints
    // only the pressed cell.
    WriteLog gap (*radir);
    const auto& pressed = cell (9, 2);
    input.wait();
    input.press (cell (9, 2));
    // One pixel above the bottom edge is still inside the button's bounds but counts as margin.
    // The pointer first goes down into that strip and then along it, so the line to column 12
    // touches no cell's painted area.
    input.dragTo (cell (9, 2), { pressed.getWidth() / 2.0f, pressed.getHeight() - 1.0f });
    input.dragTo (cell (9, 12), { cell (9, 12).getWidth() / 2.0f, cell (9, 12).getHeight() - 1.0f });
    input.release (cell (9, 12), juce::Point<float> { cell (9, 12).getWidth() / 2.0f, cell (9, 12).getHeight() - 1.0f });
    EXPECT_EQ (gap.writeOrder(), onIDs (9, { 2 }));
}

TEST_F (StepPainting, addedHitsAreAuditionedOnlyWithAuditionEditsAndErasingIsSilent)
{
    // Reads the pending request and resets it to -1 in one step, so each check sees only what was
    // requested since the one before.
    auto request = [this] { return radir->editAudition.exchange (-1); };

    stroke ({ { 4, 0 } });
    EXPECT_EQ (request(), -1) << "Audition edits is off";

    probe.set ("auditionEdits", 1.0f);
    input.wait();
    input.press (cell (4, 6));
    // A request packs the voice and the step into one number, voice * 256 + step: 4 * 256 + 6 =
    // 1030 here and 1031 for the next cell.
    EXPECT_EQ (request(), 4 * 256 + 6);
    input.dragTo (cell (4, 7), cell (4, 7).getLocalBounds().toFloat().getCentre());
    EXPECT_EQ (request(), 4 * 256 + 7);
    // One pixel to the right stays in the same cell, so the drag event arrives without reaching
    // anything new.
    input.dragTo (cell (4, 7), cell (4, 7).getLocalBounds().toFloat().getCentre().translated (1.0f, 0.0f));
    EXPECT_EQ (request(), -1) << "a cell is heard once";
    input.release (cell (4, 7));

    // Both cells were filled by the stroke above, so this press on a filled cell starts an erasing
    // stroke.
    stroke ({ { 4, 6 }, { 4, 7 } });
    EXPECT_FALSE (on (4, 6));
    EXPECT_EQ (request(), -1) << "erasing is silent";

    content().undoManager.undo();
    // Undo brings the two hits back, yet that is not an edit to be heard.
    EXPECT_EQ (request(), -1) << "undo is silent";
}

TEST_F (StepPainting, turningThePageOrReplacingThePatternEndsTheStrokeWithWhatItPainted)
{
    probe.set ("bars", 2.0f);
    content().timerCallback();

    input.wait();
    input.press (cell (1, 0));
    input.dragTo (cell (1, 3), cell (1, 3).getLocalBounds().toFloat().getCentre());
    // Turning the page gives the same buttons other steps: column 6 now stands for step 22. If the
    // stroke went on, it would paint on the second page.
    content().showPage (1);
    input.dragTo (cell (1, 6), cell (1, 6).getLocalBounds().toFloat().getCentre());
    EXPECT_FALSE (content().strokeActive);
    input.release (cell (1, 6));
    // Covers both pages: columns 0 to 3 of the first were painted before the turn, and nothing may
    // follow, neither on that page nor at 16 and above.
    for (int step = 0; step < 32; ++step)
        EXPECT_EQ (on (1, step), step < 4) << step;
    EXPECT_EQ (undoName(), "Paint steps");
    content().undoManager.undo();
    EXPECT_FALSE (on (1, 0));
    EXPECT_FALSE (content().undoManager.canUndo());

    // A bar change in the middle of a stroke closes the stroke's step first.
    content().showPage (0);
    input.wait();
    input.press (cell (3, 2));
    input.dragTo (cell (3, 4), cell (3, 4).getLocalBounds().toFloat().getCentre());
    // The stroke is still held when the length changes. Its transaction has to end first, or its
    // hits and the bar change would be undone together.
    content().changePatternBars (1);
    input.dragTo (cell (3, 8), cell (3, 8).getLocalBounds().toFloat().getCentre());
    input.release (cell (3, 8));
    EXPECT_EQ (undoName(), "Change pattern bars");
    // The drag after the change runs from column 4 to 8, so a hit on 5 would mean that the stroke
    // was still painting.
    EXPECT_FALSE (on (3, 5));
    content().undoManager.undo();
    // The first undo takes back the bar change alone and leaves the stroke as the next step.
    EXPECT_EQ (undoName(), "Paint steps");
    content().undoManager.undo();
    EXPECT_FALSE (on (3, 2));
    EXPECT_FALSE (on (3, 4));
}

TEST_F (StepPainting, aRecordedTakeEndsTheStrokeAndClearsTheHistory)
{
    input.wait();
    input.press (cell (6, 0));
    input.dragTo (cell (6, 2), cell (6, 2).getLocalBounds().toFloat().getCentre());
    // Raising the counter stands in for a hit recorded during the stroke; the page notices it at
    // the next refresh.
    ++radir->recordedHits;
    content().timerCallback();
    EXPECT_FALSE (content().strokeActive);
    EXPECT_FALSE (content().undoManager.canUndo());

    input.dragTo (cell (6, 5), cell (6, 5).getLocalBounds().toFloat().getCentre());
    input.release (cell (6, 5));
    // Clearing the history does not take the painted hits back. They stay in the pattern and can
    // no longer be undone.
    EXPECT_TRUE (on (6, 2));
    EXPECT_FALSE (on (6, 3)) << "the ended stroke paints no more";
    // The release of a stroke that has already ended must not open a new undo step either.
    EXPECT_FALSE (content().undoManager.canUndo());
}

TEST_F (StepPainting, aPressBeyondThePatternStartsNoStroke)
{
    // Three bars of eight: the second page holds steps 16 to 23 in its first eight columns.
    probe.set ("resolution", 0.0f);
    // 3 * 8 = 24 steps, so on the second page column 7 is step 23, the last one, and column 8
    // would be step 24.
    probe.set ("bars", 3.0f);
    content().timerCallback();
    content().showPage (1);
    EXPECT_FALSE (cell (0, 8).isEnabled());

    WriteLog log (*radir);
    // Called directly because a disabled cell gets no press from the window; the page has to check
    // the pattern's length itself.
    content().startStepPaint (0, 8, pressOn (cell (0, 8)));
    EXPECT_FALSE (content().strokeActive);
    // Column 3 is a valid cell, so only the missing stroke keeps this drag from painting.
    content().dragStepPaint (pressOn (cell (0, 3)));
    content().endStepPaint();
    EXPECT_TRUE (log.writeOrder().isEmpty());
    EXPECT_FALSE (content().undoManager.canUndo());

    stroke ({ { 0, 7 } });
    EXPECT_TRUE (on (0, 23));
}

TEST_F (StepPainting, clickAndSpaceToggleWhileReturnRightAndShiftClicksInspect)
{
    probe.set ("auditionEdits", 1.0f);

    // A click is a stroke of one cell.
    input.click (cell (8, 4));
    EXPECT_TRUE (on (8, 4));
    EXPECT_EQ (status(), "1 hits added. Undo edit restores the whole stroke.");
    EXPECT_EQ (undoName(), "Paint steps");
    // 8 * 256 + 4 = 2052. Reading it also clears the request, so the checks after the Space key
    // start from -1.
    EXPECT_EQ (radir->editAudition.exchange (-1), 8 * 256 + 4);

    // Space toggles the focused cell as one step; only adding is heard.
    WriteLog log (*radir);
    EXPECT_TRUE (input.key (cell (8, 5), juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (on (8, 5));
    EXPECT_EQ (undoName(), "Toggle step");
    EXPECT_EQ (radir->editAudition.exchange (-1), 8 * 256 + 5);
    EXPECT_EQ (content().selectedStep, 5);
    EXPECT_TRUE (input.key (cell (8, 5), juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (on (8, 5));
    EXPECT_EQ (radir->editAudition.exchange (-1), -1);
    // On and off are two writes, each inside a gesture of its own, and none may happen outside a
    // gesture.
    EXPECT_EQ (log.gestured (Radir::stepID (8, 5, "on")), 2);
    EXPECT_EQ (log.begins (Radir::stepID (8, 5, "on")), 2);
    EXPECT_EQ (log.bare (Radir::stepID (8, 5, "on")), 0);

    // The middle button reaches the click handler too.
    input.click (cell (8, 6), std::nullopt, juce::ModifierKeys::middleButtonModifier);
    // The name below tells the two routes apart: a left click is recorded as painting, this one as
    // a toggle.
    EXPECT_TRUE (on (8, 6));
    EXPECT_EQ (undoName(), "Toggle step");

    // Inspecting selects the cell and opens the step tab without changing it.
    struct Inspect
    {
        const char* how;
        int column;
        std::function<void (SyntheticInput&, juce::Component&)> act;
    };
    // Each way has its own column, so the selected step shows that this very action moved the
    // selection.
    const Inspect ways[] = {
        { "Return", 9, [] (SyntheticInput& in, juce::Component& c) { EXPECT_TRUE (in.key (c, juce::KeyPress (juce::KeyPress::returnKey))); } },
        { "right-click", 10, [] (SyntheticInput& in, juce::Component& c) { in.rightClick (c); } },
        { "Shift-click", 11, [] (SyntheticInput& in, juce::Component& c) { in.click (c, std::nullopt, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier); } },
        { "Ctrl-click", 12, [] (SyntheticInput& in, juce::Component& c) { in.click (c, std::nullopt, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier); } },
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.how);
        // Set back each time, otherwise the tab opened by the previous way would let the check for
        // 3 pass.
        content().inspectorTab = 0;
        WriteLog none (*radir);
        way.act (input, cell (3, way.column));
        EXPECT_TRUE (none.writeOrder().isEmpty());
        EXPECT_EQ (content().selectedVoice, 3);
        EXPECT_EQ (content().selectedStep, way.column);
        EXPECT_EQ (content().inspectorTab, 3);
        // Still the name left by the middle click: inspecting must not start an undo step.
        EXPECT_EQ (undoName(), "Toggle step");
    }

    // A disabled cell takes no key.
    probe.set ("resolution", 0.0f);
    content().timerCallback();
    EXPECT_FALSE (cell (0, 12).isEnabled());
    // The key goes straight to the cell, past the window's focus handling. By returning false the
    // cell reports that it did not consume the key.
    EXPECT_FALSE (cell (0, 12).keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (on (0, 12));
}
