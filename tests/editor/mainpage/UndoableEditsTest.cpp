/*
 * Checks which changes made through the editor's content enter the undo history and which stay
 * out. A change goes in through edit, changeTempo or a control's callback; the tests then read the
 * parameter through the probe and the step's name from the undo manager, and walk back and forth
 * to see the values return.
 */
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

class UndoableEdits : public EditorFixture
{
protected:
    EditorContent& content() { return editor->content; }
    ParameterProbe probe { radir->parameters };
};

TEST_F (UndoableEdits, anEditIsOneNamedStepThatTheGridShowsAtOnceAndUndoAndRedoWalk)
{
    open();
    auto& cell = content().grid.cells[4][2];
    EXPECT_FALSE (cell.getToggleState());

    // Each entry gives a parameter, its old value and its new one. Undo returns to the old values,
    // redo to the new, and both parameters travel in one step.
    content().edit ({ { Radir::id (4, "s2on"), 0.0f, 1.0f }, { Radir::id (4, "s2vel"), 0.8f, 0.5f } }, "Toggle step", -1);
    EXPECT_EQ (content().undoManager.getUndoDescription(), "Toggle step");
    EXPECT_TRUE (cell.getToggleState()) << "the refresh ran without waiting for the timer";
    EXPECT_FLOAT_EQ (cell.velocity, 0.5f);
    EXPECT_TRUE (find ("undo").isEnabled());
    EXPECT_FALSE (find ("redo").isEnabled());

    find<juce::Button> ("undo").onClick();
    EXPECT_FLOAT_EQ (probe (Radir::id (4, "s2on")), 0.0f);
    EXPECT_FALSE (cell.getToggleState());
    EXPECT_TRUE (find ("redo").isEnabled());

    content().undoManager.redo();
    EXPECT_FLOAT_EQ (probe (Radir::id (4, "s2vel")), 0.5f);
}

TEST_F (UndoableEdits, tempoChangesAreUndoStepsAndDirectWritesStayOutOfTheHistory)
{
    open();
    WriteLog log (*radir);
    content().changeTempo (133.5f, "Type tempo");
    EXPECT_FLOAT_EQ (probe ("bpm"), 133.5f);
    EXPECT_TRUE (log.oneGesture ("bpm"));
    EXPECT_EQ (content().undoManager.getUndoDescription(), "Type tempo");
    content().undoManager.undo();
    EXPECT_FLOAT_EQ (probe ("bpm"), 120.0f);

    // The undone tempo could still be redone. Without clearing, canRedo below would be true for a
    // reason unrelated to "swing".
    content().undoManager.clearUndoHistory();
    content().setParameter ("swing", 0.4f);
    EXPECT_FLOAT_EQ (probe ("swing"), 0.4f);
    EXPECT_TRUE (log.oneGesture ("swing"));
    EXPECT_FALSE (content().undoManager.canUndo());
    EXPECT_FALSE (content().undoManager.canRedo());
}

TEST_F (UndoableEdits, resettingAShapeIsOneStepWithItsMessage)
{
    open();
    // Set directly, so this value is no undo step of its own; the reset must remember it for undo
    // to bring 0.7 back.
    probe.set (Radir::id (6, "fold"), 0.7f);
    content().soundStudio.onResetShape (6);

    EXPECT_FLOAT_EQ (probe (Radir::id (6, "fold")), 0.0f);
    EXPECT_EQ (content().undoManager.getUndoDescription(), "Reset wavetable shape");
    EXPECT_EQ (content().statusLabel.getText(),
               "Wavetable shape reset. Undo edit restores the previous custom table and shape settings.");
    EXPECT_TRUE (find ("undo").isEnabled());
    content().undoManager.undo();
    EXPECT_FLOAT_EQ (probe (Radir::id (6, "fold")), 0.7f);
}
