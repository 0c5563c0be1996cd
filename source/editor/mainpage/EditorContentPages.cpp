/*
 * Keeps the page on show, the page of steps, the selected voice and the selected step consistent
 * with one another and with the pattern's length. User choices arrive through setPage, showPage
 * and select; refreshPattern runs on each refresh to catch changes of bars, resolution or position
 * made elsewhere. After a change the inspector is rebuilt, the page shown again and the layout
 * redone, in that order. labelColumns then renames the fixed set of grid cells for the steps they
 * now stand for.
 */
#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "editor/mainpage/PatternPages.h"

void EditorContent::setPage (MainPage newPage)
{
    page = newPage;
    gridHidden = newPage != MainPage::beatGrid;

    const std::pair<juce::Button*, MainPage> pageButtons[] = {
        { &transport.sequencerButton, MainPage::beatGrid }, { &transport.studioButton, MainPage::soundStudio },
        { &transport.voiceFxButton, MainPage::voiceFx },    { &transport.kitFxButton, MainPage::kitFx },
        { &header.presetsButton, MainPage::presets },
    };
    for (const auto& [button, shows] : pageButtons)
        button->setToggleState (newPage == shows, juce::dontSendNotification);

    pageHost.show (newPage);

    // Another page offers other controls, so the outlines are rebuilt and brought back above the
    // page just shown.
    if (learnMode != 0)
    {
        learnLayer.rebuildTargets();
        learnLayer.toFront (false);
    }
    repaint();
}

void EditorContent::showPage (int newPatternPage)
{
    const auto pattern = geometry();
    patternPage = patternPages::clamp (newPatternPage, pattern.length);
    // Keeps the column while changing the page, limited to the last step. With 16 steps per page
    // and a 36-step pattern, step 21 moved to page 2 would give 32 + 5 = 37, cut to 35.
    selectedStep = juce::jmin (pattern.length - 1, patternPages::stepsPerPage * patternPage + selectedStep % patternPages::stepsPerPage);

    // A page chosen by hand stays put.
    bottomBar.followButton.setToggleState (false, juce::dontSendNotification);

    buildInspector();
    setPage (page);
    resized();
    timerCallback();
}

juce::String EditorContent::pageText (int patternPageNumber) const
{
    return patternPages::text (patternPageNumber, geometry());
}

void EditorContent::select (int voice, int step, bool inspect)
{
    const int newVoice = juce::jlimit (0, numVoices - 1, voice);
    const bool voiceChanged = newVoice != selectedVoice;
    const bool changed = voiceChanged || step != selectedStep;

    selectedVoice = newVoice;
    // The step is clamped first and the page derived from it, so the selected step is on the page
    // shown.
    selectedStep = Radir::clampStep (step, geometry().length);
    patternPage = selectedStep / patternPages::stepsPerPage;

    // The voice pages get the new voice before the refresh at the end reads them.
    if (voiceChanged)
    {
        soundStudio.setVoice (selectedVoice);
        voiceFx.setVoice (selectedVoice);
        modulation.setVoice (selectedVoice);
        sampleEditor.setVoice (selectedVoice);
    }

    // Inspecting switches the tab and so needs the full rebuild even when the selection is
    // unchanged; otherwise selecting the same step again costs only a refresh.
    if (inspect)
        inspectorTab = 3;
    else if (! changed)
    {
        timerCallback();
        return;
    }

    buildInspector();
    setPage (page);
    resized();
    repaint (gridArea);
    timerCallback();
}

void EditorContent::refreshPattern()
{
    const auto pattern = geometry();
    // The combo boxes are refilled only when the shape changes. Both values count: a new
    // resolution alters the step names, and a new length the number of entries.
    if (pattern.length != knownSteps || pattern.stepsPerBar != knownStepsPerBar)
    {
        knownSteps = pattern.length;
        knownStepsPerBar = pattern.stepsPerBar;
        patternPage = patternPages::clamp (patternPage, pattern.length);
        selectedStep = Radir::clampStep (selectedStep, pattern.length);

        auto& pages = bottomBar.pageBox;
        pages.clear (juce::dontSendNotification);
        // Item IDs are the page plus one, because a combo box reserves ID 0 for no selection;
        // setSelectedId below relies on the same offset.
        for (int i = 0; i <= patternPages::last (pattern.length); ++i)
            pages.addItem (pageText (i), i + 1);

        auto& steps = inspector.stepChoiceBox;
        steps.clear (juce::dontSendNotification);
        for (int step = 0; step < pattern.length; ++step)
            steps.addItem (patternPages::stepText (step, pattern.stepsPerBar), step + 1);

        buildInspector();
        setPage (page);
        resized();
        repaint();
    }

    // Step entry always keeps its cursor in view; playback only while Follow is on.
    const bool stepEntry = drums.stepEntry.load();
    const int position = stepEntry ? drums.stepCursor.load() : drums.currentStep.load();
    if ((stepEntry || bottomBar.followButton.getToggleState()) && position >= 0)
    {
        // The position may still lie beyond a pattern that was just shortened, hence the limit to
        // the last page. With 16 steps per page, position 37 is on page 37 / 16 = 2.
        const int followed = juce::jmin (patternPages::last (pattern.length), position / patternPages::stepsPerPage);
        if (followed != patternPage)
        {
            patternPage = followed;
            resized();
        }
    }

    // Bars or resolution may have changed again since the last layout read them.
    if (pattern.length != laidOutPattern.length || pattern.stepsPerBar != laidOutPattern.stepsPerBar || patternPage != laidOutPage)
        resized();

    bottomBar.pageBox.setSelectedId (patternPage + 1, juce::dontSendNotification);
    const int nextPageStart = patternPages::stepsPerPage * (patternPage + 1);
    bottomBar.previousPageButton.setEnabled (patternPage > 0);
    // Both buttons need a following page inside the pattern: with 16 steps per page and 40 steps,
    // page 1 ends before step 32 and enables them, while page 2 would need step 48.
    bottomBar.nextPageButton.setEnabled (nextPageStart < pattern.length);
    bottomBar.repeatButton.setEnabled (nextPageStart < pattern.length);
    labelColumns (pattern);
}

void EditorContent::labelColumns (PatternGeometry pattern)
{
    // Skips the relabelling of every cell unless the page or the pattern's shape changed; anything
    // new that the titles depend on has to join this test.
    if (patternPage == labelledPage && pattern.length == labelledSteps && pattern.stepsPerBar == labelledStepsPerBar)
        return;
    labelledPage = patternPage;
    labelledSteps = pattern.length;
    labelledStepsPerBar = pattern.stepsPerBar;

    for (int c = 0; c < MainPageLayout::columnCount; ++c)
    {
        const int step = patternPages::stepsPerPage * patternPage + c;
        const bool inside = step < pattern.length;
        auto& label = grid.stepLabels[(size_t) c];
        label.setVisible (inside);
        label.setText (inside ? juce::String (step + 1) : juce::String(), juce::dontSendNotification);

        for (int v = 0; v < numVoices; ++v)
        {
            auto& cell = grid.cells[v][c];
            // Indices count from 0 and titles from 1: at 16 steps per bar, step 21 reads "bar 2
            // step 6".
            const auto title = drumsUI::names[v] + " bar " + juce::String (step / pattern.stepsPerBar + 1) + " step "
                               + juce::String (step % pattern.stepsPerBar + 1);
            cell.showStep (step, pattern.stepsPerBar / 4);
            // Columns past the end of the pattern are hidden and disabled rather than removed, so
            // the same cells serve a shorter last page.
            cell.setVisible (inside);
            cell.setEnabled (inside);
            cell.setTitle (title);
            cell.setTooltip (title + ". Click/Space toggles. Drag from empty to add hits, from filled to erase. Return/right-click inspects.");
        }
    }
}
