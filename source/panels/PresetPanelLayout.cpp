/*
 * Draws the page's heading and the card behind the save form, and places the child controls at
 * fixed offsets from the list column and the page's edges. paint and resized both take the
 * column's width from listWidth, so the card and the controls on it move together. The layout also
 * depends on the mode, which resized records in laidOutForUser for choose to compare.
 */
#include "panels/PresetPanel.h"

#include "editor/look/Palette.h"

namespace drumsUI
{
namespace
{
/** The list column's width: a third of the page, at most 350. */
int listWidth (int pageWidth)
{
    // A page 900 wide gives a column of 300; at 1200 a third would be 400, so the limit of 350
    // applies.
    return juce::jmin (pageWidth / 3, 350);
}
} // namespace

void PresetPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight(), l = listWidth (w);

    g.setColour (ink);
    g.setFont (juce::Font (24.0f, juce::Font::bold));
    g.drawText ("Preset library", 0, 0, 320, 32, juce::Justification::centredLeft, true);

    // The save form's card.
    g.setColour (panel);
    // The card ends 8 above the page's foot, as 336 + h - 344 = h - 8. The status label ends at h
    // - 12 and so stays inside it.
    g.fillRoundedRectangle (juce::Rectangle<int> (l + 16, 336, w - l - 16, h - 344).toFloat(), 8.0f);
}

void PresetPanel::resized()
{
    const int w = getWidth(), h = getHeight(), l = listWidth (w);
    // Two halves and a gap of 8 fill the column: for l = 300, half is 146 and the second tab runs
    // from 154 to 300.
    const int half = (l - 8) / 2, c = l + 28, d = w - c;
    const bool user = userMode();
    laidOutForUser = user;
    // Without the category picker the User list starts higher.
    const int top = user ? 132 : 176;

    importButton.setBounds (w - 580, 0, 130, 32);
    exportPresetButton.setBounds (w - 440, 0, 130, 32);
    exportBankButton.setBounds (w - 300, 0, 160, 32);
    backButton.setBounds (w - 130, 0, 130, 32);

    factoryTab.setBounds (0, 48, half, 32);
    userTab.setBounds (half + 8, 48, half, 32);
    categoryPicker.setBounds (0, 92, l, 32);
    // Placed relative to the list's top, so this row moves up with it: y is 140 in Factory mode,
    // below the category picker that ends at 124, and 96 in User mode.
    viewPicker.setBounds (0, top - 36, half, 28);
    favouriteButton.setBounds (half + 8, top - 36, half, 28);
    list.setBounds (0, top, l, h - top);
    emptyLabel.setBounds (12, top + 20, l - 24, 100);

    titleLabel.setBounds (c, 48, d, 42);
    detailLabel.setBounds (c, 100, d, 48);
    factsLabel.setBounds (c, 158, d, 42);
    loadSoundsButton.setBounds (c, 216, 145, 34);
    // In User mode "Load sounds" is hidden, so this button takes its place and ends at l + 198,
    // which leaves 10 before the delete button. The undo button below moves left in the same way
    // when the tempo toggle is hidden.
    loadFullButton.setBounds (user ? c : l + 183, 216, 170, 34);
    deleteButton.setBounds (l + 208, 216, 155, 34);
    undoDeleteButton.setBounds (l + 373, 216, 130, 34);
    presetTempoToggle.setBounds (c, 266, 220, 30);
    undoLoadButton.setBounds (user ? c : l + 268, 266, 145, 30);

    saveHeading.setBounds (c, 348, d - 140, 28);
    countLabel.setBounds (w - 140, 348, 140, 28);
    currentKitLabel.setBounds (c, 380, d, 24);
    nameLabel.setBounds (c, 412, 100, 34);
    nameEditor.setBounds (l + 132, 412, d - 116, 34);
    saveNewButton.setBounds (c, 460, 150, 34);
    replaceButton.setBounds (l + 188, 460, 165, 34);
    statusLabel.setBounds (c, 506, d - 12, h - 518);
}
} // namespace drumsUI
