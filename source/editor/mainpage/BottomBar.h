#pragma once

#include "editor/look/Control.h"
#include "editor/mainpage/MainPageArea.h"
#include "editor/mainpage/PageWidgets.h"

class EditorContent;

namespace drumsUI
{
/** The bar below the lanes: clearing, undo and redo, the pattern pages with Repeat next and
    Follow, and the Swing knob. */
class BottomBar : public MainPageArea
{
public:
    explicit BottomBar (EditorContent&);

    void resized() override;

    EditorContent& page;
    juce::TextButton clearLaneButton { "Clear lane" }, clearPatternButton { "Clear pattern" },
        undoButton { "Undo edit" }, redoButton { "Redo" }, previousPageButton { "<" };
    juce::ComboBox pageBox;
    juce::TextButton nextPageButton { ">" }, repeatButton { "Repeat next" }, followButton { "Follow" };
    std::unique_ptr<Control> swing;

private:
    JUCE_DECLARE_NON_COPYABLE (BottomBar)
};
} // namespace drumsUI
