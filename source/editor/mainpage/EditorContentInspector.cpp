#include "editor/EditorContent.h"

void EditorContent::buildInspector()
{
    // Stand-in until the inspector is built: the tab buttons show the tab on show; no knobs yet.
    for (int i = 0; i < drumsUI::InspectorArea::tabCount; ++i)
        inspector.tabButtons[(size_t) i].setToggleState (i == inspectorTab, juce::dontSendNotification);
}
