#include "editor/EditorContent.h"

// Operations on many steps at once. Stand-ins until the pattern operations are built: the buttons
// and choosers exist and call these, which change nothing yet.

void EditorContent::clearLane()
{
}

void EditorContent::clearPattern()
{
}

void EditorContent::repeatPage()
{
}

void EditorContent::undoTake()
{
}

void EditorContent::changePatternBars (int)
{
}

void EditorContent::changeGridResolution (int)
{
}
