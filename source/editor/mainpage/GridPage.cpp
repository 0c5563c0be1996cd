/*
 * Shows the beat grid's page by arranging five areas that belong to the EditorContent and painting
 * what lies behind them. The constructor takes them as children, resized() gives them their
 * rectangles from the layout, and paint() asks the lane buttons, step labels and level sliders
 * where they ended up, so headings and highlights follow the placed widgets. Painting therefore
 * counts on the areas having been placed first.
 */
#include "editor/mainpage/GridPage.h"

#include "editor/EditorContent.h"
#include "editor/HitFlash.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
GridPage::GridPage (EditorContent& owner) : page (owner)
{
    setComponentID ("beat-grid");
    // Adding a child passes no ownership: the areas stay members of the EditorContent.
    for (juce::Component* area : std::initializer_list<juce::Component*> { &page.toolbar, &page.lanes, &page.grid, &page.bottomBar, &page.inspector })
        addAndMakeVisible (area);
}

void GridPage::resized()
{
    const auto here = layout.pageArea.getPosition();
    page.toolbar.place (layout, layout.toolbar, here);
    page.lanes.place (layout, layout.lanes, here);
    page.grid.place (layout, layout.grid, here);
    page.bottomBar.place (layout, layout.bottomBar, here);
    page.inspector.place (layout, layout.inspectorArea, here);
}

void GridPage::paint (juce::Graphics& g)
{
    // Drawn in page coordinates, where the layout gives every place.
    g.setOrigin (-layout.pageArea.getPosition());

    g.setColour (panel);
    g.fillRoundedRectangle (layout.gridArea.toFloat(), 10.0f);
    g.fillRoundedRectangle (layout.inspectorArea.toFloat(), 10.0f);

    g.setColour (muted);
    g.setFont (juce::Font (12.0f));
    // The text box ends 12 pixels inside the card (113 - 101), the same edge where paintLanes()
    // sets stripRight.
    g.drawText (juce::String (page.geometry().length) + " STEPS / 4/4",
                juce::Rectangle<int> (layout.gridArea.getRight() - 113, 161, 101, 22), juce::Justification::centredRight, false);

    paintLanes (g);

    g.setColour (muted);
    g.setFont (juce::Font (11.0f));
    const int headingY = page.grid.onPage (page.grid.stepLabels[0]).getY();
    g.drawText (page.keysEnabled ? "DRUM / KEYS ON" : "DRUM / KEY",
                juce::Rectangle<int> (page.lanes.onPage (page.lanes.laneButtons[0]).getX() + 4, headingY, 120, 22),
                juce::Justification::centredLeft, false);
    const auto level = page.lanes.onPage (page.lanes.levelSliders[0]);
    g.drawText ("LEVEL", juce::Rectangle<int> (level.getX(), headingY, level.getWidth(), 22), juce::Justification::centred, false);
}

void GridPage::paintLanes (juce::Graphics& g)
{
    const auto& gridArea = layout.gridArea;
    const int stripRight = gridArea.getRight() - 12;
    for (int voice = 0; voice < numVoices; ++voice)
    {
        const auto lane = page.lanes.onPage (page.lanes.laneButtons[(size_t) voice]);
        const int flash = page.laneFlash[(size_t) voice];
        if (voice == page.selectedVoice || flash > 0)
        {
            // A flash outranks the selection: a glow of 0.5 gives 0.04 + 0.06 = 0.10, while a
            // selected lane at rest gets 0.06.
            const float alpha = flash > 0 ? 0.04f + 0.12f * (float) hitGlow (flash) : 0.06f;
            g.setColour (laneColour (voice).withAlpha (alpha));
            // Clamped so that a lane starting beyond stripRight leaves a strip 10 pixels wide
            // instead of a negative width.
            g.fillRoundedRectangle ((float) (juce::jmin (lane.getX(), stripRight) - 5), (float) (lane.getY() - 2),
                                    (float) (juce::jmax (stripRight - lane.getX(), 0) + 10), (float) (lane.getHeight() + 4), 5.0f);
        }
    }
    // A second pass, so no lane's strip, 4 pixels taller than its lane, is painted over a
    // neighbour's bar.
    for (int voice = 0; voice < numVoices; ++voice)
    {
        const auto lane = page.lanes.onPage (page.lanes.laneButtons[(size_t) voice]);
        g.setColour (page.laneFlash[(size_t) voice] > 0 ? ink : laneColour (voice));
        g.fillRoundedRectangle ((float) (gridArea.getX() + 10), (float) (lane.getY() + 8), 3.0f, (float) (lane.getHeight() - 16), 1.5f);
    }
}
} // namespace drumsUI
