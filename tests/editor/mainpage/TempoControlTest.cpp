/*
 * Drives the tempo block of an open editor with simulated clicks, keys and drags, then compares
 * four things: the "bpm" parameter, the number shown, the undo history and the writes a log has
 * counted. Typing runs through typeIntoNumber, which opens the label's own text editor, and
 * enterTempo, which confirms it with Enter. Both reach the control through the editor, so a test
 * calls open() first. Where the engine's clock or a periodic refresh matters, the test sets the
 * engine's fields and calls timerCallback itself instead of waiting. The last test builds the
 * control without an editor, where there is no undo history to write to.
 */
#include "editor/mainpage/TempoText.h"
#include "support/CommaLocale.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

#include <limits>

/** The tempo block in the main page of an editor window. */
class TempoBlock : public EditorFixture
{
protected:
    EditorContent& content() { return editor->content; }
    drumsUI::TempoControl& tempo() { return *content().header.tempo; }
    juce::Label& number() { return tempo().valueLabel; }
    /** The names of the undo steps, the latest first. */
    juce::StringArray undoSteps() { return content().undoManager.getUndoDescriptions(); }

    /** Clicks the number and types the text into it, keeping the editor open. */
    juce::TextEditor& typeIntoNumber (const juce::String& text)
    {
        // JUCE selects the whole number when the label opens its editor, so the first key replaces
        // the old text. With an empty text no key is sent and the editor keeps what it opened
        // with.
        input.click (number());
        // The label returns null here unless it is being edited. The helper returns a reference,
        // so it has to throw; a failed expectation alone would let the code run on into a null
        // pointer.
        auto* typing = number().getCurrentTextEditor();
        if (typing == nullptr)
            throw std::runtime_error ("a click on the number opened no editor");
        for (auto c : text)
            input.key (*typing, juce::KeyPress ((int) c, {}, c));
        // The label owns this editor and deletes it when editing ends, so the reference is good
        // only until Enter, Escape, a loss of focus or a takeover by the host.
        return *typing;
    }

    /** Types the text and presses Enter. */
    void enterTempo (const juce::String& text)
    {
        input.key (typeIntoNumber (text), juce::KeyPress (juce::KeyPress::returnKey));
    }

    // Reads the engine made by the base class, which is constructed before this member.
    ParameterProbe probe { radir->parameters };
};

TEST_F (TempoBlock, isBuiltWithItsIdsTitlesAndTooltips)
{
    open();
    // Comparing addresses proves that the ID belongs to this very object and not to another
    // component with the same ID.
    EXPECT_EQ (&find ("control-bpm"), &tempo());

    auto& bar = find<juce::Slider> ("tempo");
    EXPECT_EQ (bar.getTitle(), "Tempo / BPM");
    EXPECT_FALSE (bar.isScrollWheelEnabled());
    EXPECT_EQ (bar.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (bar.getTooltip(), "Drag to set the internal BPM. Double-click resets to 120. Type the number, use -/+ for one BPM, "
                                 "or tap a beat. Follow DAW uses the host tempo.");

    EXPECT_EQ (&find ("tempo-value"), &number());
    EXPECT_EQ (number().getTitle(), "Tempo BPM value");
    EXPECT_TRUE (number().isEditableOnSingleClick());
    EXPECT_TRUE (number().isEditableOnDoubleClick());
    // Losing the focus must commit the text; the test that clicks elsewhere while typing depends
    // on it.
    EXPECT_FALSE (number().doesLossOfFocusDiscardChanges());
    EXPECT_EQ (number().getText(), "120");

    const std::tuple<const char*, const char*, const char*, const char*> buttons[] = {
        { "tempo-down", "-", "Tempo down one BPM", "Decrease the internal tempo by one BPM." },
        { "tempo-up", "+", "Tempo up one BPM", "Increase the internal tempo by one BPM." },
        { "tempo-tap", "Tap", "Tap tempo",
          "Tap a regular beat to set BPM. Averages the last four intervals. A gap over three seconds starts again." },
    };
    for (const auto& [id, caption, title, tooltip] : buttons)
    {
        auto& button = find<juce::TextButton> (id);
        EXPECT_EQ (button.getButtonText(), caption);
        EXPECT_EQ (button.getTitle(), title);
        EXPECT_EQ (button.getTooltip(), tooltip);
    }

    auto& clock = find<juce::Label> ("tempo-clock-status");
    EXPECT_EQ (clock.getText(), "Internal");
    EXPECT_EQ (clock.getTooltip(), "Internal tempo. Enable Follow DAW to use the host tempo and transport.");

    // The layout of a 232-wide block.
    EXPECT_EQ (clock.getBounds(), juce::Rectangle<int> (118, 3, 106, 18));
    // The number starts 8 from the left. The status, the Tap button and the bar all end at 224,
    // which is 8 short of the width: 118 + 106, 156 + 68 and 8 + 216.
    EXPECT_EQ (number().getBounds(), juce::Rectangle<int> (8, 23, 84, 30));
    EXPECT_EQ (find ("tempo-tap").getBounds(), juce::Rectangle<int> (156, 23, 68, 30));
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (8, 55, 216, 15));
}

TEST_F (TempoBlock, showsTheTempoRoundedToATenthOrWhole)
{
    open();
    // Rounding to a tenth comes before the choice of decimals: 127.96 becomes 128.0 and loses its
    // decimal, while 127.94 becomes 127.9 and keeps it.
    const std::pair<float, const char*> cases[] = { { 120.0f, "120" }, { 127.5f, "127.5" }, { 127.96f, "128" }, { 127.94f, "127.9" } };
    for (const auto& [bpm, text] : cases)
    {
        probe.set ("bpm", bpm);
        EXPECT_EQ (number().getText(), text) << "the number follows the parameter at once";
    }
}

TEST_F (TempoBlock, typedTemposBecomeOneUndoStepEachWithAndWithoutBpm)
{
    open (true);
    // The cases share one editor and one history, so each must differ from the tempo before it, or
    // it would add no step. The last two lie outside the range and end at its limits, 240 and 40.
    const std::pair<const char*, float> cases[] = {
        { "127.5", 127.5f }, { "126 bpm", 126.0f }, { "125.5BPM", 125.5f }, { " 124  Bpm ", 124.0f },
        { "300", 240.0f }, { "10", 40.0f },
    };
    int steps = 0;
    for (const auto& [text, bpm] : cases)
    {
        // A fresh log for each case, so that oneGesture judges this entry's writes alone.
        WriteLog log (*radir);
        enterTempo (text);
        EXPECT_FLOAT_EQ (probe ("bpm"), bpm) << text;
        EXPECT_TRUE (log.oneGesture ("bpm")) << text;
        // All the steps carry the same name, yet they must not merge: the count grows by one with
        // each entry.
        EXPECT_EQ (undoSteps().size(), ++steps) << text;
        EXPECT_EQ (content().undoManager.getUndoDescription(), "Type tempo");
        EXPECT_EQ (number().getText(), tempoText::shown (bpm)) << text;
        EXPECT_FALSE (number().isBeingEdited());
    }

    // Takes back only the last entry, the "10" that became 40, and so returns to the 240 that
    // "300" was limited to.
    content().undoManager.undo();
    EXPECT_FLOAT_EQ (probe ("bpm"), 240.0f);
    EXPECT_EQ (number().getText(), "240");
}

TEST_F (TempoBlock, invalidOrUnchangedTextRestoresTheNumberAndChangesNothing)
{
    open (true);
    // This write bypasses the undo history, which is why the history can still be expected empty
    // after the loop.
    probe.set ("bpm", 133.0f);
    // All but the last are refused as text. "133" can be read but equals the current tempo, so it
    // must not cause a write or an undo step either.
    for (const char* text : { "12x", "", "inf", "nan", "127,5", "fast", "133" })
    {
        WriteLog log (*radir);
        enterTempo (text);
        EXPECT_FLOAT_EQ (probe ("bpm"), 133.0f) << text;
        EXPECT_EQ (log.writes ("bpm"), 0) << text;
        EXPECT_EQ (number().getText(), "133") << text;
    }
    EXPECT_TRUE (undoSteps().isEmpty());

    // Already at the end of the range, a tempo beyond it is no change either.
    probe.set ("bpm", 240.0f);
    // 500 is limited to 240 first and compared with the current tempo after that, so nothing is
    // left to change.
    enterTempo ("500");
    EXPECT_EQ (number().getText(), "240");
    EXPECT_TRUE (undoSteps().isEmpty());
}

TEST_F (TempoBlock, escapeCancelsTypingAndLeavingTheNumberAppliesIt)
{
    open (true);
    input.key (typeIntoNumber ("99"), juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (number().isBeingEdited());
    EXPECT_EQ (number().getText(), "120");
    EXPECT_FLOAT_EQ (probe ("bpm"), 120.0f);
    EXPECT_TRUE (undoSteps().isEmpty());

    // The refresh never overwrites what is being typed, even when the tempo changes meanwhile.
    auto& typing = typeIntoNumber ("98");
    // Another source moves the tempo while "98" is still in the editor. Calling the timer's
    // function directly makes the refresh happen at this exact point.
    probe.set ("bpm", 100.0f);
    content().timerCallback();
    EXPECT_TRUE (number().isBeingEdited());
    EXPECT_EQ (typing.getText(), "98");

    // A click elsewhere takes the focus away and applies the text.
    input.click (content().statusLabel);
    EXPECT_FALSE (number().isBeingEdited());
    // The typed 98 wins over the 100 that arrived in the meantime.
    EXPECT_FLOAT_EQ (probe ("bpm"), 98.0f);
    // One step only: neither the cancelled "99" nor the probe's own write has left one.
    EXPECT_EQ (undoSteps(), juce::StringArray ("Type tempo"));
}

TEST_F (TempoBlock, typedTemposReadThePointUnderACommaLocale)
{
    const CommaLocale comma;
    // Without a usable comma locale the test would prove nothing, so it is skipped with the
    // reason.
    if (! comma.active())
        GTEST_SKIP() << comma.why();

    open (true);
    // A conversion that obeys the C locale would stop at the point and give 127.
    enterTempo ("127.5");
    EXPECT_FLOAT_EQ (probe ("bpm"), 127.5f);
    EXPECT_EQ (number().getText(), "127.5");
    enterTempo ("128.5 bpm");
    EXPECT_FLOAT_EQ (probe ("bpm"), 128.5f);
    EXPECT_EQ (number().getText(), "128.5");
}

TEST_F (TempoBlock, nudgesMoveOneBpmAndStopAtTheEnds)
{
    open (true);
    input.click (find ("tempo-up"));
    EXPECT_FLOAT_EQ (probe ("bpm"), 121.0f);
    input.click (find ("tempo-down"));
    input.click (find ("tempo-down"));
    EXPECT_FLOAT_EQ (probe ("bpm"), 119.0f);
    EXPECT_EQ (undoSteps(), juce::StringArray ({ "Tempo down", "Tempo down", "Tempo up" }));
    EXPECT_EQ (number().getText(), "119");

    // Half a BPM from an end, a nudge lands on the end.
    probe.set ("bpm", 40.5f);
    // 40.5 - 1 would be 39.5, which is limited to 40.
    input.click (find ("tempo-down"));
    EXPECT_FLOAT_EQ (probe ("bpm"), 40.0f);

    // The nudges above left steps behind; clearing them lets the final check see only the nudges
    // at the two ends.
    content().undoManager.clearUndoHistory();
    WriteLog log (*radir);
    input.click (find ("tempo-down"));
    probe.set ("bpm", 240.0f);
    input.click (find ("tempo-up"));
    EXPECT_FLOAT_EQ (probe ("bpm"), 240.0f);
    EXPECT_EQ (log.writes ("bpm"), 1) << "only the test's own write";
    EXPECT_TRUE (undoSteps().isEmpty());
}

TEST_F (TempoBlock, tapsAverageTheLastFourIntervals)
{
    open();
    probe.set ("bpm", 100.0f);
    auto& block = tempo();
    // One row of the tap series: the time in milliseconds, the tempo expected after it, and the
    // reason, which is printed on failure.
    struct Tap
    {
        double at;
        float bpm;
        const char* why;
    };
    // The rows form one running sequence, so their order matters. The tempo is 60000 divided by
    // the mean interval, rounded to a tenth: 60000 / 450 = 133.33 gives 133.3. The bounce at 11000
    // must not count as the last tap, or the next interval would be 300 ms instead of 11300 -
    // 10900 = 400. The time that is not a number likewise leaves the series as it was, so 15301
    // still follows 14901.
    const Tap taps[] = {
        { 10'000.0, 100.0f, "the first tap only starts the series" },
        { 10'500.0, 120.0f, "500 ms" },
        { 10'900.0, 133.3f, "(500 + 400) / 2 = 450 ms" },
        { 11'000.0, 133.3f, "100 ms after the last tap is a bounce" },
        { 11'300.0, 138.5f, "(500 + 400 + 400) / 3" },
        { 11'700.0, 141.2f, "(500 + 400 + 400 + 400) / 4" },
        { 12'100.0, 150.0f, "the first 500 ms has left the window" },
        { 15'100.0, 57.1f, "exactly three seconds still counts: (3000 + 3 x 400) / 4" },
        { 11'000.0, 57.1f, "backwards: a new series" },
        { 11'500.0, 120.0f, "500 ms in the new series" },
        { 14'501.0, 120.0f, "just over three seconds later: a new series" },
        { 14'901.0, 150.0f, "400 ms" },
        { std::numeric_limits<double>::quiet_NaN(), 150.0f, "not a time" },
        { 15'301.0, 150.0f, "400 ms again: the same tempo, no change" },
    };
    for (const auto& t : taps)
    {
        block.tap (t.at);
        // The tolerance is tight enough to demand the rounding: an unrounded 133.3333 would miss
        // 133.3 by 0.03.
        EXPECT_NEAR (probe ("bpm"), t.bpm, 1.0e-4f) << t.why;
    }
    // Eight steps for fourteen taps: a tap that starts a series, is ignored or repeats the current
    // tempo adds none.
    EXPECT_EQ (undoSteps(), juce::StringArray ({ "Tap tempo", "Tap tempo", "Tap tempo", "Tap tempo", "Tap tempo", "Tap tempo", "Tap tempo", "Tap tempo" }));

    // A change of clock ends the series too.
    block.tap (20'000.0);
    // Had the series survived this, the tap at 20500 would have made 500 ms and 120 BPM. Instead
    // it starts afresh, and only the tap at 21000 sets the tempo.
    block.updateClock (2, 0.0);
    block.tap (20'500.0);
    EXPECT_FLOAT_EQ (probe ("bpm"), 150.0f);
    block.tap (21'000.0);
    EXPECT_FLOAT_EQ (probe ("bpm"), 120.0f);

    // The button taps at the time of the click.
    const double before = juce::Time::getMillisecondCounterHiRes();
    // lastTap is in the same millisecond count as the value read just before, so the two can be
    // compared.
    find<juce::Button> ("tempo-tap").onClick();
    EXPECT_GE (block.lastTap, before);
}

TEST_F (TempoBlock, followingTheHostShowsItsTempoAndTakesNoEdits)
{
    open (true);
    // Clock source 1 means the host leads. The block takes this and the host tempo over at the
    // next refresh.
    radir->clockSource = 1;
    radir->hostBpm = 98.44f;
    content().timerCallback();

    auto& block = tempo();
    EXPECT_TRUE (block.following);
    EXPECT_EQ (number().getText(), "98.4");
    // The bar keeps the unrounded host tempo; only the text is cut to a tenth. The cast widens the
    // same float, so the comparison can be exact.
    EXPECT_DOUBLE_EQ (find<juce::Slider> ("tempo").getValue(), (double) 98.44f);
    EXPECT_EQ (find<juce::Label> ("tempo-clock-status").getText(), "DAW sync");
    EXPECT_EQ (find<juce::Label> ("tempo-clock-status").getTooltip(),
               "Tempo and transport follow the DAW. Turn off Follow DAW to edit the internal BPM.");
    for (const char* id : { "tempo", "tempo-down", "tempo-up", "tempo-tap" })
        EXPECT_FALSE (find (id).isEnabled()) << id;
    EXPECT_FALSE (number().isEditable());

    WriteLog log (*radir);
    input.click (number());
    EXPECT_FALSE (number().isBeingEdited());
    // These calls go past the disabled controls, so change, tap and the button handlers must
    // themselves refuse while the host leads.
    block.change (130.0, "Type tempo");
    block.tap (1000.0);
    block.tap (1500.0);
    for (const char* id : { "tempo-down", "tempo-up" })
        find<juce::Button> (id).onClick();
    EXPECT_EQ (log.writes ("bpm"), 0);
    EXPECT_TRUE (undoSteps().isEmpty());

    // A host without a tempo leaves the last one shown.
    radir->hostBpm = 0.0f;
    content().timerCallback();
    EXPECT_EQ (number().getText(), "98.4");

    // Back on the internal clock the block edits the internal tempo again, which the host never touched.
    radir->clockSource = 2;
    // Clock source 2 means that no host clock is available. The internal tempo applies and can be
    // edited, as the checks below show.
    content().timerCallback();
    EXPECT_FALSE (block.following);
    EXPECT_EQ (number().getText(), "120");
    EXPECT_DOUBLE_EQ (find<juce::Slider> ("tempo").getValue(), 120.0);
    EXPECT_EQ (find<juce::Label> ("tempo-clock-status").getText(), "No DAW clock");
    EXPECT_EQ (find<juce::Label> ("tempo-clock-status").getTooltip(),
               "No host clock is available. The editable internal BPM is being used.");
    EXPECT_TRUE (find ("tempo-tap").isEnabled());
    enterTempo ("111");
    EXPECT_FLOAT_EQ (probe ("bpm"), 111.0f);
}

TEST_F (TempoBlock, theHostClockTakesOverWhatIsBeingTyped)
{
    open (true);
    auto& typing = typeIntoNumber ("99");
    // The editor is only opened here and not read again; it no longer exists once the host has
    // taken over.
    juce::ignoreUnused (typing);
    radir->clockSource = 1;
    radir->hostBpm = 90.0f;
    content().timerCallback();

    EXPECT_FALSE (number().isBeingEdited());
    EXPECT_EQ (number().getText(), "90");
    // Unlike a click elsewhere, the takeover discards the typed 99 instead of applying it.
    EXPECT_FLOAT_EQ (probe ("bpm"), 120.0f);
    EXPECT_TRUE (undoSteps().isEmpty());
}

TEST_F (TempoBlock, draggingTheBarWritesTheTempoOutsideTheHistory)
{
    open (true);
    auto& bar = find<juce::Slider> ("tempo");
    WriteLog log (*radir);
    // Press, two moves and release must reach the parameter as a single gesture, however many
    // values are written in between.
    input.press (bar, juce::Point<float> (20.0f, 7.0f));
    input.dragTo (bar, { 60.0f, 7.0f });
    input.dragTo (bar, { 120.0f, 7.0f });
    input.release (bar, juce::Point<float> (120.0f, 7.0f));

    // The exact tempo depends on how the slider maps its width, so the test asks only that it has
    // moved and that the number agrees with it.
    EXPECT_NE (probe ("bpm"), 120.0f);
    EXPECT_TRUE (log.oneGesture ("bpm"));
    EXPECT_EQ (number().getText(), tempoText::shown (probe ("bpm")));
    EXPECT_TRUE (undoSteps().isEmpty());

    input.wait();
    // The double-click returns the bar to 120, and like the drag it adds no undo step.
    input.doubleClick (bar);
    EXPECT_FLOAT_EQ (probe ("bpm"), 120.0f);
    EXPECT_TRUE (undoSteps().isEmpty());
}

TEST (TempoBlockAlone, writesTheTempoAsOneGestureWithoutAnOwner)
{
    Radir radir;
    drumsUI::TempoControl block (radir);
    // Made after the block, so nothing written during construction is counted.
    WriteLog log (radir);
    block.change (150.0, "Type tempo");
    EXPECT_FLOAT_EQ (ParameterProbe (radir.parameters) ("bpm"), 150.0f);
    EXPECT_TRUE (log.oneGesture ("bpm"));
    EXPECT_EQ (block.valueLabel.getText(), "150");

    // Infinity is refused, not limited to 240: the count stays at the one write from before.
    block.change (std::numeric_limits<double>::infinity(), "Type tempo");
    EXPECT_EQ (log.writes ("bpm"), 1);
}
