/*
 * Turns the chosen mode, category and view into list rows and draws them. rebuild fills rows with
 * entry numbers, which are slot indices in User mode and factory preset indices otherwise; naming,
 * painting and selecting go from a row to its entry through that vector. The same number means
 * different things in the two modes, so rows has to be rebuilt whenever the mode changes. entryKey
 * supplies the text under which the browse history knows an entry.
 */
#include "panels/PresetPanel.h"

#include "Plugin.h"
#include "content/presets/FactoryPresets.h"
#include "editor/look/Palette.h"

#include <algorithm>

namespace drumsUI
{
namespace
{
const factoryPresets::Style& styleOf (int entry)
{
    // Entries run style by style, numVariants to each, so the quotient is the style and the
    // remainder in ownTitle is the variant. With four variants, for example, entry 9 would be
    // variant 1 of style 2. The caller must pass a valid entry.
    return factoryPresets::styles[(size_t) (entry / factoryPresets::numVariants)];
}
} // namespace

juce::String PresetPanel::ownTitle (int entry)
{
    return styleOf (entry).titles[entry % factoryPresets::numVariants];
}

juce::String PresetPanel::styleAndTempo (int entry)
{
    return juce::String (styleOf (entry).name) + " / " + juce::String (styleOf (entry).bpm) + " BPM";
}

bool PresetPanel::userMode() const
{
    return categoryPicker.getSelectedId() == userId;
}

bool PresetPanel::filledSelection() const
{
    // The range check comes first because selectedEntry is -1 when nothing is selected.
    return userMode() && juce::isPositiveAndBelow (selectedEntry, (int) drums.banks.size())
        && drums.banks[(size_t) selectedEntry].isValid();
}

juce::String PresetPanel::savedName (int slot) const
{
    if (! juce::isPositiveAndBelow (slot, (int) drums.banks.size()))
        return UserPresetLibrary::untitledKitName;
    return drums.banks[(size_t) slot].getProperty (UserPresetLibrary::kitNameProperty, UserPresetLibrary::untitledKitName).toString();
}

juce::String PresetPanel::slotNumber (int slot)
{
    return juce::String (slot + 1).paddedLeft ('0', 2);
}

juce::String PresetPanel::entryKey (int entry) const
{
    // A factory key is built from the title and not from the index, so it survives a new order of
    // the presets but not a changed title.
    if (! userMode())
        return juce::isPositiveAndBelow (entry, factoryPresets::numPresets) ? "factory:" + ownTitle (entry) : juce::String();

    if (! juce::isPositiveAndBelow (entry, (int) drums.banks.size()))
        return {};
    // The library renews a slot's id on every write, so a replaced preset is a new entry.
    if (drums.library != nullptr)
    {
        const auto& id = drums.library->ids[(size_t) entry];
        return id.isEmpty() ? juce::String() : "user:" + id;
    }
    // Without a library there are no ids, so slot and name stand in for one; renaming the preset
    // or moving it to another slot then gives a new key.
    return "user:" + juce::String (entry) + ":" + savedName (entry);
}

void PresetPanel::rebuild (int keepEntry)
{
    // While this is set, selectedRowsChanged ignores the selection changes made below. Otherwise
    // they would count as the user's and put a preset's name into the name field. The single
    // choose (false) at the end does the update instead.
    rebuilding = true;
    rows.clear();

    if (userMode())
    {
        for (int slot = 0; slot < (int) drums.banks.size(); ++slot)
            if (drums.banks[(size_t) slot].isValid())
                rows.push_back (slot);
    }
    else
    {
        const int category = categoryPicker.getSelectedId();
        // Style IDs start at firstStyleId, so category 4 stands for style 4 - 2 = 2 and keeps the
        // entries whose quotient is 2.
        for (int entry = 0; entry < factoryPresets::numPresets; ++entry)
            if (category == allFactoryId || entry / factoryPresets::numVariants == category - firstStyleId)
                rows.push_back (entry);
    }

    const int view = viewPicker.getSelectedId();
    if (view == favourites)
    {
        rows.erase (std::remove_if (rows.begin(), rows.end(),
                                    [this] (int entry) { return ! history.favourites.contains (entryKey (entry)); }),
                    rows.end());
    }
    else if (view == recent)
    {
        const auto position = [this] (int entry) { return history.recents.indexOf (entryKey (entry)); };
        // Entries missing from the recents go first: their position is -1, which would sort them
        // ahead of the entry at position 0.
        rows.erase (std::remove_if (rows.begin(), rows.end(), [&] (int entry) { return position (entry) < 0; }), rows.end());
        std::stable_sort (rows.begin(), rows.end(), [&] (int a, int b) { return position (a) < position (b); });
    }

    // The old selection is a row number, which may mean another entry now that rows has changed,
    // so it is dropped before a new row is selected. If rows is empty, nothing gets selected and
    // choose sets selectedEntry to -1.
    list.deselectAllRows();
    list.updateContent();
    if (! rows.empty())
    {
        const auto kept = std::find (rows.begin(), rows.end(), keepEntry);
        list.selectRow (kept == rows.end() ? 0 : (int) (kept - rows.begin()));
    }

    rebuilding = false;
    choose (false);
    list.repaint();
}

int PresetPanel::getNumRows()
{
    return (int) rows.size();
}

juce::String PresetPanel::getNameForRow (int row)
{
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return {};
    const int entry = rows[(size_t) row];
    if (userMode())
        return "User " + slotNumber (entry) + " - " + savedName (entry);
    return factoryPresets::title (entry);
}

void PresetPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A JUCE list box may ask for rows past the last one to fill its visible area, so the index is
    // checked before use.
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return;
    const int entry = rows[(size_t) row];

    if (selected)
    {
        g.setColour (mint.withAlpha (0.14f));
        g.fillRect (0, 0, width, height);
    }

    const bool user = userMode();
    const auto first = user ? savedName (entry) : ownTitle (entry);
    const auto second = user ? "User / Preset " + slotNumber (entry) : styleAndTempo (entry);

    g.setColour (selected ? mint : ink);
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText (first, 14, 5, width - 28, 22, juce::Justification::centredLeft, true);
    g.setColour (muted);
    g.setFont (juce::Font (12.0f));
    g.drawText (second, 14, 27, width - 28, 18, juce::Justification::centredLeft, true);
}

void PresetPanel::selectedRowsChanged (int)
{
    if (! rebuilding)
        choose (true);
}
} // namespace drumsUI
