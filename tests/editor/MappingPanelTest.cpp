/*
 * Checks the panel that lists which MIDI sources and keys are assigned to which targets. The tests
 * write the processor's two maps directly or press the panel's buttons, then read the rows back as
 * text. Direct writes reach the rows at the next timerCallback, which the tests call by hand
 * instead of waiting, while a button updates the rows at once. In both maps a slot holds a target
 * number, or -1 when nothing is assigned.
 */
#include "editor/MappingPanel.h"
#include "support/EditorFixture.h"
#include "support/LiveMidi.h"
#include "support/PerformanceProbe.h"
#include "support/RepaintLog.h"

// The mapping window: its rows of MIDI and key assignments, Remove selected, Clear all and
// Restore 12 drum keys, its poll, and closing.

class MappingPanel : public EditorFixture
{
protected:
    // This panel belongs to the test and stands outside the editor window, but it works on the
    // same processor. Its rows are filled from construction on: the first test reads them before
    // any poll.
    drumsUI::MappingPanel panel { *radir };
    PerformanceProbe p { *radir };

    // Goes through the panel's own rowText, so a comparison covers the wording of the rows as well
    // as their order.
    std::vector<juce::String> texts()
    {
        std::vector<juce::String> result;
        for (const auto& row : panel.rows)
            result.push_back (panel.rowText (row));
        return result;
    }

    // Builds the text expected of a row. The separator is not ASCII, so it has to pass through
    // CharPointer_UTF8; juce::String takes a plain char literal as ASCII.
    static juce::String row (const juce::String& source, const juce::String& target)
    {
        return source + juce::String (juce::CharPointer_UTF8 ("  \xe2\x86\x92  ")) + target;
    }
};

TEST_F (MappingPanel, listsMidiByChannelControllersBeforeNotesThenKeysInCharacterOrder)
{
    // A fresh instance: the twelve default keys, in character order.
    const std::pair<char, int> defaults[] = { { ';', 7 }, { 'A', 0 }, { 'D', 8 }, { 'E', 11 }, { 'F', 2 }, { 'G', 3 },
                                              { 'H', 4 }, { 'J', 6 }, { 'K', 9 }, { 'L', 5 }, { 'S', 1 }, { 'W', 10 } };
    // Order follows the character code and not the voice: the semicolon (59) precedes A (65)
    // although it plays voice 7 and A plays voice 0.
    std::vector<juce::String> expected;
    for (const auto& [key, voice] : defaults)
        expected.push_back (row ("Key " + juce::String::charToString (key), radir->targetName (p.hit (voice))));
    EXPECT_EQ (texts(), expected);
    EXPECT_EQ (panel.getNumRows(), 12);
    EXPECT_FALSE (panel.removeButton.isEnabled()) << "nothing is selected";

    radir->clearMappings();
    // These entries are written in another order than the one expected below, for instance channel
    // 10 before channel 1 and key 1 before key !, so the order of writing cannot produce the right
    // list by chance.
    radir->midiMap[(size_t) liveMidi::noteSource (10, 36)] = p.hit (0);
    radir->midiMap[(size_t) liveMidi::controllerSource (1, 7)] = p.target ("master");
    radir->midiMap[(size_t) liveMidi::noteSource (1, 0)] = p.action (Radir::Action::stop);
    radir->midiMap[(size_t) liveMidi::controllerSource (10, 119)] = p.target ("v2_mute");
    radir->keyMap['1'] = p.action (Radir::Action::restart);
    radir->keyMap['!'] = p.hit (4);

    EXPECT_EQ (panel.getNumRows(), 12) << "until the next poll";
    panel.timerCallback();
    EXPECT_EQ (texts(), (std::vector<juce::String> { row ("Ch 1 CC 7", radir->targetName (p.target ("master"))), row ("Ch 1 Note 0", "Stop"),
                                             row ("Ch 10 CC 119", radir->targetName (p.target ("v2_mute"))),
                                             row ("Ch 10 Note 36", radir->targetName (p.hit (0))), row ("Key !", radir->targetName (p.hit (4))),
                                             row ("Key 1", "Restart") }));
    // The midi flag says how to read the source number: 7 is controller 7 on channel 1 here, while
    // the key row holds a character code, 49 for '1'.
    EXPECT_TRUE (panel.rows[0].midi);
    EXPECT_EQ (panel.rows[0].source, 7);
    EXPECT_FALSE (panel.rows[5].midi);
    EXPECT_EQ (panel.rows[5].source, '1');

    radir->clearMappings();
    panel.timerCallback();
    EXPECT_EQ (panel.getNumRows(), 0);
    EXPECT_FALSE (panel.removeButton.isEnabled());
}

TEST_F (MappingPanel, removeSelectedClearsOnlyItsRow)
{
    radir->midiMap[(size_t) liveMidi::noteSource (2, 40)] = p.hit (6);
    panel.timerCallback();
    // Twelve default keys and one note. The note takes row 0, because MIDI rows come before keys.
    ASSERT_EQ (panel.getNumRows(), 13);

    // The rows move up after the first removal. With the note gone, row 0 is the semicolon and row
    // 1 is A, which is why the second pass expects "Key A" at index 1.
    for (const auto& [index, gone] : { std::pair { 0, "Ch 2 Note 40" }, std::pair { 1, "Key A" } })
    {
        panel.list.selectRow (index);
        EXPECT_TRUE (panel.removeButton.isEnabled());
        const int before = panel.getNumRows();
        panel.removeButton.onClick();
        EXPECT_EQ (panel.getNumRows(), before - 1);
        for (const auto& text : texts())
            EXPECT_FALSE (text.startsWith (gone)) << gone;
    }
    EXPECT_EQ (radir->midiMap[(size_t) liveMidi::noteSource (2, 40)].load(), -1);
    EXPECT_EQ (radir->keyMap['A'].load(), -1);
    // D moved onto row 1 when A was removed, so this shows that the removal stopped at one row.
    EXPECT_EQ (radir->keyMap['D'].load(), p.hit (8));

    // The selection stays on its row number; without one nothing is removed.
    EXPECT_EQ (panel.list.getSelectedRow(), 1);
    panel.list.deselectAllRows();
    EXPECT_FALSE (panel.removeButton.isEnabled());
    // Calling onClick directly bypasses the disabled state of the button, so the handler itself
    // has to cope with having no selection.
    panel.removeButton.onClick();
    EXPECT_EQ (panel.getNumRows(), 11);
}

TEST_F (MappingPanel, clearAllAlsoCancelsAPendingMidiLearn)
{
    // Learn mode is started from the window's content, while the panel under test is a separate
    // object. What they share is the processor, so the cancel has to travel through learnTarget.
    open();
    editor->content.setLearnMode (1);
    ASSERT_EQ (radir->learnTarget.load(), p.hit (0));

    panel.clearButton.onClick();
    EXPECT_EQ (panel.getNumRows(), 0);
    EXPECT_EQ (radir->learnTarget.load(), -1);

    // A target that was still armed would take this note as its source. That learnedTarget stays
    // at -1 shows that no finished assignment was reported either.
    liveMidi::play (*radir, { juce::MidiMessage::noteOn (1, 50, (juce::uint8) 100) });
    EXPECT_EQ (radir->midiMap[(size_t) liveMidi::noteSource (1, 50)].load(), -1) << "the next note is not assigned";
    EXPECT_EQ (radir->learnedTarget.load(), -1);

    // The window finds out about the cancel when its own timer runs, so its mark is checked after
    // that call.
    editor->content.timerCallback();
    EXPECT_EQ (editor->content.learnLayer.selected.get(), nullptr) << "nothing is marked as pending any more";
}

TEST_F (MappingPanel, restoreBringsBackTheTwelveKeysAndKeepsEverythingElse)
{
    // One default key is emptied and another, S, is given a different target, so restoring is
    // tried on a free slot and on an occupied one. Q and Z lie outside the twelve and must
    // survive.
    radir->keyMap['A'] = -1;
    radir->keyMap['Q'] = p.hit (0); // Kick 1 moved to Q
    radir->keyMap['S'] = p.target ("master");
    radir->keyMap['Z'] = p.hit (5);
    radir->midiMap[(size_t) liveMidi::noteSource (1, 60)] = p.hit (2);

    EXPECT_EQ (panel.restoreButton.getComponentID(), "restore-drum-keys");
    EXPECT_EQ (panel.restoreButton.getTooltip(), "Restore A W E S D F G H J K L ; in sequencer order. Replaces assignments on "
                                                 "those 12 keys; keeps other keys and all MIDI mappings.");
    panel.restoreButton.onClick();

    // The position in this array is the voice number, unlike the list, which goes by character:
    // the eighth entry, the semicolon, is voice 7.
    const char defaults[] = { 'A', 'S', 'F', 'G', 'H', 'L', 'J', ';', 'D', 'K', 'W', 'E' };
    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ (radir->keyMap[(size_t) defaults[v]].load(), p.hit (v)) << defaults[v];
    EXPECT_EQ (radir->keyMap['Q'].load(), p.hit (0)) << "Kick 1 now has two keys";
    EXPECT_EQ (radir->keyMap['Z'].load(), p.hit (5));
    EXPECT_EQ (radir->midiMap[(size_t) liveMidi::noteSource (1, 60)].load(), p.hit (2));
    // The twelve restored keys, Q, Z and one MIDI note.
    EXPECT_EQ (panel.getNumRows(), 15);
}

TEST_F (MappingPanel, pollsFourTimesASecondAndLaysOutItsControls)
{
    EXPECT_EQ (panel.getTimerInterval(), 250);
    EXPECT_EQ (panel.list.getRowHeight(), 32);
    EXPECT_EQ (panel.list.getModel(), &panel);

    panel.setSize (660, 430);
    // Margins and gaps are 12 pixels. The list is 660 - 24 = 636 wide and ends at 374, the buttons
    // start at 386 and end at 418, and the clear button is aligned to the right, ending at 648.
    EXPECT_EQ (panel.list.getBounds(), juce::Rectangle<int> (12, 44, 636, 330));
    EXPECT_EQ (panel.removeButton.getBounds(), juce::Rectangle<int> (12, 386, 180, 32));
    EXPECT_EQ (panel.restoreButton.getBounds(), juce::Rectangle<int> (204, 386, 200, 32));
    EXPECT_EQ (panel.clearButton.getBounds(), juce::Rectangle<int> (550, 386, 98, 32));
}

TEST_F (MappingPanel, theMapsWindowOnlyHidesAndKeepsPollingAssignmentsMadeMeanwhile)
{
    open (true);
    input.click (find ("maps"));
    // Closing hides the window without destroying it, so this reference and the panel pointer stay
    // usable through the rest of the test.
    auto& window = *editor->content.mappingWindow;
    auto* shownPanel = dynamic_cast<drumsUI::MappingPanel*> (window.getContentComponent());
    ASSERT_NE (shownPanel, nullptr);
    EXPECT_EQ (window.getName(), "MIDI & keyboard assignments");
    EXPECT_EQ (shownPanel->getNumRows(), 12);

    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible());
    EXPECT_TRUE (shownPanel->isTimerRunning());

    // A key learned while the window is hidden is listed by its next poll.
    radir->handleKey ('x', p.hit (9));
    shownPanel->timerCallback();
    EXPECT_EQ (shownPanel->getNumRows(), 13);

    input.click (find ("maps"));
    EXPECT_TRUE (window.isVisible());
    // The same panel is expected back, so opening the window again does not build a second one.
    EXPECT_EQ (window.getContentComponent(), shownPanel);
}

TEST_F (MappingPanel, aPollThatFindsTheSameAssignmentsLeavesTheListAsTheUserHasIt)
{
    for (int note = 0; note < 40; ++note)
        radir->midiMap[(size_t) liveMidi::noteSource (1, note)] = p.hit (note % 12);
    panel.timerCallback();
    panel.list.selectRow (30);
    const int scrolled = panel.list.getViewport()->getViewPositionY();
    // The list must really have scrolled, or the later comparison would also hold for a poll that
    // jumps back to the top. Row 30 starts 30 x 32 = 960 pixels down.
    ASSERT_GT (scrolled, 0);

    {
        // The block ends this log before a second one is put on the same list.
        RepaintLog repaints (panel.list);
        panel.timerCallback();
        EXPECT_EQ (repaints.count(), 0) << repaints.describe();
    }
    EXPECT_EQ (panel.list.getSelectedRow(), 30);
    EXPECT_EQ (panel.list.getViewport()->getViewPositionY(), scrolled);

    // A changed assignment is shown at the next poll; the selection stays on its row number.
    radir->keyMap['Q'] = p.hit (3);
    RepaintLog repaints (panel.list);
    panel.timerCallback();
    EXPECT_GT (repaints.count(), 0);
    // Forty notes, twelve default keys and Q.
    EXPECT_EQ (panel.getNumRows(), 53);
    // Q sorts before S and W, so W is still the last row. The new row also lies below the selected
    // row 30, which therefore still shows the same note.
    EXPECT_EQ (texts().back(), row ("Key W", radir->targetName (p.hit (10))));
    EXPECT_EQ (panel.list.getSelectedRow(), 30);
    EXPECT_TRUE (panel.removeButton.isEnabled());
}
