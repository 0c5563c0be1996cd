/*
 * Exercises loading, saving, replacing and deleting in the preset browser, with both undo steps,
 * on a panel tied to a live processor. Results are read from the parameters, from the panel's rows
 * and selection, and from two message lists: loaded takes what a load or its undo reports,
 * statuses what the library actions and a refused load report. Saving runs as a file job, so the
 * job has to be finished before its outcome is read. Handlers are often called directly, which
 * also tests them while their button is disabled.
 */
#include "panels/PresetBrowserFixture.h"
#include "support/UserLibraryFolder.h"

using drumsUI::PresetPanel;

namespace
{
/** Every step's "on" of every voice, in one list. */
std::vector<float> pattern (const ParameterProbe& probe)
{
    // The list runs voice by voice and covers maxSteps for each, whatever the bar count is, so two
    // lists always line up and can be compared whole.
    std::vector<float> on;
    for (int voice = 0; voice < numVoices; ++voice)
        for (int step = 0; step < maxSteps; ++step)
            on.push_back (probe (Radir::id (voice, "s" + juce::String (step) + "on")));
    return on;
}

/** How many parameters differ by more than the rounding step that a kit's round trip through its
    stored values may move them by. */
int differences (const std::vector<float>& a, const std::vector<float>& b)
{
    // b is read with a's indices, so both lists need the same order and b must not be shorter.
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += std::abs (a[i] - b[i]) > 1.0e-5f ? 1 : 0;
    return count;
}
} // namespace

TEST_F (PresetBrowser, loadingSoundsKeepsThePatternAFullLoadReplacesItAndNeitherTouchesPlay)
{
    // A playing kit with a pattern of its own over three bars.
    probe.set (Radir::id (2, "s5on"), 1.0f);
    probe.set ("bars", 3.0f);
    probe.set ("run", 1.0f);
    const auto ownPattern = pattern (probe);

    Radir reference;
    // A second processor loads the first factory preset by itself and supplies the expected
    // values, so none are written out here. The panel has to start on that same preset.
    reference.loadFactoryPreset (0, true, false);
    const ParameterProbe referenceProbe (reference.parameters);
    // If both patterns were equal, keeping and replacing would look the same and the checks below
    // would prove nothing.
    ASSERT_NE (pattern (referenceProbe), ownPattern);

    // False takes the sounds alone: the decay becomes the preset's, while the pattern and the bar
    // count stay.
    panel->load (false);
    EXPECT_EQ (pattern (probe), ownPattern);
    EXPECT_EQ (probe ("bars"), 3.0f);
    EXPECT_EQ (probe ("run"), 1.0f);
    EXPECT_EQ (probe (Radir::id (0, "decay")), referenceProbe (Radir::id (0, "decay")));

    // True also brings the pattern and the bar count, but the play state is still left alone.
    panel->load (true);
    EXPECT_EQ (pattern (probe), pattern (referenceProbe));
    EXPECT_EQ (probe ("bars"), referenceProbe ("bars"));
    EXPECT_EQ (probe ("run"), 1.0f);

    EXPECT_EQ (loaded, juce::StringArray ({ "Loaded Sub District sounds; your pattern is unchanged.",
                                            "Loaded Sub District with its pattern." }));
    EXPECT_TRUE (statuses.isEmpty()) << "a load's message goes to the main page only";
    EXPECT_TRUE (panel->undoLoadButton.isEnabled());

    // Stopped stays stopped.
    probe.set ("run", 0.0f);
    panel->load (true);
    EXPECT_EQ (probe ("run"), 0.0f);
}

TEST_F (PresetBrowser, thePresetTempoIsTakenOnlyWhenAskedFor)
{
    for (const bool useTempo : { false, true })
    {
        probe.set ("bpm", 97.0f);
        // No listener hears this change, so the load has to read the toggle's state when it runs.
        panel->presetTempoToggle.setToggleState (useTempo, juce::dontSendNotification);
        panel->load (true);
        // 140 is the tempo stored in the preset; 97 is set again in each round, so one round
        // cannot affect the next.
        EXPECT_EQ (probe ("bpm"), useTempo ? 140.0f : 97.0f) << useTempo;
    }
}

TEST_F (PresetBrowser, undoLoadReturnsTheKitFromBeforeTheLastLoadOnce)
{
    probe.set ("bpm", 97.0f);
    selectRow (3);
    panel->load (true);
    // This state between the two loads is what the undo must return to, not the 97 bpm kit from
    // before the first one.
    const auto afterFirst = probe.snapshot();
    const auto firstName = radir->parameters.state["kitName"].toString();

    selectRow (30);
    panel->load (true);
    // Without a real change by the second load, the comparison after the undo would pass even if
    // nothing was restored.
    ASSERT_GT (differences (probe.snapshot(), afterFirst), 0);

    panel->undoLoadButton.onClick();
    EXPECT_EQ (differences (probe.snapshot(), afterFirst), 0);
    EXPECT_EQ (radir->parameters.state["kitName"].toString(), firstName);
    EXPECT_EQ (panel->nameEditor.getText(), firstName);
    EXPECT_FALSE (panel->undoLoadButton.isEnabled());
    EXPECT_FALSE (panel->undoLoadKit.isValid());
    // The two loads reported first, so the undo's message is the third, at index 2.
    EXPECT_EQ (loaded[2], "Restored the kit from before the last preset load.");

    // Calling onClick directly gets past the disabled button, so the handler itself has to do
    // nothing when no kit is held.
    panel->undoLoadButton.onClick();
    EXPECT_EQ (loaded.size(), 3) << "one step only";
}

TEST_F (PresetBrowser, savingAsNewOrOverTheSelectionStoresTheKitUnderTheName)
{
    // A blank name offers neither save.
    for (const juce::String name : { "", "   " })
    {
        typeName (name);
        EXPECT_FALSE (panel->saveNewButton.isEnabled()) << name;
        EXPECT_FALSE (panel->replaceButton.isEnabled()) << name;
    }

    // The outer spaces must be dropped on saving: the status and the stored name below both read
    // "Groove".
    typeName ("  Groove  ");
    probe.set ("swing", 0.3f);
    panel->saveNewButton.onClick();
    // The click only starts the job. Rows, selection and status show the result once it has been
    // finished here.
    finishFileJob (*panel);
    EXPECT_EQ (statuses.strings.getLast(), "Saved Groove to User preset 01.");
    EXPECT_EQ (status(), "Saved Groove to User preset 01.");
    EXPECT_TRUE (panel->userMode());
    // Rows hold slot numbers from zero while the texts count from one, so entry 0 is "User preset
    // 01".
    EXPECT_EQ (panel->rows, std::vector<int> { 0 });
    EXPECT_EQ (panel->selectedEntry, 0);
    EXPECT_EQ (panel->savedName (0), "Groove");
    EXPECT_FALSE (panel->nameEdited) << "after a save the field follows the kit name again";
    EXPECT_EQ (panel->replaceButton.getTooltip(),
               "Replace User preset 1 - Groove with the current kit and the name below.");
    EXPECT_EQ (panel->deleteButton.getTooltip(),
               "Delete Groove from the shared User library. Your current kit stays unchanged. Undo delete restores it.");

    typeName ("Second");
    // False saves as a new preset; true, as used at the end of this test, replaces the selected
    // one.
    saveNow (false);
    EXPECT_EQ (panel->rows, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (panel->selectedEntry, 1);

    // Replacing keeps the slot number and selects it again.
    selectRow (0);
    typeName ("Groove, swung");
    probe.set ("swing", 0.6f);
    panel->replaceButton.onClick();
    finishFileJob (*panel);
    EXPECT_EQ (status(), "Saved Groove, swung to User preset 01.");
    EXPECT_EQ (panel->rows, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (panel->selectedEntry, 0);
    EXPECT_EQ (panel->savedName (0), "Groove, swung");

    // Swing is moved off the stored value first, so that the 0.6 below can come only from the
    // load.
    probe.set ("swing", 0.0f);
    panel->load (true);
    EXPECT_NEAR (probe ("swing"), 0.6f, 1e-6f);
    EXPECT_EQ (loaded.strings.getLast(), "Loaded Groove, swung with its pattern.");

    // Nothing to replace without a filled selection.
    panel->factoryTab.onClick();
    EXPECT_FALSE (panel->replaceButton.isEnabled());
    EXPECT_EQ (panel->replaceButton.getTooltip(), "Select a preset in User to replace it with the current kit.");
    // The replace is then asked for despite the disabled button, and an unchanged count shows that
    // it ends without a report.
    const int reports = statuses.size();
    saveNow (true);
    EXPECT_EQ (statuses.size(), reports);
}

TEST_F (PresetBrowser, aDeletedPresetReturnsToItsSlotUntilThatSlotIsFilledAgain)
{
    for (const juce::String name : { "Keep me", "Neighbour" })
    {
        typeName (name);
        saveNow (false);
    }
    selectRow (0);
    EXPECT_FALSE (panel->undoDeleteButton.isEnabled());

    panel->deleteButton.onClick();
    EXPECT_EQ (status(), "Deleted Keep me from User. Current kit kept. Undo delete can restore it.");
    // The neighbour keeps slot 1 instead of moving down, which leaves slot 0 free for the undo.
    // The selection passes to the row that is left.
    EXPECT_EQ (panel->rows, std::vector<int> { 1 });
    EXPECT_EQ (panel->selectedEntry, 1);
    EXPECT_TRUE (panel->userMode());
    EXPECT_TRUE (panel->undoDeleteButton.isEnabled());

    // Leaving the User tab first shows that the undo switches back to it by itself.
    panel->factoryTab.onClick();
    panel->undoDeleteButton.onClick();
    EXPECT_EQ (status(), "Restored Keep me to User.");
    EXPECT_TRUE (panel->userMode());
    EXPECT_EQ (panel->rows, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (panel->selectedEntry, 0);
    EXPECT_FALSE (panel->undoDeleteButton.isEnabled());

    // Once another preset takes the slot there is nothing to restore into.
    selectRow (0);
    panel->deleteSelected();
    typeName ("Newcomer");
    // The new preset goes into the freed slot 0, the very one that the undo would restore into.
    saveNow (false);
    EXPECT_EQ (panel->selectedEntry, 0);
    EXPECT_FALSE (panel->undoDeleteButton.isEnabled());
    // Called past the disabled button, the undo must not overwrite the preset that now fills the
    // slot.
    panel->undoDelete();
    EXPECT_EQ (panel->savedName (0), "Newcomer");
}

/** A browser on a shared library, with a second instance that changes the library behind it. */
class SharedLibraryBrowser : public PresetBrowser
{
protected:
    // Members are initialised before this body runs, so both instances exist when they are pointed
    // at the same folder.
    SharedLibraryBrowser()
    {
        radir->enableSharedUserPresets (disk.folder);
        other->enableSharedUserPresets (disk.folder);
    }

    // Declared before other, so the folder object is destroyed after the instance that uses it.
    UserLibraryFolder disk;
    std::unique_ptr<Radir> other = std::make_unique<Radir>();
};

TEST_F (SharedLibraryBrowser, aRefusedLoadReportsTheLibraryAndKeepsTheKitAndItsUndo)
{
    // A factory load leaves "Undo load" holding the kit from before it.
    probe.set ("bars", 5.0f);
    panel->load (true);
    // Holds the kit with 5 bars, for comparison after the refused load.
    const auto beforeLoad = panel->undoLoadKit;
    ASSERT_TRUE (beforeLoad.isValid());

    typeName ("Gone soon");
    saveNow (false);
    ASSERT_EQ (panel->selectedEntry, 0);

    // The other instance deletes it before this one loads it.
    ASSERT_TRUE (other->refreshUserPresets (true));
    // The refresh above lets this instance see the preset, which was saved after it had opened the
    // folder. Slot 0 is the one just saved.
    ASSERT_TRUE (other->deleteBank (0));

    // The test does not refresh the panel's own instance, so its selection still points at slot 0
    // when the load starts.
    const auto kit = probe.snapshot();
    panel->load (true);
    EXPECT_EQ (status(), "This User preset no longer exists.");
    EXPECT_EQ (statuses.strings.getLast(), status());
    EXPECT_TRUE (probe.changedSince (kit).isEmpty());
    // The single entry is the factory load's; the refusal is reported through statuses instead.
    EXPECT_EQ (loaded.size(), 1);
    EXPECT_TRUE (panel->undoLoadButton.isEnabled());
    EXPECT_EQ (panel->undoLoadKit, beforeLoad) << "the refused load keeps the kit that Undo load restores";

    // Getting 5 bars back shows that the kept kit is still usable, not merely present.
    panel->undoLoad();
    EXPECT_EQ (probe ("bars"), 5.0f);
}
