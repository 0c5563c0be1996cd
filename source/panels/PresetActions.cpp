/*
 * Wires the preset page's buttons and carries out loading, favourites, saving and deleting, with
 * an undo for loads and one for deletions. load() takes a copy of the kit, changes the kit inside
 * keepingRun(), and only on success keeps the copy for undoLoad(). Saving only starts here, and
 * the result of the start call goes to started(). Deleting and restoring finish within the call
 * and report libraryStatus when they fail.
 */
#include "panels/PresetPanel.h"

#include "Plugin.h"
#include "processor/ParameterWriter.h"

namespace drumsUI
{
namespace
{
/** Runs a kit change that must neither start nor stop the internal transport. */
template <typename Change>
void keepingRun (Radir& drums, Change&& change)
{
    // The value is read before the change and written back after it, whatever the new kit holds
    // for "run". A return inside the passed lambda leaves only the lambda, so the write also
    // happens after a refused load.
    const ParameterWriter write (drums.parameters);
    const float run = write.plain ("run");
    change();
    write.bare ("run", run);
}
} // namespace

void PresetPanel::buildActions()
{
    loadSoundsButton.setComponentID ("preset-sounds");
    loadSoundsButton.setTooltip ("Load factory sounds, custom tables, effects and modulation while preserving your pattern.");
    loadSoundsButton.onClick = [this] { load (false); };

    loadFullButton.setComponentID ("preset-full");
    loadFullButton.setTooltip ("Load the selected kit and its pattern. Undo load restores your previous kit.");
    loadFullButton.onClick = [this] { load (true); };

    presetTempoToggle.setComponentID ("preset-tempo");
    presetTempoToggle.setTooltip ("Use the factory preset's internal tempo. Follow DAW continues to follow the host.");

    undoLoadButton.setComponentID ("preset-undo");
    // Nothing can be undone yet; load() enables it after a success and undoLoad() disables it
    // again.
    undoLoadButton.setEnabled (false);
    undoLoadButton.onClick = [this] { undoLoad(); };

    backButton.setComponentID ("preset-back");
    backButton.onClick = [this]
    {
        if (onBack)
            onBack();
    };

    saveNewButton.setComponentID ("save-user-preset");
    saveNewButton.setTooltip ("Save the current pattern, sounds, custom waves, effects and modulation as a new User preset, "
                              "shared by standalone, AU and VST3.");
    saveNewButton.onClick = [this] { saveCurrent (false); };

    replaceButton.setComponentID ("replace-user-preset");
    replaceButton.onClick = [this] { saveCurrent (true); };

    deleteButton.setComponentID ("delete-user-preset");
    deleteButton.onClick = [this] { deleteSelected(); };

    undoDeleteButton.setComponentID ("undo-delete-user-preset");
    undoDeleteButton.setTooltip ("Restore the last deletion to its original place. Available until that place is reused "
                                 "or the project is reloaded.");
    undoDeleteButton.onClick = [this] { undoDelete(); };
}

void PresetPanel::load (bool withPattern)
{
    if (selectedEntry < 0)
        return;

    // Taken before anything is tried, but kept only once the load went through: a refused load
    // must not cost the user the kit that "Undo load" would bring back.
    auto before = drums.kitTree();
    juce::String name;
    bool loaded = true;

    keepingRun (drums, [&]
    {
        // Only the factory branch uses withPattern and the tempo toggle; a User entry is loaded
        // through loadBank() with its slot alone.
        if (userMode())
        {
            if (! filledSelection())
            {
                loaded = false;
                return;
            }
            name = savedName (selectedEntry);
            loaded = drums.loadBank (selectedEntry);
        }
        else
        {
            name = ownTitle (selectedEntry);
            drums.loadFactoryPreset (selectedEntry, withPattern, presetTempoToggle.getToggleState());
        }
    });

    if (! loaded)
    {
        // The name tells two failures apart. It is still empty when the slot held no preset, so
        // nothing was tried and nothing is reported. Once it is set, loadBank() has refused and
        // libraryStatus is shown.
        if (name.isNotEmpty())
        {
            report (drums.libraryStatus);
            refresh();
        }
        return;
    }

    // Passing false records the load, while toggleFavourite() passes true. The result is ignored
    // here, since the kit is already loaded even if the history could not be updated.
    const auto key = entryKey (selectedEntry);
    if (key.isNotEmpty())
        history.update (key, false);

    // Each successful load overwrites the copy, so only the latest one can be undone.
    undoLoadKit = before;
    undoLoadButton.setEnabled (true);
    followKitName();
    refresh();

    if (onKitLoaded)
        onKitLoaded ("Loaded " + name + (withPattern ? " with its pattern." : " sounds; your pattern is unchanged."));
}

void PresetPanel::undoLoad()
{
    if (! undoLoadKit.isValid())
        return;

    keepingRun (drums, [this] { drums.applyKit (undoLoadKit); });
    // The copy is used once: clearing it makes a second undo return early, and there is no redo.
    undoLoadKit = {};
    undoLoadButton.setEnabled (false);
    followKitName();
    refresh();

    if (onKitLoaded)
        onKitLoaded ("Restored the kit from before the last preset load.");
}

void PresetPanel::toggleFavourite()
{
    if (selectedEntry < 0)
        return;

    const auto key = entryKey (selectedEntry);
    if (key.isNotEmpty() && history.update (key, true))
        rebuild (selectedEntry);
    else
        report ("Could not save Favorites. Try again.");
}

void PresetPanel::showUserEntry (int entry)
{
    // Switched without a notification, so the list is rebuilt by the call below, which also knows
    // the entry to select.
    categoryPicker.setSelectedId (userId, juce::dontSendNotification);
    rebuild (entry);
    refresh();
}

void PresetPanel::saveCurrent (bool replace)
{
    // Trimming makes a name of spaces count as empty, and " Kit A " is saved as "Kit A".
    const auto name = nameEditor.getText().trim();
    if (name.isEmpty())
    {
        report ("Enter a name for your User preset.");
        nameEditor.grabKeyboardFocus();
        return;
    }

    if (replace && ! filledSelection())
        return;

    // A slot of -1 asks for a new preset; a replacement passes the selected slot, checked above to
    // be filled.
    started (drums.startSavingUserPreset (replace ? selectedEntry : -1, name));
}

void PresetPanel::deleteSelected()
{
    if (! filledSelection())
        return;

    // Read before the deletion, because the message still needs the name once the slot is empty.
    const auto name = savedName (selectedEntry);
    if (drums.deleteBank (selectedEntry))
    {
        rebuild (-1);
        refresh();
        report ("Deleted " + name + " from User. Current kit kept. Undo delete can restore it.");
    }
    else
    {
        report (drums.libraryStatus);
        refresh();
    }
}

void PresetPanel::undoDelete()
{
    // The result is the slot the preset went back to, or a negative number on failure. The slot is
    // used to select the entry and look up its name.
    const int slot = drums.undoBankDeletion();
    if (slot < 0)
    {
        report (drums.libraryStatus);
        refresh();
        return;
    }

    showUserEntry (slot);
    report ("Restored " + savedName (slot) + " to User.");
}
} // namespace drumsUI
