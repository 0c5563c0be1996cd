/*
 * Places the parts of the main page from one MainPageLayout, computed from the editor's size, the
 * pattern and the page of steps on show.
 */
#include "editor/EditorContent.h"

#include "editor/mainpage/PatternPages.h"

void EditorContent::resized()
{
    const int w = getWidth(), h = getHeight();
    const auto pattern = geometry();

    // Bars or resolution may have changed outside the editor since the page was last clamped.
    patternPage = patternPages::clamp (patternPage, pattern.length);
    // Kept so that refreshPattern can tell when the layout no longer matches the pattern or page
    // and call resized again.
    laidOutPattern = pattern;
    laidOutPage = patternPage;
    const auto layout = MainPageLayout::of (w, h, pattern, patternPage);
    gridArea = layout.gridArea;
    inspectorArea = layout.inspectorArea;

    header.place (layout, layout.header);
    transport.place (layout, layout.transportRow);
    gridPage.place (layout, layout.pageArea, layout.pageArea.getPosition());
    pageHost.setBounds (layout.pageArea);
    statusRow.place (layout, layout.statusRow);
    controlsArea = inspector.controlsArea;
    learnLayer.setBounds (getLocalBounds());

    // Targets are rebuilt after the controls have their new bounds. Help is raised last, so it
    // ends up above the learn layer.
    if (learnMode != 0)
    {
        learnLayer.rebuildTargets();
        learnLayer.toFront (false);
    }

    if (help != nullptr && help->isVisible())
    {
        help->fitWithin (getLocalBounds());
        help->toFront (false);
    }
}

void EditorContent::buildInspector()
{
    inspector.rebuild();
}
