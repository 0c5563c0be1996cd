#include "editor/EditorContent.h"

// Undoable edits of the main page. Stand-ins until they are built: nothing is written yet.

void EditorContent::changeTempo (float, const juce::String&)
{
}

void EditorContent::resetShape (int)
{
}
