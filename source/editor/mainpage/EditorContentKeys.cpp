/*
 * Turns computer key presses into drum hits or, in Key learn, into assignments, and shows each
 * drum's keys on its lane. A press passes through performKey, which filters it, hands the
 * character to the processor and refreshes the page at once. The keyHeld flags tie the methods
 * together: performKey sets one per accepted character, and releases, focus changes and switching
 * Keys on or off clear them. The lane hints are rebuilt from the processor's key map when it or
 * the Keys state changes.
 */
#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/look/Palette.h"

// Computer-keyboard playing. Only printable characters without Ctrl, Alt or Command are ever
// taken, and only while Keys is on or while learning; every other key travels on to the host.
// A key plays once per press: its auto-repeat is swallowed until the key is released.

namespace
{
const juce::Identifier drumKeys ("drumKeys"), drumKeysEnabled ("drumKeysEnabled");
constexpr int firstPrintable = 33, lastPrintable = 126;
} // namespace

bool EditorContent::keyPressed (const juce::KeyPress& key)
{
    return performKey (key);
}

bool EditorContent::performKey (const juce::KeyPress& key)
{
    const bool learning = learnMode != 0;
    // Escape is tested before the modifier and Keys checks so that it can end a learn even while
    // Keys is off or a text field has focus.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && (learning || (keysEnabled && ! textFieldHasFocus())))
    {
        setKeyboardEnabled (false);
        return true;
    }

    const auto modifiers = key.getModifiers();
    if (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return false;
    if (! learning && (! keysEnabled || textFieldHasFocus()))
        return false;

    int character = (int) key.getTextCharacter();
    if (character == 0)
        character = key.getKeyCode();
    // Letters fold to upper case so that Shift and Caps Lock do not matter: 'a' (97) becomes 97 +
    // 65 - 97 = 65, 'A'. The key map and keyHeld are therefore indexed by the upper-case letter.
    if (character >= 'a' && character <= 'z')
        character += 'A' - 'a';
    if (character < firstPrintable || character > lastPrintable)
        return false;

    // While waiting for MIDI, and in Key learn before a control is picked, keys do nothing.
    if (learnMode == 1 || keyHeld[character] || (learnMode == 2 && keyLearnTarget < 0))
        return true;

    // A key the processor declines is not marked held and goes on to the host.
    if (! drums.handleKey (character, learnMode == 2 ? keyLearnTarget : -1))
        return false;

    // Marked before the refresh, which may end the learn: the auto-repeat of the key just learned
    // is then swallowed instead of playing the drum.
    keyHeld[character] = true;
    timerCallback();
    return true;
}

bool EditorContent::textFieldHasFocus() const
{
    // Walks up from the focused component, because the text editor may sit inside another control;
    // reaching this editor first means that no text is being typed.
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr && c != this; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;
    return false;
}

void EditorContent::setKeyboardEnabled (bool enabled)
{
    // Must be set before setLearnMode (0), which reads it to decide whether to grab or give away
    // the focus.
    keysEnabled = enabled;
    releaseAllKeys();
    if (! enabled && learnMode != 0)
        setLearnMode (0);

    refreshKeysAndMetronome();
    refreshKeyboardHints();

    if (enabled)
    {
        grabKeyboardFocus();
        setStatus ("Keys On: play the key shown beside each drum. All 12 voices are available. Esc turns Keys Off.");
    }
    else
    {
        giveAwayKeyboardFocus();
        setStatus ("Keyboard playing off. MIDI stays active; performance keys are released to the DAW.");
    }
    repaint();
}

void EditorContent::refreshKeyboardHints (bool whole)
{
    std::array<int, 128> learned {};
    for (int character = firstPrintable; character <= lastPrintable; ++character)
        learned[(size_t) character] = drums.keyMap[(size_t) character].load();
    if (! whole && keyHintsShown && learned == hintedKeys && keysEnabled == hintedKeysEnabled)
        return;
    hintedKeys = learned;
    hintedKeysEnabled = keysEnabled;
    keyHintsShown = true;

    std::array<juce::String, numVoices> keys;
    for (int character = firstPrintable; character <= lastPrintable; ++character)
    {
        // Hit targets are taken to be consecutive by voice, so the difference is the voice;
        // targets outside that run, such as other controls, are left out. Two keys on one drum, A
        // and Q, collect as "AQ" and show as "A / Q".
        const int voice = learned[(size_t) character] - drums.hitTarget (0);
        if (juce::isPositiveAndBelow (voice, numVoices))
            keys[(size_t) voice] += juce::String::charToString ((juce::juce_wchar) character);
    }

    for (int v = 0; v < numVoices; ++v)
    {
        const auto i = (size_t) v;
        auto& lane = lanes.laneButtons[i];
        auto& laneProperties = lane.getProperties();
        // contains() matters for a drum without keys: a missing property also reads as empty and
        // false, and the first tooltip would be skipped.
        if (laneProperties.contains (drumKeys) && laneProperties[drumKeys].toString() == keys[i]
            && (bool) laneProperties[drumKeysEnabled] == keysEnabled)
            continue;

        laneProperties.set (drumKeys, keys[i]);
        laneProperties.set (drumKeysEnabled, keysEnabled);
        lane.repaint();

        juce::StringArray characters;
        for (auto character : keys[i])
            characters.add (juce::String::charToString (character));
        const auto shown = characters.joinIntoString (" / ");
        const auto& name = drumsUI::names[v];
        const auto note = juce::String (Radir::notes[v]);
        const auto hint = keys[i].isEmpty()
                              ? juce::String ("No keyboard key assigned. Use Key learn or Maps > Restore 12 drum keys.")
                              : "Keyboard: " + shown + ". " + (keysEnabled ? "Keys On." : "Turn Keys On to play.");

        lane.setTooltip ("Select " + name + ". " + hint + " MIDI note " + note + ". In learn mode, click this voice to assign a trigger.");
        lane.setTitle ("Select " + name + " / " + (keys[i].isEmpty() ? juce::String ("unassigned") : shown));
        lanes.hitButtons[i].setTooltip ("Trigger " + name + ". " + hint + " MIDI note " + note + ".");
    }
}

bool EditorContent::keyStateChanged (bool isKeyDown)
{
    if (! isKeyDown)
        releaseKeysNoLongerDown();
    return false;
}

void EditorContent::focusLost (FocusChangeType)
{
    releaseAllKeys();
}

void EditorContent::focusOfChildComponentChanged (FocusChangeType)
{
    // Focus moving between controls inside the editor keeps the held keys. Once it leaves,
    // releases may go unseen, and a flag left set would swallow the next press.
    if (! hasKeyboardFocus (true))
        releaseAllKeys();
}

void EditorContent::releaseKeysNoLongerDown()
{
    // The release event does not name its key, so every held one is polled; keys still down keep
    // their flag.
    for (int character = firstPrintable; character <= lastPrintable; ++character)
        if (keyHeld[character] && ! juce::KeyPress::isKeyCurrentlyDown (character))
            keyHeld[character] = false;
}

void EditorContent::releaseAllKeys()
{
    std::fill (std::begin (keyHeld), std::end (keyHeld), false);
}
