#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class Radir;

namespace drumsUI
{
/** The list of every learned assignment, MIDI (channel with controller or note) and computer key,
    each with the control it drives, with Remove selected, Clear all and Restore 12 drum keys.
    It polls the processor's learn maps four times a second, hidden or shown, so it also shows
    what learn mode, the pad panel or a restored host state assigned meanwhile. Message thread. */
class MappingPanel : public juce::Component,
                     public juce::ListBoxModel,
                     public juce::Timer
{
public:
    explicit MappingPanel (Radir&);

    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;

    /** Remove selected follows the selection at once, not only at the next poll. */
    void selectedRowsChanged (int lastRowSelected) override;

    /** Reads the rows from the learn maps: MIDI first by channel, controllers before notes, then
        keys in character order. The list is updated only when they changed. */
    void timerCallback() override;

    /** One assignment: source is the MIDI map index, or the key's character code. */
    struct Row
    {
        bool midi = false;
        int source = 0;
        int target = -1;

        bool operator== (const Row& other) const { return midi == other.midi && source == other.source && target == other.target; }
        bool operator!= (const Row& other) const { return ! operator== (other); }
    };

    /** The text of a row, as the list shows it. */
    juce::String rowText (const Row&) const;

    Radir& drums;
    juce::ListBox list { "Assignments" };
    juce::TextButton removeButton { "Remove selected" }, clearButton { "Clear all" },
        restoreButton { "Restore 12 drum keys" };
    std::vector<Row> rows;

private:
    /** The poll's scan, swapped with rows when it differs; both keep their capacity. */
    std::vector<Row> scanned;

    void removeSelected();
    void enableRemove();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingPanel)
};
} // namespace drumsUI
