/*
 * Exercises the inspector's three voice tabs and its step tab against the processor's parameters.
 * Selecting a voice or step, or pressing a tab, rebuilds the row of knobs and binds it to other
 * parameter IDs; the tests then write from either side and check that the other follows. The write
 * log and the undo descriptions separate plain parameter writes from edits that can be undone.
 * Since a rebuild replaces the knobs, tests fetch them from inspectorControls again after each
 * selection or tab change.
 */
#include "editor/look/Palette.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

namespace
{
/** A knob the tab should show: caption, field (or step field) and the tooltip it starts with. */
struct Knob
{
    const char* caption;
    const char* field;
    const char* tooltip;
};

// Order counts in these tables: entry i is compared with the i-th control on the tab. Decay
// appears here and among the envelope knobs with the same field but a different tooltip, so the
// two entries can't be merged.
const Knob soundKnobs[] = {
    { "Tune", "tune", "Pitch of this drum in semitones." },
    { "Decay", "decay", "How long the drum rings out. Type milliseconds, or add s for seconds." },
    { "Tone / filter", "cutoff", "Lower values soften the high frequencies. Type Hz or kHz." },
    { "Drive", "drive", "Adds warmth and distortion." },
    { "Level", "level", "Volume of this drum; linked to its lane fader." },
    { "Pan", "pan", "Position in the stereo field. Type 50 L, 50 R, or Centre." },
};
const Knob envelopeKnobs[] = {
    { "Attack", "attack", "How quickly the drum reaches full volume." },
    { "Decay", "decay", "How long the drum rings out." },
    { "Pitch amount", "pitchEnv", "Initial pitch lift at the start of each hit." },
    { "Pitch decay", "pitchDecay", "How quickly the pitch drops back to its tuned note." },
};
const Knob wavetableKnobs[] = {
    { "Frame position", "scan", "Morph between frames of the wavetable." },
    { "Envelope to frame", "sweep", "Move through frames as the drum decays. Negative values reverse the direction." },
    { "Saturation", "fold", "Adds harmonics to the wavetable voice." },
};
// These fields belong to a single step, so their IDs are built with Radir::stepID and not with
// Radir::id as for the voice tabs.
const Knob stepKnobs[] = {
    { "Velocity", "vel", "Strength of this hit." },
    { "Pitch", "pitch", "Pitch offset for this hit only." },
    { "Length", "gate", "Percentage of the drum's decay length; this is a one-shot envelope." },
    { "Chance", "prob", "Probability that this enabled step plays on each loop." },
};
} // namespace

class Inspector : public EditorFixture
{
protected:
    EditorContent& content() { return editor->content; }
    drumsUI::InspectorArea& area() { return content().inspector; }

    // Calls the button's handler directly, so it works without a window on screen or mouse input.
    void showTab (int tab) { area().tabButtons[(size_t) tab].onClick(); }

    /** Every knob on show carries the parameter ID of its row, for this voice or this step. */
    template <size_t n>
    void expectKnobs (const Knob (&knobs)[n], const std::function<juce::String (const char*)>& idOf)
    {
        // A wrong count would make the indexing below run past the controls. The ASSERT leaves
        // this helper only; the calling test carries on.
        ASSERT_EQ (area().inspectorControls.size(), n);
        for (size_t i = 0; i < n; ++i)
        {
            auto& knob = *area().inspectorControls[i];
            // The caller supplies the mapping from field to ID, so one check serves voices and
            // steps: "tune" for voice 5 goes through Radir::id, "vel" for a step through
            // Radir::stepID.
            const auto id = idOf (knobs[i].field);
            SCOPED_TRACE (id);
            EXPECT_EQ (knob.label.getText(), knobs[i].caption);
            EXPECT_EQ (knob.slider.getComponentID(), id);
            EXPECT_EQ (knob.getComponentID(), "control-" + id);
            EXPECT_EQ (knob.slider.getTooltip(), juce::String (knobs[i].tooltip) + " Double-click to reset; type a value for precision.");
            EXPECT_TRUE (knob.isVisible());
            // Compares the slider with the parameter's present value, so a knob with the right ID
            // that still shows another row's value fails.
            EXPECT_DOUBLE_EQ (knob.slider.getValue(), (double) probe (id)) << "bound to it";
        }
    }

    ParameterProbe probe { radir->parameters };
    juce::StringArray undoSteps() { return content().undoManager.getUndoDescriptions(); }
};

TEST_F (Inspector, voiceTabsShowTheSelectedVoicesKnobs)
{
    open();
    const std::pair<int, const char*> voices[] = { { 0, "Kick 1" }, { 5, "Low tom" }, { 11, "Sub Kick" } };
    for (const auto& [voice, name] : voices)
    {
        SCOPED_TRACE (voice);
        content().select (voice, 0, false);
        // The init capture copies the voice: a structured binding can't be captured by its plain
        // name before C++20.
        const auto idOf = [voice = voice] (const char* field) { return Radir::id (voice, field); };

        showTab (0);
        EXPECT_EQ (area().inspectorTitle.getText(), juce::String (name) + " / Sound");
        EXPECT_EQ (area().inspectorHint.getText(), voice == 11 ? "Sub Kick root: C / 32.70 Hz. Use Step details > Pitch for bass notes."
                                                               : "Shape your sound. Double-click a knob to reset it.");
        expectKnobs (soundKnobs, idOf);

        showTab (1);
        // The envelope tab shares the title of the first tab, so the hint and the knobs are what
        // tell the two apart.
        EXPECT_EQ (area().inspectorTitle.getText(), juce::String (name) + " / Sound");
        EXPECT_EQ (area().inspectorHint.getText(), "Control the start, length and pitch movement of each hit.");
        expectKnobs (envelopeKnobs, idOf);

        showTab (2);
        EXPECT_EQ (area().inspectorHint.getText(), "Optional synthesis mode. Import single-cycle WAVs, not drum samples.");
        expectKnobs (wavetableKnobs, idOf);
    }

    // A knob writes its own parameter outside the undo history.
    WriteLog log (*radir);
    // The loop ended on voice 11 with the wavetable tab open, so control 0 is its frame position
    // and the write must go to v11_scan alone.
    area().inspectorControls[0]->slider.setValue (0.4, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (probe ("v11_scan"), 0.4f);
    EXPECT_EQ (log.written(), juce::StringArray ("v11_scan"));
    EXPECT_TRUE (undoSteps().isEmpty());
}

TEST_F (Inspector, stepTabFollowsTheSelectedStep)
{
    open();
    probe.set ("bars", 3.0f);
    // Runs the refresh by hand, so the content has seen the new bars value before the loop selects
    // step index 37.
    content().timerCallback();

    // The last pair leaves Kick 1 at its first step, which the chooser checks after the loop start
    // from.
    const std::pair<int, int> steps[] = { { 2, 4 }, { 7, 37 }, { 0, 0 } };
    for (const auto& [voice, step] : steps)
    {
        SCOPED_TRACE (Radir::stepID (voice, step, ""));
        content().select (voice, step, true);
        EXPECT_EQ (content().inspectorTab, 3);
        EXPECT_EQ (area().inspectorTitle.getText(), drumsUI::names[voice] + " / Step " + juce::String (step + 1));
        EXPECT_EQ (area().inspectorHint.getText(), "Choose a step to edit without changing whether it plays. Length scales the drum decay.");
        // Combo box IDs start at 1 because JUCE keeps 0 for no selection: step index 37 has ID 38
        // and reads "Step 38" in the title.
        EXPECT_EQ (area().stepChoiceBox.getSelectedId(), step + 1);
        expectKnobs (stepKnobs, [voice = voice, step = step] (const char* field) { return Radir::stepID (voice, step, field); });
    }
    EXPECT_EQ (area().inspectorTitle.getText(), "Kick 1 / Step 1");

    // The step chooser rebinds every knob and both switches to the chosen step.
    probe.set (Radir::stepID (0, 21, "on"), 1.0f);
    probe.set (Radir::stepID (0, 21, "accent"), 1.0f);
    probe.set (Radir::stepID (0, 21, "vel"), 0.3f);
    // ID 22 stands for step index 21, whose switches and velocity were set just above to values
    // the rebound controls must pick up.
    area().stepChoiceBox.setSelectedId (22, juce::sendNotificationSync);
    EXPECT_EQ (content().selectedStep, 21);
    EXPECT_EQ (area().inspectorTitle.getText(), "Kick 1 / Step 22");
    expectKnobs (stepKnobs, [] (const char* field) { return Radir::stepID (0, 21, field); });
    EXPECT_TRUE (area().stepEnabledButton.getToggleState());
    EXPECT_TRUE (area().accentButton.getToggleState());

    // Started after the probe's own writes, so the log holds what the knob does and nothing from
    // the setup.
    WriteLog log (*radir);
    area().inspectorControls[0]->slider.setValue (0.9, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (probe (Radir::stepID (0, 21, "vel")), 0.9f);
    EXPECT_EQ (log.written(), juce::StringArray (Radir::stepID (0, 21, "vel"))) << "the step shown before is left alone";
}

TEST_F (Inspector, accentIsWrittenDirectlyAndStepEnabledIsAnUndoStepThatAuditions)
{
    open (true);
    content().select (4, 9, true);
    probe.set ("auditionEdits", 1.0f);
    const auto on = Radir::stepID (4, 9, "on");
    auto& enabled = find<juce::Button> ("step-enabled");
    auto& accent = find<juce::Button> ("accent");
    EXPECT_EQ (enabled.getButtonText(), "Step enabled");
    EXPECT_FALSE (enabled.getToggleState());

    WriteLog log (*radir);
    input.click (accent);
    EXPECT_FLOAT_EQ (probe (Radir::stepID (4, 9, "accent")), 1.0f);
    EXPECT_TRUE (log.oneGesture (Radir::stepID (4, 9, "accent")));
    EXPECT_TRUE (undoSteps().isEmpty());

    input.click (enabled);
    EXPECT_FLOAT_EQ (probe (on), 1.0f);
    EXPECT_TRUE (log.oneGesture (on));
    EXPECT_EQ (undoSteps(), juce::StringArray ("Toggle step"));
    // An audition request packs voice and step into one number, voice * 256 + step, here 4 * 256 +
    // 9 = 1033. Exchanging in -1, the value for no request, also clears it, so the next check sees
    // new requests only.
    EXPECT_EQ (radir->editAudition.exchange (-1), 4 * 256 + 9);
    EXPECT_TRUE (content().grid.cells[4][9].getToggleState()) << "the grid shows it at once";

    input.click (enabled);
    EXPECT_FLOAT_EQ (probe (on), 0.0f);
    EXPECT_FALSE (enabled.getToggleState());
    EXPECT_EQ (radir->editAudition.exchange (-1), -1) << "switching a step off is silent";

    // Undo, redo and the grid move the switch.
    input.click (find ("undo"));
    EXPECT_FLOAT_EQ (probe (on), 1.0f);
    EXPECT_TRUE (enabled.getToggleState());
    EXPECT_EQ (radir->editAudition.exchange (-1), -1) << "undo is silent";
    input.click (find ("redo"));
    EXPECT_FALSE (enabled.getToggleState());
    // Redo has just switched the step off, so this toggle switches it on and the inspector's
    // switch has to follow an edit made in the grid.
    content().toggleStep (4, 9);
    EXPECT_TRUE (enabled.getToggleState());
    // Without this reset the request left by the grid would be taken for one made by the clicks
    // below, which must make none.
    radir->editAudition = -1; // the grid's own audition of the added hit

    // Without Audition edits an enabled step stays silent.
    probe.set ("auditionEdits", 0.0f);
    // The step is on at this point, so the first click turns it off and the second is the enabling
    // one that would audition if the setting were on.
    input.click (enabled);
    input.click (enabled);
    EXPECT_TRUE (enabled.getToggleState());
    EXPECT_EQ (radir->editAudition.exchange (-1), -1);
}

TEST_F (Inspector, useWavetableLeavesSamplePlaybackAndTurningItOnPicksTheWavetable)
{
    open (true);
    content().select (3, 0, false);
    showTab (2);
    auto& use = find<juce::Button> ("synth");
    const auto id = [] (const char* field) { return Radir::id (3, field); };
    // Sample playback on and a wave other than 0 give the click something to change in both
    // parameters.
    probe.set (id ("sampleEnabled"), 1.0f);
    probe.set (id ("wave"), 3.0f);
    EXPECT_FALSE (use.getToggleState());

    input.click (use);
    EXPECT_FLOAT_EQ (probe (id ("synth")), 1.0f);
    EXPECT_FLOAT_EQ (probe (id ("sampleEnabled")), 0.0f);
    EXPECT_FLOAT_EQ (probe (id ("wave")), 0.0f);

    // Set again while the wavetable is on, so the click that turns it off shows its own effect:
    // sample playback ends here too, but the wave stays at 2.
    probe.set (id ("sampleEnabled"), 1.0f);
    probe.set (id ("wave"), 2.0f);
    input.click (use);
    EXPECT_FLOAT_EQ (probe (id ("synth")), 0.0f);
    EXPECT_FLOAT_EQ (probe (id ("sampleEnabled")), 0.0f);
    EXPECT_FLOAT_EQ (probe (id ("wave")), 2.0f) << "turning it off leaves the oscillator's shape alone";
    EXPECT_TRUE (undoSteps().isEmpty());

    // The switch follows the selected voice.
    probe.set (Radir::id (8, "synth"), 1.0f);
    // Passing false keeps the wavetable tab open, so the same button is now bound to voice 8 and
    // shows its value.
    content().select (8, 0, false);
    EXPECT_TRUE (use.getToggleState());
    input.click (use);
    EXPECT_FLOAT_EQ (probe (Radir::id (8, "synth")), 0.0f);
    EXPECT_FLOAT_EQ (probe (id ("synth")), 0.0f);
}

TEST_F (Inspector, wavetableKnobsAreEnabledOnlyWhileTheWavetableSounds)
{
    open();
    content().select (6, 0, false);
    showTab (2);
    auto& status = area().wavetableStatus;
    // Counts afresh at each call, since the controls it walks through are replaced when the tab is
    // rebuilt.
    const auto knobsEnabled = [this]
    {
        int enabled = 0;
        for (auto& knob : area().inspectorControls)
            enabled += knob->isEnabled() ? 1 : 0;
        return enabled;
    };

    struct Case
    {
        float synth, wave;
        int enabled;
        const char* status;
    };
    // The three knobs need synth on and wave at 0 together. The last row repeats the second so
    // that they are also seen coming back after being disabled.
    const Case cases[] = {
        { 0.0f, 0.0f, 0, "Drum model active - enable Use wavetable to hear these controls." },
        { 1.0f, 0.0f, 3, "Built-in harmonic wavetable  /  No file needed" },
        { 1.0f, 1.0f, 0, "Drum model active - enable Use wavetable to hear these controls." },
        { 1.0f, 0.0f, 3, "Built-in harmonic wavetable  /  No file needed" },
    };
    for (const auto& c : cases)
    {
        probe.set (Radir::id (6, "synth"), c.synth);
        probe.set (Radir::id (6, "wave"), c.wave);
        // The probe writes parameters behind the page's back, so the refresh is run by hand before
        // the knobs and the status are read.
        content().timerCallback();
        EXPECT_EQ (knobsEnabled(), c.enabled) << c.synth << " " << c.wave;
        EXPECT_EQ (status.getText(), c.status);
    }

    // A rebuild writes the status anew, even when the refresh saw the same text before.
    status.setText ({}, juce::dontSendNotification);
    showTab (2);
    EXPECT_EQ (status.getText(), "Built-in harmonic wavetable  /  No file needed");

    // Other tabs' knobs are never disabled by the wavetable's state.
    probe.set (Radir::id (6, "synth"), 0.0f);
    showTab (0);
    // Six is the full set of sound knobs; synth is off here, which on the wavetable tab would
    // disable its three.
    EXPECT_EQ (knobsEnabled(), 6);
}

TEST_F (Inspector, resetShapeIsOneUndoStep)
{
    open (true);
    content().select (9, 0, false);
    showTab (2);
    // The braces zero the whole cycle, so the single entry set next is all that shapes it.
    zevividoz::CustomTable::Cycle cycle {};
    cycle[3] = 1.0f;
    radir->setTable (9, zevividoz::CustomTable::fromCycles ({ cycle, cycle }, "Bell"));
    // Keeps hold of the custom table while the reset removes it from the voice, so that undo can
    // be checked to bring back this same table.
    const auto table = radir->tableSnapshot (9);
    probe.set (Radir::id (9, "scan"), 0.6f);
    probe.set (Radir::id (9, "fold"), 0.2f);

    input.click (find ("reset-shape"));
    EXPECT_EQ (radir->tableSnapshot (9), nullptr);
    EXPECT_FLOAT_EQ (probe (Radir::id (9, "scan")), 0.0f);
    // The table and the shape parameters change together under one description, so a single undo
    // has to restore them all.
    EXPECT_EQ (undoSteps(), juce::StringArray ("Reset wavetable shape"));
    EXPECT_EQ (content().statusLabel.getText(), "Wavetable shape reset. Undo edit restores the previous custom table and shape settings.");

    input.click (find ("undo"));
    EXPECT_EQ (radir->tableSnapshot (9), table);
    EXPECT_FLOAT_EQ (probe (Radir::id (9, "scan")), 0.6f);
    EXPECT_FLOAT_EQ (probe (Radir::id (9, "fold")), 0.2f);
}

TEST_F (Inspector, aRebuildLeavesNothingBoundToWhatWasShownBefore)
{
    open();
    content().select (1, 3, true);
    // A SafePointer turns null when its component is deleted, so the knob's end can be tested
    // without touching freed memory.
    juce::Component::SafePointer<juce::Component> oldKnob (area().inspectorControls[0].get());
    // Step 4 now fills the step tab; false leaves the open tab as it is, so the switches checked
    // below are on show for the new step.
    content().select (1, 4, false);
    EXPECT_EQ (oldKnob, nullptr) << "the old knob is gone";

    // The old step's switches no longer follow it.
    probe.set (Radir::stepID (1, 3, "on"), 1.0f);
    // Both values go to step 3 while step 4 is shown, so a switch still bound to the old step
    // would light up.
    probe.set (Radir::stepID (1, 3, "accent"), 1.0f);
    EXPECT_FALSE (area().stepEnabledButton.getToggleState());
    EXPECT_FALSE (area().accentButton.getToggleState());

    // Leaving the step tab releases its bindings; the Use wavetable switch binds only on its tab.
    showTab (0);
    // A null attachment means that the switch is bound to no parameter. Each is released when its
    // tab is left, so a hidden switch can't write to a step or voice chosen earlier.
    EXPECT_EQ (area().stepOnAttachment, nullptr);
    EXPECT_EQ (area().accentAttachment, nullptr);
    EXPECT_EQ (area().useWavetableAttachment, nullptr);
    showTab (2);
    EXPECT_NE (area().useWavetableAttachment, nullptr);
    EXPECT_EQ (area().stepOnAttachment, nullptr);
}
