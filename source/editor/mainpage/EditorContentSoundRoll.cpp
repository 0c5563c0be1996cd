#include "editor/EditorContent.h"

// The sound roll. Stand-ins until it is built: the dice button does nothing yet.

void EditorContent::rollSounds()
{
}

void EditorContent::finishSoundRoll()
{
}
