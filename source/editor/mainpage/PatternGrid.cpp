/*
 * Builds a fixed set of cells and column numbers once and wires each cell's gestures to the page
 * object, which carries them out. Turning the pattern page creates nothing new: the callbacks keep
 * voice and column, and the layout alone decides where a column sits and how wide it is. The area
 * must be placed before its cells have useful bounds.
 */
#include "editor/mainpage/PatternGrid.h"

#include "editor/EditorContent.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
PatternGrid::PatternGrid (EditorContent& owner) : page (owner)
{
    for (int v = 0; v < numVoices; ++v)
    {
        for (int c = 0; c < MainPageLayout::columnCount; ++c)
        {
            auto& cell = cells[v][c];
            const auto title = names[v] + " step " + juce::String (c + 1);
            cell.lane = v;
            cell.setComponentID ("cell-" + juce::String (v) + "-" + juce::String (c));
            cell.setName (title);
            cell.setTitle (title);
            cell.setTooltip (names[v] + " / Step " + juce::String (c + 1)
                             + ". Click or Space: toggle. Right-click, Shift-click or Return: inspect.");
            cell.onClick = [this, v, c] { page.toggleStep (v, c); };
            // The pattern page is read at the moment of the click, turning the column into a step
            // of the whole pattern: column 3 on pattern page 1 selects step 16 + 3 = 19. The
            // toggle above passes the bare column instead.
            cell.onSecondary = [this, v, c] { page.select (v, patternPages::stepsPerPage * page.patternPage + c, true); };
            cell.onPaintStart = [this, v, c] (const juce::MouseEvent& event) { page.startStepPaint (v, c, event); };
            cell.onPaintDrag = [this] (const juce::MouseEvent& event) { page.dragStepPaint (event); };
            cell.onPaintEnd = [this] { page.endStepPaint(); };
            addAndMakeVisible (cell);
        }
    }

    for (int c = 0; c < MainPageLayout::columnCount; ++c)
    {
        auto& label = stepLabels[(size_t) c];
        label.setText (juce::String (c + 1), juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        addLabel (*this, label, 12.0f);
    }
}

void PatternGrid::markPlayheadColumn (int column)
{
    // The mark starts at -2, so the first call gets past this test even with -1. As -1 matches no
    // column, it then mutes every number.
    if (column == markedColumn)
        return;
    markedColumn = column;
    for (int c = 0; c < MainPageLayout::columnCount; ++c)
        stepLabels[(size_t) c].setColour (juce::Label::textColourId, c == column ? amber : muted);
}

void PatternGrid::resized()
{
    for (int c = 0; c < MainPageLayout::columnCount; ++c)
    {
        const auto column = layout.columns[(size_t) c];
        // Numbers span 186 to 208, just above the first cells at 212. Columns beyond the pattern
        // have width 0, so their numbers and cells take up no space.
        put (stepLabels[(size_t) c], { column.x, 186, column.width, 22 });
        for (int v = 0; v < numVoices; ++v)
            put (cells[v][c], { column.x, layout.cellTop (v), column.width, layout.rowHeight });
    }
}
} // namespace drumsUI
