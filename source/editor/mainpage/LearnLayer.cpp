#include "editor/mainpage/LearnLayer.h"

#include "editor/EditorContent.h"

namespace drumsUI
{
LearnLayer::LearnLayer (EditorContent& page) : owner (page)
{
    setComponentID ("learn-layer");
    setWantsKeyboardFocus (true);
    setAlwaysOnTop (true);
    page.addChildComponent (this);
}

void LearnLayer::rebuildTargets()
{
    // Stand-in until learn mode is built: no targets are collected.
}
} // namespace drumsUI
