/*
 * Drives the editor with clicks and key presses to check how a computer key gets bound to a
 * control. The learn button arms mode 2, a click on a control sets keyLearnTarget, and the next
 * plain character sent to the overlay stores that target in radir->keyMap and returns the mode to
 * 0. MIDI learn shares the overlay and learnMode, as mode 1, but waits through radir->learnTarget.
 * The steps inside a test build on each other, so their order matters.
 */
#include "support/EditorFixture.h"
#include "support/LiveMidi.h"
#include "support/ParameterProbe.h"
#include "support/PerformanceProbe.h"
#include "support/WriteLog.h"

// Key learn: a control picked on the overlay takes the next computer key, which then plays it.

class KeyLearn : public EditorFixture
{
protected:
    EditorContent& content() { return editor->content; }
    drumsUI::LearnLayer& layer() { return content().learnLayer; }

    // The key code is upper case while the text character keeps its case: typed ('q') has code 'Q'
    // and character 'q', and its assignment is found under keyMap['Q'].
    static juce::KeyPress typed (juce::juce_wchar character, juce::ModifierKeys mods = {})
    {
        return juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (character), mods, character);
    }

    // Reads the triggers without clearing them, so a request left by an earlier step still counts.
    bool anyAudition() const
    {
        for (const auto& trigger : radir->auditionTriggers)
            if (trigger.load() != 0)
                return true;
        return false;
    }

    PerformanceProbe p { *radir };
    ParameterProbe values { radir->parameters };
};

TEST_F (KeyLearn, aKeyPressedForAChosenControlIsAssignedAndThenPlaysIt)
{
    open (true);
    input.click (find ("key-learn"));
    EXPECT_EQ (content().learnMode, 2);
    EXPECT_TRUE (content().keysEnabled) << "Key learn turns keys on";
    EXPECT_EQ (content().keyLearnTarget, p.hit (0)) << "the selected drum is picked on the grid";
    EXPECT_EQ (radir->learnTarget.load(), -1) << "no MIDI is awaited";
    EXPECT_EQ (content().statusLabel.getText(), "Selected " + radir->targetName (p.hit (0))
                                                    + " (amber). Send a keyboard key. Mint outlines are other targets. Esc cancels.");
    content().timerCallback();
    EXPECT_EQ (find<juce::TextButton> ("keyboard-focus").getButtonText(), "Keys: On");

    input.click (find ("solo-2"));
    const int solo = p.target ("v2_solo");
    EXPECT_EQ (content().keyLearnTarget, solo);
    EXPECT_EQ (layer().selected.get(), &find ("solo-2"));
    EXPECT_TRUE (layer().hasKeyboardFocus (false)) << "the next key reaches the overlay";
    EXPECT_EQ (content().header.learnLabel.getText(), "Learning " + radir->targetName (solo));

    // Opened before the assignment, so the gesture check further down covers learning the key and
    // the ignored repeat as well as the toggle.
    WriteLog log (*radir);
    EXPECT_TRUE (input.key (layer(), typed ('q')));
    EXPECT_EQ (radir->keyMap['Q'].load(), solo);
    EXPECT_EQ (content().learnMode, 0);
    EXPECT_EQ (content().statusLabel.getText(), "Assigned " + radir->targetName (solo) + ". Use Maps to view or remove assignments.");
    EXPECT_FLOAT_EQ (values ("v2_solo"), 0.0f) << "learning does not play the key";
    EXPECT_FALSE (anyAudition());

    // Keys stays on: the held key waits for its release, then toggles solo in one gesture.
    EXPECT_TRUE (input.key (content(), typed ('q')));
    // The press that assigned Q still counts as held, so this one is a repeat: taken, but solo
    // stays at 0.
    EXPECT_FLOAT_EQ (values ("v2_solo"), 0.0f);
    // Reports that no key is down, which releases Q. Without it the next press would be swallowed
    // as another repeat.
    input.keyState (content(), false);
    EXPECT_TRUE (input.key (content(), typed ('q')));
    EXPECT_FLOAT_EQ (values ("v2_solo"), 1.0f);
    EXPECT_TRUE (log.oneGesture ("v2_solo"));

    EXPECT_EQ (liveMidi::reloaded (*radir)->keyMap['Q'].load(), solo);
}

TEST_F (KeyLearn, keysAreTakenWithoutEffectWhileWaitingForMidiOrBeforeAControlIsPicked)
{
    open (true);
    input.click (find ("midi-learn"));
    // A plays drum 0 by default and Z has no target. Both are taken, so neither sounds nor slips
    // through to the host.
    EXPECT_TRUE (input.key (layer(), typed ('a')));
    EXPECT_TRUE (input.key (layer(), typed ('z')));
    EXPECT_FALSE (anyAudition());
    EXPECT_EQ (content().learnMode, 1);
    EXPECT_EQ (radir->learnTarget.load(), p.hit (0)) << "still waiting for MIDI";

    // Ctrl, Alt and Command, and keys that print nothing, go to the host even while learning.
    for (const auto& key : { typed ('a', juce::ModifierKeys::ctrlModifier), typed ('a', juce::ModifierKeys::altModifier),
                             typed ('a', juce::ModifierKeys::commandModifier), juce::KeyPress (juce::KeyPress::spaceKey),
                             juce::KeyPress (juce::KeyPress::F1Key) })
        EXPECT_FALSE (input.key (layer(), key)) << key.getTextDescription();

    // Key learn on a page other than the grid starts with nothing picked.
    content().setPage (MainPage::soundStudio);
    input.click (find ("key-learn"));
    EXPECT_EQ (content().keyLearnTarget, -1);
    EXPECT_EQ (content().statusLabel.getText(), "Choose a mint-outlined control, then send a keyboard key. Esc cancels.");
    EXPECT_TRUE (input.key (layer(), typed ('a')));
    EXPECT_FALSE (anyAudition());
    // A still points at drum 0, so the swallowed press neither played it nor rebound it.
    EXPECT_EQ (radir->keyMap['A'].load(), p.hit (0));
    EXPECT_EQ (content().learnMode, 2);

    // The two learn buttons switch straight between the modes, and each ends its own.
    input.click (find ("midi-learn"));
    EXPECT_EQ (content().learnMode, 1);
    EXPECT_TRUE (find<juce::TextButton> ("midi-learn").getToggleState());
    EXPECT_FALSE (find<juce::TextButton> ("key-learn").getToggleState());
    input.click (find ("midi-learn"));
    EXPECT_EQ (content().learnMode, 0);
    EXPECT_FALSE (find<juce::TextButton> ("midi-learn").getToggleState());
    EXPECT_EQ (content().statusLabel.getText(), "Learning off. Use MIDI learn or Key learn to assign another control.");
    EXPECT_TRUE (content().keysEnabled) << "Key learn turned keys on; ending learning leaves them on";

    // The Keys button clicked during learning turns keys off and ends learning.
    input.click (find ("key-learn"));
    // Keys are still on from the earlier key learn, so this click switches them off rather than
    // on.
    input.click (find ("keyboard-focus"));
    EXPECT_EQ (content().learnMode, 0);
    EXPECT_FALSE (content().keysEnabled);
}
