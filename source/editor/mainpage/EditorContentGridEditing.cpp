/*
 * Turns clicks and drags on the beat grid into undoable parameter edits. A click goes through
 * toggleStep and is a transaction of its own; a drag runs startStepPaint, dragStepPaint for each
 * movement and then endStepPaint, with paintCell adding each change to one shared transaction. The
 * start of a stroke records the page, length, bar division and pattern generation, and the stroke
 * ends once any of them differs.
 */
#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/mainpage/PatternPages.h"
#include "editor/mainpage/StrokePath.h"

#include <algorithm>

// Toggling and painting steps on the grid. Both change only a step's "on": the hit plays with the
// velocity and details the step already holds.

namespace
{
struct CrossedCell
{
    int voice, column;
    // Sort key: where the pointer's path meets the cell.
    float along;
};
} // namespace

void EditorContent::toggleStep (int voice, int column)
{
    // Column 5 on page 2 is step 37, counted from 0.
    const int step = patternPages::stepsPerPage * patternPage + column;
    if (step >= geometry().length)
        return;

    const auto id = Radir::stepID (voice, step, "on");
    const float before = load (drums.stepValues[voice][step][Radir::stepOn]);
    const bool adding = ! isOn (before);
    edit ({ { id, before, adding ? 1.0f : 0.0f } }, "Toggle step", -1);
    select (voice, step, false);
    if (adding)
        auditionEdit (voice, step);
}

// Voice and step travel as one number in a single atomic exchange, so a reader can't pair the
// voice of one edit with the step of another. A newer request replaces the older one.
void EditorContent::auditionEdit (int voice, int step)
{
    if (juce::isPositiveAndBelow (voice, numVoices) && step >= 0 && step < geometry().length
        && isOn (drums.rawValue ("auditionEdits")))
        drums.editAudition.exchange (voice * maxSteps + step);
}

void EditorContent::startStepPaint (int voice, int column, const juce::MouseEvent& event)
{
    // Closes a stroke that is still open, so that its changes keep their own undo step.
    endStepPaint();

    // A page that moved under the pointer would paint cells the user never pointed at.
    bottomBar.followButton.setToggleState (false, juce::dontSendNotification);
    // Must run before the values below are recorded, since it may change what the page shows.
    timerCallback();

    const auto pattern = geometry();
    strokePage = patternPage;
    strokeLength = pattern.length;
    strokeStepsPerBar = pattern.stepsPerBar;
    strokeGeneration = drums.patternGeneration.load();

    const int step = patternPages::stepsPerPage * strokePage + column;
    // Leaves strokeActive false, so the drags that follow do nothing.
    if (step >= strokeLength)
        return;

    for (auto& row : strokeVisited)
        std::fill (std::begin (row), std::end (row), false);
    // The first cell decides for the whole stroke: starting on an empty step adds, starting on a
    // filled one erases.
    strokeAdds = ! isOn (drums.stepValues[voice][step][Radir::stepOn]);
    strokeActive = true;
    strokeCount = 0;
    strokeLast = event.getEventRelativeTo (this).position;

    undoManager.beginNewTransaction (strokeAdds ? "Paint steps" : "Erase steps");
    paintCell (voice, column);
    select (voice, step, false);
}

void EditorContent::paintCell (int voice, int column)
{
    auto& visited = strokeVisited[voice][column];
    if (visited)
        return;
    // Marked before any test, so crossing a cell again in the same stroke has no effect.
    visited = true;

    const int step = patternPages::stepsPerPage * strokePage + column;
    if (step >= strokeLength)
        return;

    const float before = load (drums.stepValues[voice][step][Radir::stepOn]);
    const float target = strokeAdds ? 1.0f : 0.0f;
    // A step already in the wanted state adds no undo action, isn't counted and makes no sound.
    if (before == target)
        return;

    // No transaction of its own: the change joins the stroke's step.
    undoManager.perform (new drumsUI::ParameterEdit (drums, { { Radir::stepID (voice, step, "on"), before, target } }, -1));
    // The stroke doesn't call timerCallback for each cell, so the button is set by hand.
    grid.cells[voice][column].setToggleState (strokeAdds, juce::dontSendNotification);
    ++strokeCount;

    if (strokeAdds)
        auditionEdit (voice, step);
}

void EditorContent::dragStepPaint (const juce::MouseEvent& event)
{
    if (! strokeActive)
        return;

    const auto pattern = geometry();
    if (page != MainPage::beatGrid || patternPage != strokePage || pattern.length != strokeLength || pattern.stepsPerBar != strokeStepsPerBar
        || drums.patternGeneration.load() != strokeGeneration)
    {
        endStepPaint();
        return;
    }

    const auto to = event.getEventRelativeTo (this).position;
    // The whole segment since the last event is tested, because a fast drag can jump over cells
    // between two events.
    const auto from = strokeLast;

    std::vector<CrossedCell> crossed;
    for (int v = 0; v < numVoices; ++v)
        for (int c = 0; c < MainPageLayout::columnCount; ++c)
        {
            const auto& cell = grid.cells[v][c];
            const auto body = drumsUI::StepButton::body (grid.onPage (cell)).toFloat();
            if (cell.isVisible() && cell.isEnabled() && strokePath::crosses (body, from, to))
                crossed.push_back ({ v, c, strokePath::along (body, from, to) });
        }
    // Cells were collected lane by lane; sorting puts them in the order the pointer met them,
    // which also makes the last one the new selection.
    std::stable_sort (crossed.begin(), crossed.end(), [] (const CrossedCell& a, const CrossedCell& b) { return a.along < b.along; });

    for (const auto& cell : crossed)
        paintCell (cell.voice, cell.column);
    strokeLast = to;

    if (! crossed.empty())
        select (crossed.back().voice, patternPages::stepsPerPage * strokePage + crossed.back().column, false);
}

void EditorContent::endStepPaint()
{
    if (! strokeActive)
        return;
    // Cleared first, so a repeated call returns at the check above.
    strokeActive = false;

    // Closes the stroke's step; a stroke that changed nothing left none.
    undoManager.beginNewTransaction();
    timerCallback();
    setStatus (juce::String (strokeCount) + (strokeAdds ? " hits added. " : " hits erased. ")
               + "Undo edit restores the whole stroke.");
}
