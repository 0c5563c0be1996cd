/*
 * Brings the page into line with the User library, the kit's name and the list's selection.
 * refresh polls the library, rebuilds the User list if the filled slots or their names have
 * changed, and updates the labels and the status line. It ends in choose, as rebuild does before
 * its repaint, and choose turns the selected row into selectedEntry. The selection's texts and the
 * button states are worked out from selectedEntry, so it has to be set before them.
 */
#include "panels/PresetPanel.h"

#include "Plugin.h"
#include "content/presets/FactoryPresets.h"

namespace drumsUI
{
namespace
{
const juce::String sharedLibrarySentence ("Shared by standalone, AU and VST3. Saved immediately to your User library.");
// showStatusLine writes this prefix and later recognises its own notice by it, so both uses must
// share the same text.
const juce::String libraryFullPrefix ("Library full");
} // namespace

void PresetPanel::refresh()
{
    // Re-reads the folder at most every 750 ms; between re-reads this only reports.
    drums.refreshUserPresets (false);
    // Held to the end of refresh, so the slots cannot change under this lock between counting them
    // and using the count. showActionStates takes the same lock again further down, which a JUCE
    // critical section allows on the thread that already holds it.
    const juce::ScopedLock lock (drums.stateLock);

    juce::String signature;
    int filled = 0;
    for (int slot = 0; slot < (int) drums.banks.size(); ++slot)
    {
        if (drums.banks[(size_t) slot].isValid())
        {
            // Slots 0 and 2 filled with "Boom" and "Dusty" give "0:Boom;2:Dusty;". Filling,
            // clearing or renaming a slot changes the text, and those are the changes that the
            // rows show.
            signature << slot << ":" << savedName (slot) << ";";
            ++filled;
        }
    }

    if (signature != librarySignature)
    {
        // Stored in Factory mode too, where no rebuild is needed: switching to User rebuilds the
        // list anyway.
        librarySignature = signature;
        if (userMode())
            rebuild (selectedEntry);
    }

    // The field follows the kit's name until the user types in it or picks a User preset.
    if (! nameEdited && nameEditor.getText() == shownKitName && ! nameEditor.hasKeyboardFocus (true))
        followKitName();

    currentKitLabel.setText ("Current kit: " + kitName(), juce::dontSendNotification);
    exportBankButton.setEnabled (filled > 0 && fileJobIdle());
    countLabel.setText (juce::String (filled) + " / 99 saved", juce::dontSendNotification);
    // Saving as new needs a free slot, a name that is more than spaces and no running file
    // operation.
    saveNewButton.setEnabled (filled < (int) drums.banks.size() && nameEditor.getText().trim().isNotEmpty() && fileJobIdle());
    showStatusLine (filled);

    // Passing false keeps this repeated call from writing the selected preset's name over what is
    // in the name field.
    choose (false);
}

// Chooses the status text by rank: a running operation's progress, then the library's own status,
// then the notice of a full library, then the standard sentence. If none of these applies, the
// shown text stays, so a message from report is not wiped by the next refresh while the library
// has room and no status to show.
void PresetPanel::showStatusLine (int filledSlots)
{
    const auto shown = statusLabel.getText();
    juce::String text = shown;

    if (! fileJobIdle())
    {
        // The last words stay once the operation is done, until its outcome replaces them.
        text = drums.presetFileActivity + "... " + juce::String (drums.presetFileJobs.percent()) + "%";
    }
    else if (drums.libraryStatus.isNotEmpty())
    {
        // Remembered so that the branch below can tell, once the library's status is empty again,
        // that an old one is still to be replaced. It clears the memory as it does so, which makes
        // that replacement happen once.
        shownLibraryStatus = drums.libraryStatus;
        text = shownLibraryStatus;
    }
    else if (shownLibraryStatus.isNotEmpty())
    {
        shownLibraryStatus.clear();
        text = sharedLibrarySentence;
    }
    else if (filledSlots == (int) drums.banks.size())
    {
        text = libraryFullPrefix + ". Replace the selected User preset, or delete one to make room.";
    }
    else if (shown.isEmpty() || shown.startsWith (libraryFullPrefix))
    {
        // The prefix test removes the full notice after a slot has become free; other messages do
        // not match and remain.
        text = sharedLibrarySentence;
    }

    if (text != shown)
        statusLabel.setText (text, juce::dontSendNotification);
}

void PresetPanel::choose (bool fromUser)
{
    const int row = list.getSelectedRow();
    // With no selected row, or one beyond rows, the entry becomes -1, which the methods below read
    // as no selection.
    selectedEntry = juce::isPositiveAndBelow (row, (int) rows.size()) ? rows[(size_t) row] : -1;

    showSelectionTexts();

    if (fromUser && filledSelection())
    {
        setName (savedName (selectedEntry));
        // Set after setName, which clears it. Without it the next refresh could replace the chosen
        // preset's name with the current kit's.
        nameEdited = true;
    }

    // Comes after the name and the texts, because the replace button depends on the name field and
    // the title's tooltip copies the title. laidOutForUser starts empty, which differs from both
    // modes, so the first call also leads to a layout.
    showActionStates();
    // Every refresh tick comes through here; only a change of mode moves anything.
    if (laidOutForUser != userMode())
        resized();
}

void PresetPanel::showSelectionTexts()
{
    juce::String title, detail, facts;
    // The order of the tests matters: the User cases come first, so in the third branch
    // selectedEntry can only be a factory preset's number and may index the styles.
    if (filledSelection())
    {
        title = savedName (selectedEntry);
        detail = "Your saved pattern, drum sounds, samples, custom waves, effects and modulation.";
        facts = "256 MiB unpacked per preset / Samples over 30 s need 0.7.1+";
    }
    else if (userMode())
    {
        title = "Your User library";
        detail = "Save your current kit below. It will appear here in standalone, AU and VST3.";
        facts = "Up to 99 named User presets. Factory presets have their own categories.";
    }
    else if (selectedEntry >= 0)
    {
        const auto& style = factoryPresets::styles[(size_t) (selectedEntry / factoryPresets::numVariants)];
        title = ownTitle (selectedEntry);
        detail = style.description;
        facts = styleAndTempo (selectedEntry) + " / 2 bars\nTwelve editable voices, effects and modulation.";
    }
    else
    {
        // An empty Factory view keeps what the last selection showed.
        return;
    }

    titleLabel.setText (title, juce::dontSendNotification);
    detailLabel.setText (detail, juce::dontSendNotification);
    factsLabel.setText (facts, juce::dontSendNotification);
}

void PresetPanel::showActionStates()
{
    const bool user = userMode();
    const bool selected = selectedEntry >= 0;
    const bool filled = filledSelection();

    favouriteButton.setEnabled (selected);
    favouriteButton.setButtonText (selected && history.favourites.contains (entryKey (selectedEntry)) ? "Remove favorite"
                                                                                                       : "Add favorite");
    titleLabel.setTooltip (titleLabel.getText());

    loadSoundsButton.setVisible (! user);
    presetTempoToggle.setVisible (! user);
    loadFullButton.setButtonText (user ? "Load preset" : "Load full preset");
    // A selection is enough in both modes, since rebuild lists only filled slots in the User list.
    loadFullButton.setEnabled (selected);

    factoryTab.setToggleState (! user, juce::dontSendNotification);
    userTab.setToggleState (user, juce::dontSendNotification);
    categoryPicker.setVisible (! user);

    // Nothing else writes to the User library or to a file while an operation does.
    const bool idle = fileJobIdle();
    importButton.setEnabled (idle);
    exportPresetButton.setEnabled (filled && idle);
    deleteButton.setVisible (user);
    deleteButton.setEnabled (filled && idle);
    undoDeleteButton.setVisible (user);
    {
        const juce::ScopedLock lock (drums.stateLock);
        const int slot = drums.deletedBankSlot;
        // Undo is offered while the deleted preset is still held and its old slot is still empty,
        // so a preset saved there in the meantime is not overwritten. The range check rejects a
        // negative slot before banks is indexed.
        undoDeleteButton.setEnabled (juce::isPositiveAndBelow (slot, (int) drums.banks.size()) && drums.deletedBank.isValid()
                                     && ! drums.banks[(size_t) slot].isValid() && idle);
    }

    // Replacing needs a filled User slot as its target as well as a name, so it stays off in
    // Factory mode, where filledSelection is false.
    replaceButton.setEnabled (filled && nameEditor.getText().trim().isNotEmpty() && idle);
    replaceButton.setTooltip (filled ? "Replace User preset " + juce::String (selectedEntry + 1) + " - " + savedName (selectedEntry)
                                           + " with the current kit and the name below."
                                     : "Select a preset in User to replace it with the current kit.");
    deleteButton.setTooltip (filled ? "Delete " + savedName (selectedEntry)
                                          + " from the shared User library. Your current kit stays unchanged. Undo delete restores it."
                                    : "Select a User preset to delete it.");

    emptyLabel.setVisible (user && rows.empty());
}
} // namespace drumsUI
