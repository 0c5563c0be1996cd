/*
 * Tests that switch the editor between its pages and move the beat grid through a pattern in
 * windows of sixteen steps. The first test checks the page arithmetic on plain numbers; most
 * others open an editor, change parameters, processor fields or page state, and read the widgets
 * back. The page's timer is stopped, so a change made on the processor reaches the widgets when
 * tick() runs the timer callback by hand, while page calls such as select, showPage and setPage
 * act at once. A pattern's length is its bars times 8, 16 or 32 steps for resolution 0, 1 or 2,
 * and selected step and pattern page are both held inside it.
 */
#include "editor/EditorContent.h"
#include "editor/mainpage/PatternPages.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"

#include <atomic>
#include <thread>

namespace
{
// Takes bars first, as the tests read, and swaps the order for PatternGeometry::of, which wants
// the resolution first. The resolution is a choice index, not a step count: 0, 1 and 2 give 8, 16
// and 32 steps per bar.
PatternGeometry pattern (int bars, int resolution)
{
    return PatternGeometry::of ((float) resolution, (float) bars);
}
} // namespace

TEST (PatternPages, textsNameTheBarsAndStepsEachPageSpans)
{
    struct Case
    {
        int bars, resolution, page;
        const char* expected;
    };
    // Pages count from 0 and span sixteen steps, whatever the bar length. With 5 bars of 8 steps
    // the pattern has 40 steps, so page 2 starts at step 33, ends early at 40 and lies in bar 5. A
    // range of bars appears when a page crosses a bar line, as in the first row, where sixteen
    // steps cover two bars of 8.
    const Case cases[] = {
        { 2, 0, 0, "Bar 1-2 / 1-16" },  { 2, 1, 1, "Bar 2 / 17-32" },   { 1, 2, 1, "Bar 1 / 17-32" },
        { 1, 0, 0, "Bar 1 / 1-8" },     { 3, 0, 1, "Bar 3 / 17-24" },   { 8, 2, 15, "Bar 8 / 241-256" },
        { 5, 0, 2, "Bar 5 / 33-40" },   { 1, 1, 0, "Bar 1 / 1-16" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (patternPages::text (c.page, pattern (c.bars, c.resolution)), c.expected) << c.bars << " bars, resolution " << c.resolution;

    // The step counts from 0 and the text from 1: 20 / 16 is 1 remainder 4, which reads as bar 2,
    // step 5.
    EXPECT_EQ (patternPages::stepText (20, 16), "Bar 2 / Step 5");
    EXPECT_EQ (patternPages::stepText (0, 8), "Bar 1 / Step 1");
    EXPECT_EQ (patternPages::last (8), 0);
    // A partly filled page counts as a page: 24 steps need a second one for steps 17 to 24, so the
    // last index is 1.
    EXPECT_EQ (patternPages::last (24), 1);
    EXPECT_EQ (patternPages::last (256), 15);
    // The second argument is the pattern length in steps, not a page count. 32 steps fill pages 0
    // and 1, so 9 is held to 1.
    EXPECT_EQ (patternPages::clamp (9, 32), 1);
    EXPECT_EQ (patternPages::clamp (-3, 32), 0);
}

/** An open editor whose page's timer is stopped: every refresh is one the test asks for. */
class MainPagePages : public EditorFixture
{
protected:
    // Tests that send real clicks through input pass true to get the editor on screen; the others
    // work on component state and leave it off screen.
    EditorContent& openPage (bool onScreen = false)
    {
        open (onScreen);
        content().stopTimer();
        return content();
    }

    EditorContent& content() { return editor->content; }
    void tick() { content().timerCallback(); }

    // Sets both parameters before the one refresh, so the page goes straight to the new length and
    // lays out no mixture of old and new values.
    void setPattern (int bars, int resolution)
    {
        probe.set ("bars", (float) bars);
        probe.set ("resolution", (float) resolution);
        tick();
    }

    // Returns the page component whose own visible flag is set, or null when the beat grid is
    // showing. It reads isVisible, which ignores parents, so it works with the editor off screen
    // too. If two pages were visible the expectation fails and the later one in the list is
    // returned.
    juce::Component* pageOnShow()
    {
        auto& page = content();
        juce::Component* visiblePage = nullptr;
        for (auto* candidate : std::initializer_list<juce::Component*> { &page.soundStudio, &page.voiceFx, &page.kitFx,
                                                                          &page.presets, &page.modulation, &page.sampleEditor })
            if (candidate->isVisible())
            {
                EXPECT_EQ (visiblePage, nullptr) << "one page at a time";
                visiblePage = candidate;
            }
        return visiblePage;
    }

    // Bound to the processor's parameters while the fixture is constructed, so the base class must
    // already have created radir by then.
    ParameterProbe probe { radir->parameters };
};

TEST_F (MainPagePages, eachPageShowsAloneAndHidesTheGridAndItsControls)
{
    auto& page = openPage();
    // The index is the MainPage number. Entry 0 is null because the beat grid has no page
    // component of its own, which matches what pageOnShow returns for it.
    std::vector<juce::Component*> pages { nullptr, &page.soundStudio, &page.voiceFx, &page.kitFx, &page.presets, &page.modulation, &page.sampleEditor };
    // The order matters: a button's index is the number of the page it lights up for. Pages 5 and
    // 6 have no entry here, so on those two all five buttons must be off.
    const char* toggles[] = { "open-sequencer", "open-studio", "open-fx", "open-kit-fx", "open-presets" };
    const char* gridOnly[] = { "clear-lane", "clear-pattern", "undo", "redo", "previous-page", "next-page", "page-choice",
                               "repeat-page", "follow-page", "control-swing", "auditionEdits", "dice-sounds", "random-pattern",
                               "random-pattern-style", "humanize", "humanizeTime", "humanizeVelocity", "bars", "resolution",
                               "lane-4", "hit-4", "mute-4", "solo-4", "v4_level", "cell-4-3", "tab-0", "tab-3",
                               "open-modulation", "inspector-kit-fx" };
    const char* everywhere[] = { "open-presets", "sound-kit", "load-sounds", "play", "restart", "open-sequencer", "help",
                                 "toggle-musical-piano", "control-bpm", "control-master" };

    for (int number = 0; number <= 6; ++number)
    {
        SCOPED_TRACE ("page " + juce::String (number));
        page.setPage ((MainPage) number);
        EXPECT_EQ (page.page, (MainPage) number);
        EXPECT_EQ (page.gridHidden, number != 0);
        EXPECT_EQ (pageOnShow(), pages[(size_t) number]);
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ (find<juce::Button> (toggles[t]).getToggleState(), t == number) << toggles[t];
        for (const auto* id : gridOnly)
            EXPECT_EQ (shownOnPage (find (id)), number == 0) << id;
        for (const auto* id : everywhere)
            EXPECT_TRUE (shownOnPage (find (id))) << id;
        EXPECT_EQ (shownOnPage (page.grid.stepLabels[0]), number == 0);
        EXPECT_EQ (shownOnPage (page.inspector.inspectorTitle), number == 0);
        if (number != 0)
        {
            // Each page component takes the same rectangle, so switching pages moves nothing
            // around it.
            EXPECT_EQ (onPage (*pages[(size_t) number]), juce::Rectangle<int> (24, 150, 992, 654));
        }
    }
}

TEST_F (MainPagePages, pageButtonsOpenTheirPageOrReturnToTheGrid)
{
    auto& page = openPage (true);
    struct Case
    {
        int from;
        const char* button;
        int to;
    };
    // Studio, FX and Kit FX act as toggles: pressed on their own page they go back to the grid,
    // pressed on another page they open theirs. Sequencer and Presets do not toggle; pressing
    // Presets on page 4 stays on page 4.
    const Case cases[] = {
        { 0, "open-studio", 1 },    { 1, "open-studio", 0 },   { 2, "open-studio", 1 },  { 6, "open-studio", 1 },
        { 0, "open-fx", 2 },        { 2, "open-fx", 0 },       { 1, "open-fx", 2 },
        { 0, "open-kit-fx", 3 },    { 3, "open-kit-fx", 0 },   { 5, "open-kit-fx", 3 },
        { 3, "open-sequencer", 0 }, { 0, "open-sequencer", 0 },
        { 0, "open-presets", 4 },   { 4, "open-presets", 4 },
        { 0, "open-modulation", 5 }, { 0, "inspector-kit-fx", 3 },
    };
    for (const auto& c : cases)
    {
        // Starts each row from its own page, so a row does not depend on where the one before it
        // ended.
        page.setPage ((MainPage) c.from);
        input.click (find (c.button));
        EXPECT_EQ (page.page, (MainPage) c.to) << c.button << " from page " << c.from;
    }

    // The inspector's Kit FX never toggles back; it is only on show with the grid.
    page.setPage (MainPage::kitFx);
    // Calls the handler directly because the button is hidden on this page and a click could not
    // reach it.
    find<juce::Button> ("inspector-kit-fx").onClick();
    EXPECT_EQ (page.page, MainPage::kitFx);

    // The pages' own callbacks.
    page.presets.onBack();
    EXPECT_EQ (page.page, MainPage::beatGrid);
    page.soundStudio.onOpenModulation();
    EXPECT_EQ (page.page, MainPage::modulation);
    page.modulation.onBack();
    EXPECT_EQ (page.page, MainPage::beatGrid);
    // Picks a voice other than the default 0, so the sample editor can show 7 only if the
    // selection was passed on to it.
    page.select (7, 0, false);
    page.soundStudio.onOpenSampleEditor();
    EXPECT_EQ (page.page, MainPage::sampleEditor);
    EXPECT_EQ (page.sampleEditor.voice, 7);
    // Back from the sample editor leads to the sound studio it was opened from, unlike the presets
    // and modulation pages, whose back leads to the grid.
    page.sampleEditor.onBack();
    EXPECT_EQ (page.page, MainPage::soundStudio);
    // The sound studio is on show by now, yet the sample editor's callback still works: the
    // callbacks do not ask which page is visible.
    page.sampleEditor.onOpenModulation();
    EXPECT_EQ (page.page, MainPage::modulation);
    page.sampleEditor.onStatus ("From the sample editor.");
    EXPECT_EQ (page.statusLabel.getText(), "From the sample editor.");
    page.soundStudio.onStatus ("From the studio.");
    EXPECT_EQ (page.statusLabel.getText(), "From the studio.");
    page.presets.onStatus ("From the presets.");
    EXPECT_EQ (page.statusLabel.getText(), "From the presets.");
}

TEST_F (MainPagePages, aVoicePickedOnAnyPageReachesAllFourVoicePages)
{
    auto& page = openPage();
    const std::vector<std::function<void (int)>*> pickers { &page.soundStudio.onVoiceChanged, &page.voiceFx.onVoiceChanged,
                                                            &page.modulation.onVoiceChanged, &page.sampleEditor.onVoiceChanged };
    int voice = 2;
    // The voices picked are 2, 5, 8 and 11, a new one for each page, so a page that missed an
    // update would still hold an older number and fail. 11 is the highest voice there is.
    for (auto* picker : pickers)
    {
        (*picker) (voice);
        EXPECT_EQ (page.selectedVoice, voice);
        EXPECT_EQ (page.soundStudio.voice, voice);
        EXPECT_EQ (page.voiceFx.voice, voice);
        EXPECT_EQ (page.modulation.voice, voice);
        EXPECT_EQ (page.sampleEditor.voice, voice);
        voice += 3;
    }

    page.presets.onKitLoaded ("Loaded a kit.");
    EXPECT_EQ (page.statusLabel.getText(), "Loaded a kit.");
    // The message from a loaded kit goes to the status line and adds no undo step of its own.
    EXPECT_FALSE (page.undoManager.canUndo());
}

TEST_F (MainPagePages, selectingMovesTheGridToTheStepAndInspectOpensTheStepTab)
{
    auto& page = openPage();
    setPattern (4, 1);

    // The pattern has 4 x 16 = 64 steps. Step 37 lies on page 37 / 16 = 2, so the grid has to move
    // there. The last argument asks for inspection; false leaves the inspector on its current tab.
    page.select (5, 37, false);
    EXPECT_EQ (page.selectedVoice, 5);
    EXPECT_EQ (page.selectedStep, 37);
    EXPECT_EQ (page.patternPage, 2);
    EXPECT_EQ (page.inspectorTab, 0);

    page.select (5, 500, false);
    EXPECT_EQ (page.selectedStep, 63) << "held to the pattern";
    // Both arguments are clamped rather than rejected: voice 99 becomes 11, the last of twelve,
    // and step -4 becomes 0.
    page.select (99, -4, false);
    EXPECT_EQ (page.selectedVoice, 11);
    EXPECT_EQ (page.selectedStep, 0);

    // A cell's inspect request on pattern page 2, column 3.
    page.showPage (2);
    // The cell must add its page's offset to its column: 2 * 16 + 3 = 35. Inspecting also opens
    // tab 3, whose step chooser appears while the wavetable button stays hidden.
    page.grid.cells[9][3].onSecondary();
    EXPECT_EQ (page.selectedVoice, 9);
    EXPECT_EQ (page.selectedStep, 35);
    EXPECT_EQ (page.inspectorTab, 3);
    EXPECT_TRUE (page.inspector.tabButtons[3].getToggleState());
    EXPECT_TRUE (page.inspector.stepChoiceBox.isVisible());
    EXPECT_FALSE (page.inspector.useWavetableButton.isVisible());

    // The same voice and step again without inspect only refreshes: nothing is laid out anew.
    auto& cell = page.grid.cells[0][0];
    // The bounds serve as a marker. A 1 x 1 rectangle that survives shows that no layout ran, and
    // a return to the saved bounds shows that one did.
    const auto placed = cell.getBounds();
    cell.setBounds (1, 1, 1, 1);
    page.select (9, 35, false);
    EXPECT_EQ (cell.getBounds(), juce::Rectangle<int> (1, 1, 1, 1));
    page.select (9, 36, false);
    EXPECT_EQ (cell.getBounds(), placed);

    // The step chooser lists every step of the pattern and selects through the page.
    auto& steps = page.inspector.stepChoiceBox;
    EXPECT_EQ (steps.getNumItems(), 64);
    EXPECT_EQ (steps.getItemText (20), "Bar 2 / Step 5");
    // Combo box ids start at 1, because JUCE keeps 0 for no selection, so id 50 is step index 49.
    // The synchronous notification makes the page react before the next line reads it.
    steps.setSelectedId (50, juce::sendNotificationSync);
    EXPECT_EQ (page.selectedStep, 49);
    EXPECT_EQ (page.selectedVoice, 9);
}

TEST_F (MainPagePages, showingAPatternPageKeepsTheColumnAndTurnsFollowOff)
{
    auto& page = openPage();
    auto& follow = find<juce::Button> ("follow-page");

    // One bar at 16 steps per bar has one page: ">" keeps it but Follow goes off.
    setPattern (1, 1);
    // Set without notification, so no handler runs here; it is the press of the page button that
    // must turn Follow off, even though the page stays at 0.
    follow.setToggleState (true, juce::dontSendNotification);
    find<juce::Button> ("next-page").onClick();
    EXPECT_EQ (page.patternPage, 0);
    EXPECT_FALSE (follow.getToggleState());
    EXPECT_FALSE (find ("next-page").isEnabled());
    EXPECT_FALSE (find ("previous-page").isEnabled());
    EXPECT_FALSE (find ("repeat-page").isEnabled());

    setPattern (2, 1);
    // Changing the page keeps the column and shifts the step by sixteen: 5 on page 0 becomes 21 on
    // page 1.
    page.select (0, 5, false);
    page.showPage (1);
    EXPECT_EQ (page.selectedStep, 21);
    EXPECT_EQ (page.bottomBar.pageBox.getText(), "Bar 2 / 17-32");
    EXPECT_TRUE (find ("previous-page").isEnabled());
    EXPECT_FALSE (find ("next-page").isEnabled());

    // 24 steps: the second page is partial and the selection stays inside the pattern.
    setPattern (3, 0);
    // Keeping column 13 would give 16 + 13 = 29, past the end of 24 steps, so the selection is
    // held to 23.
    page.select (0, 13, false);
    page.showPage (1);
    EXPECT_EQ (page.selectedStep, 23);
    EXPECT_EQ (page.bottomBar.pageBox.getNumItems(), 2);
    EXPECT_EQ (page.bottomBar.pageBox.getItemText (0), "Bar 1-2 / 1-16");
    EXPECT_EQ (page.bottomBar.pageBox.getItemText (1), "Bar 3 / 17-24");
    EXPECT_EQ (page.grid.stepLabels[0].getText(), "17");
    EXPECT_EQ (page.grid.stepLabels[7].getText(), "24");
    // Page 1 holds steps 17 to 24, so columns 0 to 7 are in use. From column 8 on, cells must be
    // hidden and also disabled, or they could still be reached for steps outside the pattern.
    EXPECT_FALSE (page.grid.stepLabels[8].isVisible());
    EXPECT_FALSE (page.grid.cells[2][8].isVisible());
    EXPECT_FALSE (page.grid.cells[2][8].isEnabled());
    // Column 7 on page 1 is step 16 + 7 = 23. With 8 steps per bar, 23 / 8 is 2 remainder 7, which
    // the title gives as bar 3, step 8.
    EXPECT_EQ (page.grid.cells[2][7].step, 23);
    EXPECT_EQ (page.grid.cells[2][7].stepsPerGroup, 2);
    EXPECT_EQ (page.grid.cells[2][7].getTitle(), "Clap bar 3 step 8");

    // The column is taken from the held step 23, not from the 13 chosen earlier: 23 - 16 = 7.
    find<juce::Button> ("previous-page").onClick();
    EXPECT_EQ (page.patternPage, 0);
    EXPECT_EQ (page.selectedStep, 7);
    // Item ids are the page index plus one, so id 2 opens page 1.
    page.bottomBar.pageBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (page.patternPage, 1);
    page.showPage (-5);
    EXPECT_EQ (page.patternPage, 0);
}

TEST_F (MainPagePages, theGridFollowsThePlayheadWhileFollowIsOnAndTheCursorInStepEntry)
{
    auto& page = openPage();
    setPattern (4, 1);
    auto& follow = find<juce::Button> ("follow-page");

    // Step 40 is on page 40 / 16 = 2, in column 8. The same value is used with Follow off and then
    // on, so the switch alone explains the move.
    radir->currentStep = 40;
    tick();
    EXPECT_EQ (page.patternPage, 0) << "Follow is off at first";

    // No notification is sent; the refresh reads the button's state each time it runs.
    follow.setToggleState (true, juce::dontSendNotification);
    tick();
    EXPECT_EQ (page.patternPage, 2);
    EXPECT_EQ (page.bottomBar.pageBox.getSelectedId(), 3);
    EXPECT_EQ (page.grid.stepLabels[0].getText(), "33");
    EXPECT_TRUE (page.grid.cells[0][8].playhead);

    // -1 means that no step is playing. It must not be turned into a page, or stopping would throw
    // the view back to the start.
    radir->currentStep = -1;
    tick();
    EXPECT_EQ (page.patternPage, 2) << "a stopped transport leaves the page";

    follow.setToggleState (false, juce::dontSendNotification);
    radir->stepEntry = true;
    // Cursor 60 is on page 60 / 16 = 3. Follow is switched off first to show that step entry does
    // not depend on it.
    radir->stepCursor = 60;
    tick();
    EXPECT_EQ (page.patternPage, 3) << "step entry always keeps its cursor in view";
}

TEST_F (MainPagePages, tabsShowTheirOwnWidgets)
{
    auto& page = openPage (true);
    for (int tab = 0; tab < 4; ++tab)
    {
        input.click (find ("tab-" + juce::String (tab)));
        EXPECT_EQ (page.inspectorTab, tab);
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ (page.inspector.tabButtons[(size_t) other].getToggleState(), other == tab);
        for (auto* widget : page.inspector.wavetableWidgets())
            EXPECT_EQ (widget->isVisible(), tab == 2) << tab;
        for (auto* widget : page.inspector.stepWidgets())
            EXPECT_EQ (widget->isVisible(), tab == 3) << tab;
    }

    // The loop above ended on tab 3, so the step widgets would be on show if the grid still were.
    page.setPage (MainPage::soundStudio);
    for (auto* widget : page.inspector.stepWidgets())
        EXPECT_FALSE (shownOnPage (*widget)) << "hidden with the grid";
}

TEST_F (MainPagePages, wavetableStatusNamesTheShapeOnlyWhenItChanged)
{
    auto& page = openPage();
    // Writing the field lays out nothing by itself. The select on the next line changes the voice,
    // which makes the page lay itself out with the wavetable tab.
    page.inspectorTab = 2;
    page.select (4, 0, false);
    auto& status = page.inspector.wavetableStatus;
    ASSERT_FALSE (page.inspector.inspectorControls.empty());

    probe.set (Radir::id (4, "synth"), 0.0f);
    tick();
    EXPECT_EQ (status.getText(), "Drum model active - enable Use wavetable to hear these controls.");
    EXPECT_FALSE (page.inspector.inspectorControls[0]->isEnabled());

    probe.set (Radir::id (4, "synth"), 1.0f);
    probe.set (Radir::id (4, "wave"), 0.0f);
    tick();
    EXPECT_EQ (status.getText(), "Built-in harmonic wavetable  /  No file needed");
    EXPECT_TRUE (page.inspector.inspectorControls[0]->isEnabled());

    // All zeros except one entry. Three copies make a table of three frames, the number the status
    // text has to show.
    zevividoz::CustomTable::Cycle cycle {};
    cycle[1] = 1.0f;
    radir->setTable (4, zevividoz::CustomTable::fromCycles ({ cycle, cycle, cycle }, "Glass"));
    tick();
    EXPECT_EQ (status.getText(), "Loaded: Glass  /  3 frames");

    // The label is written only when its text changes.
    status.setText ("untouched", juce::dontSendNotification);
    // The marker text survives because the refresh has no new text to write. Rewriting the label
    // on each tick would replace it.
    tick();
    EXPECT_EQ (status.getText(), "untouched");

    // The synth parameter is still 1 and the table is still loaded, but wave 2 brings back the
    // drum model text: the status depends on both parameters.
    probe.set (Radir::id (4, "wave"), 2.0f);
    tick();
    EXPECT_EQ (status.getText(), "Drum model active - enable Use wavetable to hear these controls.");
}

TEST_F (MainPagePages, theGuideHasSeventeenParagraphs)
{
    const auto text = EditorContent::helpText();
    juce::StringArray paragraphs;
    paragraphs.addTokens (text, "\n", {});
    // Dropping the empty strings leaves the paragraphs alone. The count is asserted, not just
    // expected, because the indexes up to 16 below rely on it.
    paragraphs.removeEmptyStrings();
    ASSERT_EQ (paragraphs.size(), 17);
    // fromLines keeps the empty lines: 17 paragraphs with 16 gaps between them make 33.
    EXPECT_EQ (juce::StringArray::fromLines (text).size(), 17 * 2 - 1) << "one empty line between paragraphs";
    EXPECT_TRUE (paragraphs[0].startsWith ("Use Compact, Standard, Large or Fit screen at the top"));
    EXPECT_EQ (paragraphs[1], "1. Start with the empty Init kit. Add hits or choose a preset, then press Play. In a DAW, enable Follow DAW and use its transport.");
    EXPECT_TRUE (paragraphs[7].contains ("Default playing keys A W E S D F G H J K L ; follow the lane order."));
    EXPECT_TRUE (paragraphs[9].startsWith ("Tempo / BPM: click the large number"));
    EXPECT_EQ (paragraphs[13], "Right-click or Shift-click a cell to inspect it without toggling. Keyboard: Tab to a cell, Space toggles, Return inspects.");
    EXPECT_EQ (paragraphs[16], "Standalone audio and MIDI devices are in the Options menu above the instrument.");
}

TEST_F (MainPagePages, barsAndResolutionAutomatedFromAnotherThreadLeaveTheGridConsistent)
{
    auto& page = openPage();
    setPattern (8, 2);
    // 8 bars of 32 steps give the longest pattern, 256 steps, and step 250 lies on its last page,
    // 250 / 16 = 15. Any shorter pattern the other thread sets then makes the page pull its
    // selection back.
    page.select (3, 250, false);
    ASSERT_EQ (page.patternPage, 15);
    find<juce::Button> ("follow-page").setToggleState (true, juce::dontSendNotification);
    // With Follow on, each refresh is asked to show step 255, which is beyond the end of the
    // shorter patterns.
    radir->currentStep = 255;

    std::atomic<bool> stop { false };
    std::thread automation ([this, &stop]
    {
        auto* bars = radir->parameters.getParameter ("bars");
        auto* resolution = radir->parameters.getParameter ("resolution");
        juce::Random random (7);
        while (! stop.load())
        {
            // The host call takes a value from 0 to 1, so the real one is converted first. Bars
            // run from 1 to 8 and resolution from 0 to 2. The two are set separately, so a refresh
            // can see a new bar count with an old resolution.
            bars->setValueNotifyingHost (bars->convertTo0to1 ((float) (1 + random.nextInt (8))));
            resolution->setValueNotifyingHost (resolution->convertTo0to1 ((float) random.nextInt (3)));
            std::this_thread::yield();
        }
    });

    juce::Random random (11);
    for (int i = 0; i < 400; ++i)
    {
        tick();
        // Takes turns between the ways the page reads the geometry: layout, page change, selection
        // and resize. The page and step asked for are often outside the current pattern on
        // purpose.
        switch (i % 4)
        {
            case 0: page.resized(); break;
            case 1: page.showPage (random.nextInt (16)); break;
            case 2: page.select (random.nextInt (12), random.nextInt (256), random.nextBool()); break;
            default: page.setSize (1040 + random.nextInt (200), 840); break;
        }
        // Checked against the largest pattern, 16 pages and 256 steps, because the current length
        // may change between the call and the check.
        ASSERT_TRUE (juce::isPositiveAndBelow (page.patternPage, 16));
        ASSERT_TRUE (juce::isPositiveAndBelow (page.selectedStep, 256));
    }
    stop = true;
    // Setting the flag is not enough: the thread may be in the middle of a write. The values are
    // at rest once it has joined.
    automation.join();

    // Once the values rest, one refresh brings everything in line with them.
    radir->currentStep = -1;
    // The playhead was set to -1 first, so Follow does not move the page during this last refresh.
    tick();
    const auto geometry = page.geometry();
    EXPECT_EQ (page.knownSteps, geometry.length);
    EXPECT_LE (page.patternPage, patternPages::last (geometry.length));
    EXPECT_LT (page.selectedStep, geometry.length);
    EXPECT_EQ (page.bottomBar.pageBox.getNumItems(), patternPages::last (geometry.length) + 1);
    EXPECT_EQ (page.inspector.stepChoiceBox.getNumItems(), geometry.length);

    // Asks the layout for the columns again with the resting values and compares the cells with
    // them, so cells left over from an earlier pattern would show.
    const auto columns = MainPageLayout::columnsFor (page.getWidth(), geometry, page.patternPage);
    for (int c = 0; c < 16; ++c)
    {
        const bool inside = 16 * page.patternPage + c < geometry.length;
        EXPECT_EQ (page.grid.cells[5][c].isVisible(), inside) << c;
        // Cells outside the pattern still carry their step number; they are hidden and have zero
        // width.
        EXPECT_EQ (page.grid.cells[5][c].step, 16 * page.patternPage + c);
        EXPECT_EQ (onPage (page.grid.cells[5][c]).getX(), columns[(size_t) c].x);
        EXPECT_EQ (page.grid.cells[5][c].getWidth(), columns[(size_t) c].width);
        EXPECT_EQ (page.grid.cells[5][c].getWidth() > 0, inside);
    }
}
