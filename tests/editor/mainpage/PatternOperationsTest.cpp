/*
 * Checks the edits that rework a whole pattern: changing its bars or resolution, clearing a lane
 * or everything, repeating a page and undoing a recorded take. The tests write step parameters
 * straight through the probe, run an operation from its control or by a direct call, then compare
 * parameters, undo name and status text. A WriteLog is created right before the operation it
 * measures, so that the setup is not counted. Recorded hits wait in the processor's queue until a
 * refresh, a clear or an undo of the take drains them, so the moment at which timerCallback runs
 * is part of what is tested.
 */
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

namespace
{
// "on" has to stay first: expectCellCleared handles it separately and starts its loop at index 1.
const char* const fields[] = { "on", "vel", "pitch", "gate", "prob", "accent" };
// A bit mask in the state tree with one bit for each bar that counts as filled: 15 for four bars,
// 31 for five. It lets a bar that was silenced on purpose be told from one never used.
const juce::Identifier knownBars { "patternKnownBars" };

/** A cell with every field away from its default, told apart by voice and step. */
void writeDetailedHit (const ParameterProbe& probe, int voice, int step)
{
    probe.set (Radir::stepID (voice, step, "on"), 1.0f);
    // Step 17 gets 0.42. The remainder keeps the velocity between 0.25 and 0.74, below the 0.8
    // that an untouched cell has; steps 50 apart share a value.
    probe.set (Radir::stepID (voice, step, "vel"), 0.25f + 0.01f * (float) (step % 50));
    // Runs from -6 for voice 0 to 5 for voice 11. Voice 6 would get 0 and no longer stand out, and
    // no test here passes it.
    probe.set (Radir::stepID (voice, step, "pitch"), (float) (voice - 6));
    probe.set (Radir::stepID (voice, step, "gate"), 0.5f);
    probe.set (Radir::stepID (voice, step, "prob"), 0.75f);
    probe.set (Radir::stepID (voice, step, "accent"), 1.0f);
}
} // namespace

class PatternOperations : public EditorFixture
{
protected:
    void SetUp() override { open (true); }

    EditorContent& content() const { return editor->content; }
    bool on (int voice, int step) const { return probe (Radir::stepID (voice, step, "on")) > 0.5f; }
    juce::String status() const { return content().statusLabel.getText(); }
    // Names the step that the next undo would take back, so an unchanged name after an operation
    // shows that it added no step of its own.
    juce::String undoName() const { return content().undoManager.getUndoDescription(); }

    /** Chooses in a combo box as the user does. */
    void choose (const char* id, int itemID) { find<juce::ComboBox> (id).setSelectedId (itemID, juce::sendNotificationSync); }

    /** Every written parameter in one gesture of its own, "record" excepted. */
    static void expectOneGestureEach (const WriteLog& log)
    {
        // The operations switch "record" off as well; that write is counted separately through
        // log.bare.
        for (const auto& id : log.written())
            if (id != "record")
            {
                EXPECT_TRUE (log.oneGesture (id)) << id;
            }
    }

    void expectCellsEqual (int voice, int stepA, int stepB) const
    {
        // Compared exactly, without a tolerance, because a copied cell must carry the very same
        // values. Two empty cells pass as well.
        for (const char* field : fields)
            EXPECT_EQ (probe (Radir::stepID (voice, stepA, field)), probe (Radir::stepID (voice, stepB, field)))
                << "voice " << voice << " steps " << stepA << " and " << stepB << " " << field;
    }

    void expectCellCleared (int voice, int step) const
    {
        // Compared with 0 and not with its default, so a cleared cell has to be silent whatever
        // the default of "on" is.
        EXPECT_FLOAT_EQ (probe (Radir::stepID (voice, step, "on")), 0.0f) << step;
        for (int k = 1; k < 6; ++k)
        {
            const auto id = Radir::stepID (voice, step, fields[k]);
            EXPECT_FLOAT_EQ (probe (id), probe.defaultOf (id)) << id;
        }
    }

    ParameterProbe probe { radir->parameters };
};

TEST_F (PatternOperations, moreBarsRepeatThePhraseAndUndoRestoresLengthCellsAndMask)
{
    ASSERT_FALSE (radir->parameters.state.hasProperty (knownBars)) << "a new kit has no mask";
    probe.set ("bars", 2.0f);
    // The hits include the first cell of the first voice and the last cell of the last voice in
    // two bars, so a copy that falls short at either end is noticed.
    for (auto [voice, step] : { std::pair { 0, 0 }, { 0, 8 }, { 3, 17 }, { 11, 31 } })
        writeDetailedHit (probe, voice, step);
    content().timerCallback();

    const int generation = radir->patternGeneration.load();
    WriteLog log (*radir);
    choose ("bars", 4);

    EXPECT_FLOAT_EQ (probe ("bars"), 4.0f);
    // The two-bar phrase is 32 steps long, so step 17 must reappear at 49 and step 31 at 63. Empty
    // cells are compared too.
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < 32; ++s)
            expectCellsEqual (v, 32 + s, s);
    EXPECT_EQ (radir->parameters.state[knownBars], juce::var (15));
    EXPECT_EQ (status(), "2 new bars repeated from the current phrase. Existing later bars kept. BPM unchanged; Undo edit restores the previous pattern.");
    EXPECT_EQ (undoName(), "Change pattern bars");
    EXPECT_EQ (radir->patternGeneration.load(), generation + 1);
    EXPECT_EQ (content().knownSteps, 64) << "the grid follows at once";
    EXPECT_EQ (content().bottomBar.pageBox.getNumItems(), 4);

    // Only what differs is written: the 24 fields of the four hits' copies, and the bar count.
    expectOneGestureEach (log);
    // 24 step fields, "bars" and "record" make 26.
    EXPECT_EQ (log.written().size(), 4 * 6 + 2);
    EXPECT_EQ (log.bare ("record"), 1);

    WriteLog undoLog (*radir);
    ASSERT_TRUE (content().undoManager.undo());
    // The grid followed the combo box at once, but after a plain undo the refresh is run before
    // the grid length and the box are read.
    content().timerCallback();
    EXPECT_FLOAT_EQ (probe ("bars"), 2.0f);
    // Undo must remove the property and not set it to some number, because a missing mask makes
    // the next longer pattern look for edits in the later bars.
    EXPECT_FALSE (radir->parameters.state.hasProperty (knownBars));
    // These are the copies of steps 0, 8, 17 and 31. The first two belong to voice 0, step 49 to
    // voice 3 and step 63 to voice 11.
    for (int step : { 32, 40, 49, 63 })
        expectCellCleared (step == 49 ? 3 : (step == 63 ? 11 : 0), step);
    expectOneGestureEach (undoLog);
    EXPECT_EQ (content().knownSteps, 32);
    EXPECT_EQ (find<juce::ComboBox> ("bars").getSelectedId(), 2);

    WriteLog redoLog (*radir);
    ASSERT_TRUE (content().undoManager.redo());
    expectCellsEqual (0, 40, 8);
    EXPECT_EQ (radir->parameters.state[knownBars], juce::var (15));
    expectOneGestureEach (redoLog);
    // One less than the first time: the 24 fields and "bars", as redo does not write "record"
    // again.
    EXPECT_EQ (redoLog.written().size(), 4 * 6 + 1);
}

TEST_F (PatternOperations, fewerBarsKeepHiddenBarsEvenSilentOnesForTheNextLongerPattern)
{
    writeDetailedHit (probe, 5, 3);
    // From a single bar, the hit at step 3 is copied to 3 + 16, 3 + 32 and 3 + 48.
    choose ("bars", 4);
    for (int step : { 19, 35, 51 })
        ASSERT_TRUE (on (5, step)) << step;

    // The copy in bar 3 is emptied by hand: a silent bar now, but a known one.
    content().edit ({ { Radir::stepID (5, 51, "on"), 1.0f, 0.0f } }, "Toggle step", -1);
    choose ("bars", 2);
    EXPECT_EQ (status(), "Pattern shortened. Hidden bars, including silent bars, keep their edits. Undo edit restores the previous length.");
    EXPECT_TRUE (on (5, 35)) << "hidden steps keep their hits";

    // The mask already covers four bars, so nothing is copied and step 51 stays silent. Judged by
    // its hits alone, that bar would look unused and be filled again.
    choose ("bars", 4);
    EXPECT_EQ (status(), "0 new bars repeated from the current phrase. Existing later bars kept. BPM unchanged; Undo edit restores the previous pattern.");
    EXPECT_FALSE (on (5, 51));
    EXPECT_TRUE (on (5, 35));

    choose ("bars", 5);
    EXPECT_EQ (status(), "1 new bar repeated from the current phrase. Existing later bars kept. BPM unchanged; Undo edit restores the previous pattern.");
    // The phrase is now four bars long and starts over in the fifth, so step 67 comes from step 3
    // and not from the emptied bar before it.
    expectCellsEqual (5, 64 + 3, 3);
    EXPECT_EQ (radir->parameters.state[knownBars], juce::var (31));
}

TEST_F (PatternOperations, withoutAMaskLaterBarsThatHoldAnEditSurviveAGrowingPattern)
{
    struct Case
    {
        const char* field;
        float value;
        bool kept;
    };
    // One field is changed in the fourth bar, with or without a hit. Velocity 0.8 is the default,
    // so writing it leaves no trace and the bar still counts as new.
    const Case cases[] = { { "vel", 0.5f, true }, { "pitch", 2.0f, true }, { "on", 1.0f, true }, { "accent", 1.0f, true },
                           { "vel", 0.8f, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.field) + " " + juce::String (c.value));
        content().undoManager.clearUndoHistory();
        // The choice of four bars in the previous case wrote a mask, which would decide the matter
        // before any cell is looked at.
        radir->parameters.state.removeProperty (knownBars, nullptr);
        // Set through the parameter and not the combo box, which would add a mask again.
        probe.set ("bars", 1.0f);
        // Goes up to maxSteps and not just through the first bar, since the copies of the previous
        // case lie in the later bars.
        for (int s = 0; s < maxSteps; ++s)
            for (const char* field : fields)
                probe.set (Radir::stepID (9, s, field), juce::String (field) == "on" ? 0.0f : probe.defaultOf (Radir::stepID (9, s, field)));
        writeDetailedHit (probe, 9, 6);
        // Step 54 is exactly where the copy of step 6 would land, so an overwritten edit cannot go
        // unnoticed.
        probe.set (Radir::stepID (9, 3 * 16 + 6, c.field), c.value);

        choose ("bars", 4);
        // Bars two and three hold no edit and are filled in both outcomes; only the fourth depends
        // on the case.
        expectCellsEqual (9, 16 + 6, 6);
        expectCellsEqual (9, 32 + 6, 6);
        if (c.kept)
        {
            EXPECT_EQ (probe (Radir::stepID (9, 3 * 16 + 6, c.field)), c.value);
            EXPECT_EQ (status().substring (0, 10), "2 new bars");
        }
        else
        {
            expectCellsEqual (9, 3 * 16 + 6, 6);
            EXPECT_EQ (status().substring (0, 10), "3 new bars");
        }
    }
}

TEST_F (PatternOperations, aResolutionChangeKeepsHitsOnTheirBeatsAndUndoRestoresEveryHit)
{
    // 16 steps per bar, two bars.
    probe.set ("bars", 2.0f);
    writeDetailedHit (probe, 0, 5);
    writeDetailedHit (probe, 0, 16 + 5);
    content().select (0, 21, false);

    WriteLog log (*radir);
    // The item numbers of this box are one above the parameter: item 3 is value 2, 32 steps per
    // bar. Step 5 moves to 10, and step 21, the fifth of the second bar, to 32 + 10 = 42.
    choose ("resolution", 3);
    EXPECT_EQ (undoName(), "Change grid resolution");
    EXPECT_EQ (status(), "Finer grid: hits keep their beat positions. BPM and bar count stay the same. Undo edit restores the previous grid.");
    EXPECT_TRUE (on (0, 10));
    EXPECT_TRUE (on (0, 42));
    expectCellCleared (0, 5);
    expectCellCleared (0, 21);
    EXPECT_FLOAT_EQ (probe (Radir::stepID (0, 42, "prob")), 0.75f);
    // The selection moves with its hit, and the page with the selection: 42 / 16 gives page 2,
    // counted from 0.
    EXPECT_EQ (content().selectedStep, 42);
    EXPECT_EQ (content().patternPage, 2);
    expectOneGestureEach (log);
    EXPECT_EQ (log.bare ("record"), 1);

    // Back to 16: the collision of steps 9 and 10 keeps the accented hit.
    content().edit ({ { Radir::stepID (2, 9, "on"), 0.0f, 1.0f }, { Radir::stepID (2, 9, "vel"), 0.8f, 0.9f },
                      { Radir::stepID (2, 10, "on"), 0.0f, 1.0f }, { Radir::stepID (2, 10, "vel"), 0.8f, 0.8f },
                      { Radir::stepID (2, 10, "accent"), 0.0f, 1.0f }, { Radir::stepID (2, 31, "on"), 0.0f, 1.0f } },
                    "Toggle step", -1);
    choose ("resolution", 2);
    EXPECT_EQ (status(), "Coarser grid: hits snap to the nearest step in each bar; the strongest hit wins a collision. Undo edit restores every hit.");
    // Steps 9 and 10 halve to 4.5 and 5 and meet at 5. Step 9 is louder at 0.9 but has no accent,
    // so the velocity of 0.8 shows that the accent counts for more.
    EXPECT_TRUE (on (2, 5));
    EXPECT_FLOAT_EQ (probe (Radir::stepID (2, 5, "vel")), 0.8f);
    EXPECT_FLOAT_EQ (probe (Radir::stepID (2, 5, "accent")), 1.0f);
    // Step 31 halves to 15.5. Rounded up it would slip into the next bar, so it is held at the
    // last step of its own.
    EXPECT_TRUE (on (2, 15));
    EXPECT_TRUE (on (0, 5));

    // From 16 to 8 and all the way back by undo.
    const auto before = probe.snapshot();
    choose ("resolution", 1);
    EXPECT_FLOAT_EQ (probe ("resolution"), 0.0f);
    WriteLog undoLog (*radir);
    ASSERT_TRUE (content().undoManager.undo());
    // Compares every parameter in the snapshot, so hits merged by the coarser grid must come back
    // with all their details, at their old steps.
    EXPECT_TRUE (probe.changedSince (before).isEmpty()) << probe.changedSince (before).joinIntoString (", ");
    expectOneGestureEach (undoLog);
    EXPECT_EQ (find<juce::ComboBox> ("resolution").getSelectedId(), 2);
}

TEST_F (PatternOperations, fromThirtyTwoToEightStepsEveryLaterCellIsClearedAndUndoBringsThemBack)
{
    probe.set ("resolution", 2.0f);
    probe.set ("bars", 8.0f);
    // Every third step, so that the hits fall on changing positions within the groups of four
    // steps that shrink to one.
    for (int s = 0; s < maxSteps; s += 3)
        writeDetailedHit (probe, 4, s);
    content().timerCallback();

    const auto before = probe.snapshot();
    choose ("resolution", 1);
    // Eight bars of eight steps end at 64. What lies beyond belonged to the finer grid and would
    // return as stray hits in a longer pattern.
    for (int s = 64; s < maxSteps; ++s)
        expectCellCleared (4, s);
    ASSERT_TRUE (content().undoManager.undo());
    EXPECT_TRUE (probe.changedSince (before).isEmpty());
}

TEST_F (PatternOperations, choosingTheBarsOrResolutionInForceDoesNothing)
{
    const int generation = radir->patternGeneration.load();
    content().setStatus ("unchanged");
    WriteLog log (*radir);
    // Called directly, because a combo box sends no change when its current item is chosen again.
    // A bar count of 0, the box's number for no selection, is ignored too.
    content().changePatternBars (1);
    content().changePatternBars (0);
    // Takes the parameter's value, where 1 is 16 steps per bar, and not the item number of the
    // box.
    content().changeGridResolution (1);
    EXPECT_TRUE (log.writeOrder().isEmpty());
    EXPECT_FALSE (content().undoManager.canUndo());
    EXPECT_EQ (status(), "unchanged");
    EXPECT_EQ (radir->patternGeneration.load(), generation);
}

TEST_F (PatternOperations, clearLaneClearsOnlyTheSelectedVoicesHitsInsideThePattern)
{
    probe.set (Radir::stepID (3, 2, "on"), 1.0f);
    probe.set (Radir::stepID (3, 2, "vel"), 0.4f);
    probe.set (Radir::stepID (3, 15, "on"), 1.0f);
    probe.set (Radir::stepID (3, 20, "on"), 1.0f); // beyond the one-bar pattern
    probe.set (Radir::stepID (4, 2, "on"), 1.0f);
    content().select (3, 0, false);
    EXPECT_TRUE (find ("clear-lane").isEnabled());

    WriteLog log (*radir);
    input.click (find ("clear-lane"));
    // The exact list shows that steps already off are not written at all.
    EXPECT_EQ (log.writeOrder(), juce::StringArray (Radir::stepID (3, 2, "on"), Radir::stepID (3, 15, "on")));
    expectOneGestureEach (log);
    EXPECT_FLOAT_EQ (probe (Radir::stepID (3, 2, "vel")), 0.4f) << "only the hits go";
    EXPECT_TRUE (on (3, 20));
    EXPECT_TRUE (on (4, 2));
    EXPECT_EQ (undoName(), "Clear Closed hat");
    EXPECT_EQ (status(), "Closed hat cleared. Undo edit restores its hits.");
    // Step 20 is still on, but it lies outside the pattern, so there is nothing left for the
    // button to clear.
    EXPECT_FALSE (find ("clear-lane").isEnabled());

    // An empty lane: no step, no message.
    content().setStatus ("unchanged");
    // Called directly, since the button is disabled by now.
    content().clearLane();
    EXPECT_EQ (status(), "unchanged");
    EXPECT_EQ (undoName(), "Clear Closed hat");

    input.click (find ("undo"));
    EXPECT_TRUE (on (3, 2));
    EXPECT_TRUE (on (3, 15));
    EXPECT_TRUE (content().grid.cells[3][15].getToggleState());
}

TEST_F (PatternOperations, clearPatternClearsHiddenPagesStartsANewGenerationAndKeepsItsStepAfterADrain)
{
    probe.set (Radir::stepID (0, 0, "on"), 1.0f);
    probe.set (Radir::stepID (11, 255, "on"), 1.0f);
    probe.set ("record", 1.0f);
    // These two are moved away from their resting values, so that the clear has something to
    // reset.
    radir->takeUndoAvailable = true;
    radir->editAudition = 7;

    // A recorded hit still waiting in the queue: drained first, then cleared with the rest.
    radir->liveRecording().followGeneration (radir->patternGeneration.load());
    // Queued only: voice 6, step 9 at velocity 0.9 is not in the pattern until something drains
    // it.
    ASSERT_TRUE (radir->pushPerformance (Radir::PerformanceEvent::recordedHit, 6, 9, 0.9f));
    const int generation = radir->patternGeneration.load();

    WriteLog log (*radir);
    input.click (find ("clear-pattern"));
    EXPECT_FALSE (on (0, 0));
    EXPECT_FALSE (on (11, 255));
    EXPECT_FALSE (on (6, 9));
    EXPECT_FLOAT_EQ (probe ("record"), 0.0f);
    EXPECT_EQ (log.bare ("record"), 1);
    EXPECT_EQ (radir->patternGeneration.load(), generation + 1);
    EXPECT_FALSE (radir->takeUndoAvailable.load());
    EXPECT_EQ (radir->editAudition.load(), -1);
    EXPECT_EQ (status(), "All pattern hits cleared, including hidden pages. Undo edit restores them; sounds are unchanged.");

    // The hit drained by the clear is no new take: the refresh keeps the step and the message.
    content().timerCallback();
    EXPECT_EQ (undoName(), "Clear pattern");
    EXPECT_EQ (status(), "All pattern hits cleared, including hidden pages. Undo edit restores them; sounds are unchanged.");
    content().undoManager.undo();
    EXPECT_TRUE (on (0, 0));
    EXPECT_TRUE (on (11, 255));
    // Proves the order of drain and clear. The hit can only come back if it was written to the
    // pattern first and then cleared as part of the undoable step.
    EXPECT_TRUE (on (6, 9));

    // An empty pattern still says so and starts a new generation, without a step.
    content().clearPattern();
    // The clear before this emptied the pattern that undo had just refilled. Its step is dropped,
    // so canUndo below can only speak for the second clear.
    content().undoManager.clearUndoHistory();
    content().setStatus ("unchanged");
    const int emptyGeneration = radir->patternGeneration.load();
    content().clearPattern();
    EXPECT_EQ (radir->patternGeneration.load(), emptyGeneration + 1);
    EXPECT_FALSE (content().undoManager.canUndo());
    EXPECT_EQ (status(), "All pattern hits cleared, including hidden pages. Undo edit restores them; sounds are unchanged.");
}

TEST_F (PatternOperations, repeatNextCopiesEveryFieldOntoTheExistingColumnsOfTheNextPage)
{
    // Three bars of eight: the second page has steps 16 to 23 only.
    probe.set ("resolution", 0.0f);
    probe.set ("bars", 3.0f);
    // Steps 1 and 7 have a column to go to on the second page. Steps 8 and 15 do not, as that page
    // ends after eight columns.
    for (int s : { 1, 7, 8, 15 })
        writeDetailedHit (probe, 10, s);
    // Column 3 of the first page is empty for this voice, so the copy has to remove this hit:
    // repeating replaces the page and does not merge into it.
    writeDetailedHit (probe, 2, 19);
    // The pattern ends at step 23, so this hit is hidden and must be left alone.
    probe.set (Radir::stepID (6, 25, "on"), 1.0f);
    content().timerCallback();

    WriteLog log (*radir);
    input.click (find ("repeat-page"));
    EXPECT_EQ (log.written().size(), numVoices * 8 * 6) << "every field of every existing column, equal or not";
    expectOneGestureEach (log);
    for (int c = 0; c < 8; ++c)
        for (int v = 0; v < numVoices; ++v)
            expectCellsEqual (v, 16 + c, c);
    EXPECT_TRUE (on (6, 25)) << "steps beyond the pattern are not touched";
    EXPECT_EQ (undoName(), "Repeat page");
    EXPECT_EQ (status(), "Page repeated with all hit details. Undo edit restores the previous page contents.");
    EXPECT_EQ (content().patternPage, 1);
    // Row 10, column 7 is now step 23, the copy of step 7.
    EXPECT_TRUE (content().grid.cells[10][7].getToggleState()) << "the grid shows the copied page";
    EXPECT_FALSE (find ("repeat-page").isEnabled()) << "the last page has no next page";

    content().setStatus ("unchanged");
    content().repeatPage();
    EXPECT_EQ (status(), "unchanged");
    EXPECT_EQ (undoName(), "Repeat page");

    content().undoManager.undo();
    // The overwritten hit is back, and step 17, the copy of step 1, is gone.
    EXPECT_TRUE (on (2, 19));
    EXPECT_FALSE (on (10, 17));
}

TEST_F (PatternOperations, undoTakePutsBackTheStepsFromBeforeTheTakeAndLeavesTheHistory)
{
    probe.set (Radir::stepID (1, 4, "on"), 1.0f);
    // A quiet hit already stands where the take will record. Undoing the take must bring back 0.3,
    // not just switch the step off.
    probe.set (Radir::stepID (1, 4, "vel"), 0.3f);
    radir->liveRecording().followGeneration (radir->patternGeneration.load());
    ASSERT_TRUE (radir->pushPerformance (Radir::PerformanceEvent::recordedHit, 1, 4, 1.0f));
    // The refresh moves the queued hit into the pattern and makes it a take, which enables the
    // button.
    content().timerCallback();
    ASSERT_TRUE (find ("undo-take").isEnabled());
    EXPECT_FLOAT_EQ (probe (Radir::stepID (1, 4, "vel")), 1.0f);

    // An ordinary edit made after the take. It must outlive the undo of the take, both as a hit
    // and as the latest step in the history.
    content().edit ({ { Radir::stepID (8, 0, "on"), 0.0f, 1.0f } }, "Toggle step", -1);

    // A last hit of the take still queued is undone with it and is no new take.
    ASSERT_TRUE (radir->pushPerformance (Radir::PerformanceEvent::recordedHit, 1, 6, 1.0f));
    input.click (find ("undo-take"));
    EXPECT_FLOAT_EQ (probe (Radir::stepID (1, 4, "vel")), 0.3f);
    EXPECT_FALSE (on (1, 6));
    EXPECT_FLOAT_EQ (probe ("record"), 0.0f);
    EXPECT_FALSE (find ("undo-take").isEnabled());
    EXPECT_EQ (status(), "Last recording take undone.");
    // If the queued hit had been left behind, this refresh would record it as a new take and the
    // undo name would change.
    content().timerCallback();
    EXPECT_EQ (undoName(), "Toggle step") << "the undo history is not touched";
    EXPECT_TRUE (on (8, 0));
}
