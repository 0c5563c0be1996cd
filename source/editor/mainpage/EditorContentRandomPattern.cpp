#include "editor/EditorContent.h"

void EditorContent::generatePattern()
{
    // Stand-in until the beat generator is built: Random does nothing yet.
}
