#include "editor/EditorContent.h"

// Toggling and painting steps on the grid. Stand-ins until grid editing is built: the grid shows
// the pattern but does not change it yet.

void EditorContent::toggleStep (int, int)
{
}

void EditorContent::startStepPaint (int, int, const juce::MouseEvent&)
{
}

void EditorContent::dragStepPaint (const juce::MouseEvent&)
{
}

void EditorContent::endStepPaint()
{
    strokeActive = false;
}
