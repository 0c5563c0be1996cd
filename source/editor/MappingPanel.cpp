/*
 * Shows the processor's MIDI and key maps as one list and edits them through three buttons. A
 * timer scans both maps into a spare vector and swaps it with the shown rows when they differ. The
 * buttons change the maps, not the rows, and then run the same scan, so their effect appears
 * without waiting for the next poll. The list box draws from the rows alone.
 */
#include "editor/MappingPanel.h"

#include "Plugin.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
MappingPanel::MappingPanel (Radir& radir) : drums (radir)
{
    // Room for every entry of both maps at once, so later scans never reallocate either vector.
    rows.reserve (drums.midiMap.size() + drums.keyMap.size());
    scanned.reserve (rows.capacity());

    list.setModel (this);
    list.setColour (juce::ListBox::backgroundColourId, background);
    list.setColour (juce::ScrollBar::thumbColourId, line);
    list.setRowHeight (32);
    addAndMakeVisible (list);

    for (auto* button : { &removeButton, &clearButton, &restoreButton })
        addAndMakeVisible (button);

    removeButton.onClick = [this] { removeSelected(); };
    clearButton.onClick = [this]
    {
        drums.clearMappings();
        timerCallback();
    };
    restoreButton.onClick = [this]
    {
        drums.restoreDrumKeys();
        timerCallback();
    };
    restoreButton.setComponentID ("restore-drum-keys");
    restoreButton.setTooltip ("Restore A W E S D F G H J K L ; in sequencer order. Replaces assignments on those 12 keys; "
                              "keeps other keys and all MIDI mappings.");

    setSize (660, 430);
    timerCallback();
    startTimerHz (4);
}

void MappingPanel::removeSelected()
{
    const int selected = list.getSelectedRow();
    if (juce::isPositiveAndBelow (selected, (int) rows.size()))
    {
        const auto& row = rows[(size_t) selected];
        // The row only says which entry to clear: the exchange drops whatever target that entry
        // holds now, even one assigned since the last scan. -1 marks an entry as unassigned.
        if (row.midi)
            drums.midiMap[(size_t) row.source].exchange (-1);
        else
            drums.keyMap[(size_t) row.source].exchange (-1);
    }
    timerCallback();
}

void MappingPanel::timerCallback()
{
    scanned.clear();
    for (int i = 0; i < (int) drums.midiMap.size(); ++i)
        if (const int target = drums.midiMap[(size_t) i].load(); target >= 0)
            scanned.push_back ({ true, i, target });
    // The printable ASCII characters without the space; a key assignment outside this range is not
    // listed.
    for (int character = 33; character <= 126; ++character)
        if (const int target = drums.keyMap[(size_t) character].load(); target >= 0)
            scanned.push_back ({ false, character, target });

    // The list is told only of a change, so a poll that finds the same assignments leaves the
    // rows, their selection and the scroll position exactly as the user has them.
    if (scanned != rows)
    {
        // The old rows land in scanned, where the next scan clears them and reuses their storage.
        rows.swap (scanned);
        list.updateContent();
        list.repaint();
    }
    // Needed after each scan, since the rows may have shrunk below the selected index.
    enableRemove();
}

void MappingPanel::selectedRowsChanged (int)
{
    enableRemove();
}

void MappingPanel::enableRemove()
{
    // With nothing selected the index is -1, which the range test rejects as well.
    removeButton.setEnabled (juce::isPositiveAndBelow (list.getSelectedRow(), (int) rows.size()));
}

int MappingPanel::getNumRows()
{
    return (int) rows.size();
}

juce::String MappingPanel::rowText (const Row& row) const
{
    juce::String source;
    // Each channel takes 256 entries, 128 controllers and then 128 notes. Index 444 gives 444 /
    // 256 + 1 = channel 2, 444 % 256 = 188 for a note, and 444 % 128 = 60, so "Ch 2 Note 60".
    if (row.midi)
        source << "Ch " << (row.source / 256 + 1) << (row.source % 256 < 128 ? " CC " : " Note ") << (row.source % 128);
    else
        source << "Key " << juce::String::charToString ((juce::juce_wchar) row.source);
    return source + juce::String (juce::CharPointer_UTF8 ("  \xe2\x86\x92  ")) + drums.targetName (row.target);
}

void MappingPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A list box may also ask for rows past the last one, to fill its empty space.
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return;

    if (selected)
        g.fillAll (surface);
    g.setColour (ink);
    g.setFont (juce::Font (14.0f));
    g.drawText (rowText (rows[(size_t) row]), 12, 0, width - 24, height, juce::Justification::centredLeft, true);
}

void MappingPanel::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (muted);
    g.setFont (juce::Font (13.0f));
    g.drawText ("Notes / keys toggle controls or trigger drums. CCs set control values.", 14, 8, getWidth() - 28, 28,
                juce::Justification::centredLeft, true);
}

void MappingPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The top 44 pixels hold the hint that paint draws. At a height of 430 the list ends at 374
    // and the buttons run from 386 to 418, leaving 12 pixels below.
    list.setBounds (12, 44, w - 24, h - 100);
    removeButton.setBounds (12, h - 44, 180, 32);
    restoreButton.setBounds (204, h - 44, 200, 32);
    clearButton.setBounds (w - 110, h - 44, 98, 32);
}
} // namespace drumsUI
