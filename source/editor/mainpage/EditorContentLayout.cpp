#include "editor/EditorContent.h"

#include "editor/mainpage/PatternPages.h"

void EditorContent::resized()
{
    const int w = getWidth(), h = getHeight();
    const auto pattern = geometry();

    // Bars or resolution may have changed outside the editor since the page was last clamped.
    patternPage = patternPages::clamp (patternPage, pattern.length);
    laidOutPattern = pattern;
    laidOutPage = patternPage;
    const auto layout = MainPageLayout::of (w, h, pattern, patternPage);
    gridArea = layout.gridArea;
    inspectorArea = layout.inspectorArea;

    header.layOut (w);
    transport.layOut (w);
    for (int number = 1; number <= 6; ++number)
        pageComponent (number)->setBounds (24, 150, w - 48, h - 186);
    learnLayer.setBounds (getLocalBounds());

    statusRow.layOut (w, h);
    statusLabel.setBounds (114, h - 28, w - 540, 22);

    toolbar.layOut (w);
    grid.layOut (layout);
    lanes.layOut (layout);
    bottomBar.layOut (layout);

    controlsArea = inspector.layOut (layout, inspectorTab);
    inspector.layOutKnobs (controlsArea);

    if (learnMode != 0)
    {
        learnLayer.rebuildTargets();
        learnLayer.toFront (false);
    }
}
