#include "editor/EditorContent.h"

// Learn mode and computer-keyboard playing. The key hooks are built; learning, playing and the
// lanes' key hints are stand-ins until learn mode is built.

bool EditorContent::keyPressed (const juce::KeyPress& key)
{
    return performKey (key);
}

bool EditorContent::performKey (const juce::KeyPress&)
{
    // Stand-in: every key is left to the host.
    return false;
}

void EditorContent::setKeyboardEnabled (bool enabled)
{
    keysEnabled = enabled;
    if (! enabled)
        releaseAllKeys();
}

void EditorContent::setLearnMode (int mode)
{
    // Stand-in: only the mode is kept.
    learnMode = mode;
}

void EditorContent::refreshKeyboardHints()
{
    // Stand-in: the lanes keep the tooltips they were made with.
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
    if (! hasKeyboardFocus (true))
        releaseAllKeys();
}

void EditorContent::releaseKeysNoLongerDown()
{
    for (int character = 33; character <= 126; ++character)
        if (keyHeld[character] && ! juce::KeyPress::isKeyCurrentlyDown (character))
            keyHeld[character] = false;
}

void EditorContent::releaseAllKeys()
{
    std::fill (std::begin (keyHeld), std::end (keyHeld), false);
}
