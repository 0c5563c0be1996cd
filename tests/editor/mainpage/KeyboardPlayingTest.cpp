/*
 * Checks how key presses on the main page become drum hits, and how the key map shows on the lane
 * headers. A press is looked up in radir->keyMap by its character, and a mapped drum raises its
 * entry in auditionTriggers, which played() reads and clears. Playing needs Keys on, and a key
 * counts as held until a key-state report or a focus loss releases it, so the tests send such
 * reports between presses. The result of input.key tells whether the page took the press or left
 * it to the host.
 */
#include "support/EditorFixture.h"
#include "support/PerformanceProbe.h"

// Computer-keyboard playing on the main page, and the key hints of the lane headers.

class KeyboardPlaying : public EditorFixture
{
protected:
    EditorContent& content() { return editor->content; }

    // Suits characters whose key code is their own upper case. Where the two differ, as for ':' on
    // the ';' key, the test builds the KeyPress by hand.
    static juce::KeyPress typed (juce::juce_wchar character, juce::ModifierKeys mods = {})
    {
        return juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (character), mods, character);
    }

    /** The voice a key asked to play since the last call, -1 for none. */
    int played()
    {
        int voice = -1;
        // exchange clears each trigger as it is read, so an old request cannot leak into the next
        // check. If several voices were asked for, the highest index is returned.
        for (int v = 0; v < numVoices; ++v)
            if (radir->auditionTriggers[(size_t) v].exchange (0) != 0)
                voice = v;
        return voice;
    }

    PerformanceProbe p { *radir };
};

TEST_F (KeyboardPlaying, onlyPrintableCharactersWithoutCtrlAltOrCommandPlay)
{
    open (true);
    auto& page = content();
    EXPECT_FALSE (input.key (page, typed ('a'))) << "with Keys off every key goes to the host";
    EXPECT_EQ (played(), -1);

    input.click (find ("keyboard-focus"));
    ASSERT_TRUE (page.keysEnabled);
    radir->keyMap['~'] = p.hit (3);

    struct Case
    {
        const char* name;
        juce::KeyPress key;
        // taken is the expected result of input.key, and voice the expected result of played()
        // right after it.
        bool taken;
        int voice;
    };
    // The character decides, not the key code: Shift+; has the code of ';' but arrives as ':' and
    // finds nothing. '!' (33) and '~' (126) are the ends of visible ASCII, with space (32) and
    // delete (127) just outside. An unmapped character is not taken, so the host can still use it.
    const Case cases[] = {
        { "a", typed ('a'), true, 0 },
        { "Shift+A", typed ('A', juce::ModifierKeys::shiftModifier), true, 0 },
        { ";", juce::KeyPress (';', {}, ';'), true, 7 },
        { "w", typed ('w'), true, 10 },
        { "~ (126)", juce::KeyPress ('~', {}, '~'), true, 3 },
        { ": is Shift+; but its own character", juce::KeyPress (';', juce::ModifierKeys::shiftModifier, ':'), false, -1 },
        { "unmapped z", typed ('z'), false, -1 },
        { "unmapped ! (33)", juce::KeyPress ('1', juce::ModifierKeys::shiftModifier, '!'), false, -1 },
        { "Ctrl+A", typed ('a', juce::ModifierKeys::ctrlModifier), false, -1 },
        { "Alt+A", typed ('a', juce::ModifierKeys::altModifier), false, -1 },
        { "Command+A", typed ('a', juce::ModifierKeys::commandModifier), false, -1 },
        { "space", juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '), false, -1 },
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), false, -1 },
        { "left arrow", juce::KeyPress (juce::KeyPress::leftKey), false, -1 },
        { "F1", juce::KeyPress (juce::KeyPress::F1Key), false, -1 },
        { "delete (127)", juce::KeyPress (juce::KeyPress::deleteKey, {}, 127), false, -1 },
    };
    for (const auto& c : cases)
    {
        // Starts each case with no key held. The first two cases both use the A key, and a held
        // key is taken without playing.
        input.keyState (page, false);
        EXPECT_EQ (input.key (page, c.key), c.taken) << c.name;
        EXPECT_EQ (played(), c.voice) << c.name;
    }
    // None of the refused keys, Return and delete included, may switch Keys off.
    EXPECT_TRUE (page.keysEnabled);
}

TEST_F (KeyboardPlaying, aHeldKeyPlaysOnceAndAgainOnlyAfterReleaseOrFocusLoss)
{
    open (true);
    auto& page = content();
    input.click (find ("keyboard-focus"));

    EXPECT_TRUE (input.key (page, typed ('s')));
    EXPECT_EQ (played(), 1);
    for (int repeat = 0; repeat < 3; ++repeat)
        EXPECT_TRUE (input.key (page, typed ('s'))) << "auto-repeat is taken";
    EXPECT_EQ (played(), -1) << "and ignored";

    // JUCE reports no release of a particular key, just that the key state changed, so the page
    // has to end its holds from this report.
    input.keyState (page, false);
    EXPECT_TRUE (input.key (page, typed ('s')));
    EXPECT_EQ (played(), 1);

    // Another key held meanwhile does not release this one.
    EXPECT_TRUE (input.key (page, typed ('d')));
    EXPECT_EQ (played(), 8);
    // S has been down since its last press. A page that remembered just the latest key would have
    // replaced S with D and would play S again here.
    EXPECT_TRUE (input.key (page, typed ('s')));
    EXPECT_EQ (played(), -1);

    // S and D are both held at this point. Once the focus is gone their release may not be
    // reported, so holds that survived would leave the keys silent.
    page.giveAwayKeyboardFocus();
    EXPECT_TRUE (input.key (page, typed ('s')));
    EXPECT_EQ (played(), 1) << "losing the focus releases every key";
}

TEST_F (KeyboardPlaying, aFocusedTextFieldKeepsItsKeysAndEscape)
{
    open (true);
    auto& page = content();
    juce::TextEditor field;
    field.setBounds (500, 20, 100, 24);
    page.addAndMakeVisible (field);

    input.click (find ("keyboard-focus"));
    input.key (field, typed ('a'));
    EXPECT_EQ (field.getText(), "a");
    EXPECT_EQ (played(), -1);

    // performKey is called on the page directly below, so its refusal has to come from the field
    // holding the focus. This makes sure the field does.
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_FALSE (page.performKey (typed ('a')));
    EXPECT_FALSE (page.performKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (page.keysEnabled) << "Escape in a text field leaves Keys on";
    EXPECT_EQ (played(), -1);

    // With the focus back on the page, Escape turns Keys off; then it goes to the host.
    page.grabKeyboardFocus();
    EXPECT_TRUE (input.key (page, juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (page.keysEnabled);
    EXPECT_EQ (page.statusLabel.getText(), "Keyboard playing off. MIDI stays active; performance keys are released to the DAW.");
    EXPECT_FALSE (input.key (page, juce::KeyPress (juce::KeyPress::escapeKey)));
    // The field lives on the test's stack and the page outlives it, so it is detached first.
    page.removeChildComponent (&field);
}

TEST_F (KeyboardPlaying, theKeysButtonSwitchesPlayingAndTakesTheFocusForThePage)
{
    open (true);
    auto& page = content();
    auto& keys = find<juce::TextButton> ("keyboard-focus");

    input.click (keys);
    EXPECT_TRUE (page.keysEnabled);
    EXPECT_EQ (keys.getButtonText(), "Keys: On");
    EXPECT_EQ (keys.getTitle(), "Keys: On");
    EXPECT_TRUE (keys.getToggleState());
    // Passing false leaves out child components: the page itself must hold the focus, not the
    // button just clicked.
    EXPECT_TRUE (page.hasKeyboardFocus (false));
    EXPECT_EQ (page.statusLabel.getText(), "Keys On: play the key shown beside each drum. All 12 voices are available. Esc turns Keys Off.");

    input.click (keys);
    EXPECT_FALSE (page.keysEnabled);
    EXPECT_EQ (keys.getButtonText(), "Keys: Off");
    EXPECT_FALSE (keys.getToggleState());
    // Passing true counts child components too, so the focus has left the page altogether.
    EXPECT_FALSE (page.hasKeyboardFocus (true));
    EXPECT_EQ (page.statusLabel.getText(), "Keyboard playing off. MIDI stays active; performance keys are released to the DAW.");
}

TEST_F (KeyboardPlaying, laneHeadersShowTheirKeysAndHints)
{
    open();
    auto& page = content();
    // The explicit return type keeps this a reference. A deduced one would try to copy the button,
    // which JUCE components don't allow.
    const auto lane = [this] (int v) -> juce::TextButton& { return find<juce::TextButton> ("lane-" + juce::String (v)); };

    // The default keys, A W E S D F G H J K L ; in the lanes' order.
    const char defaults[] = { 'A', 'S', 'F', 'G', 'H', 'L', 'J', ';', 'D', 'K', 'W', 'E' };
    for (int v = 0; v < numVoices; ++v)
    {
        // defaults is indexed by voice: defaults[10] is 'W', so W plays voice 10.
        EXPECT_EQ (lane (v).getProperties()["drumKeys"].toString(), juce::String::charToString (defaults[v])) << v;
        EXPECT_FALSE ((bool) lane (v).getProperties()["drumKeysEnabled"]);
    }
    EXPECT_EQ (lane (0).getTooltip(),
               "Select Kick 1. Keyboard: A. Turn Keys On to play. MIDI note 36. In learn mode, click this voice to assign a trigger.");
    EXPECT_EQ (lane (0).getTitle(), "Select Kick 1 / A");
    EXPECT_EQ (find<juce::TextButton> ("hit-0").getTooltip(), "Trigger Kick 1. Keyboard: A. Turn Keys On to play. MIDI note 36.");

    // Two keys on one drum, none on another, and Keys on.
    radir->keyMap['Q'] = p.hit (0);
    // A character holds one target, so giving S to master leaves drum 1 without a key.
    radir->keyMap['S'] = p.target ("master");
    // Also refreshes the headers: the map was written directly, and no timer pass runs before the
    // checks below.
    page.setKeyboardEnabled (true);

    // The property holds the bare characters, while tooltip and title join them with a slash.
    EXPECT_EQ (lane (0).getProperties()["drumKeys"].toString(), "AQ");
    EXPECT_TRUE ((bool) lane (0).getProperties()["drumKeysEnabled"]);
    EXPECT_EQ (lane (0).getTooltip(),
               "Select Kick 1. Keyboard: A / Q. Keys On. MIDI note 36. In learn mode, click this voice to assign a trigger.");
    EXPECT_EQ (lane (0).getTitle(), "Select Kick 1 / A / Q");

    EXPECT_EQ (lane (1).getProperties()["drumKeys"].toString(), "");
    EXPECT_EQ (lane (1).getTooltip(), "Select Snare 1. No keyboard key assigned. Use Key learn or Maps > Restore 12 drum keys. "
                                      "MIDI note 38. In learn mode, click this voice to assign a trigger.");
    EXPECT_EQ (lane (1).getTitle(), "Select Snare 1 / unassigned");
    EXPECT_EQ (find<juce::TextButton> ("hit-1").getTooltip(),
               "Trigger Snare 1. No keyboard key assigned. Use Key learn or Maps > Restore 12 drum keys. MIDI note 38.");

    // The refresh follows assignments made elsewhere.
    radir->keyMap['Q'] = -1;
    // The write above tells the page nothing, so the timer pass has to notice it. -1 marks a free
    // key.
    page.timerCallback();
    EXPECT_EQ (lane (0).getTitle(), "Select Kick 1 / A");
}
