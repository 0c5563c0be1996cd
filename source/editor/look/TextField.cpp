#include "editor/look/TextField.h"

namespace drumsUI
{
TextField::TextField()
{
    setCaretVisible (false);
}

void TextField::focusGained (FocusChangeType cause)
{
    // Made before the box reacts to the focus, so that it places the caret as always.
    setCaretVisible (true);
    juce::TextEditor::focusGained (cause);
}

void TextField::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    setCaretVisible (false);
}
} // namespace drumsUI
