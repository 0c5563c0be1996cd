/*
 * Checks what the preset browser lists, selects, enables and reports as its mode, view, library
 * and kit change. The tests use the page's own pickers and button handlers and call refresh() by
 * hand, so each step takes effect before the next check. The rows vector holds entry numbers
 * counted from zero, a factory index or a User slot, so a row's position and its entry can differ.
 * Single-browser tests write slots and the kit name straight into the processor. The
 * shared-library tests run two instances on one folder, each with a clock the test moves.
 */
#include "content/presets/FactoryPresets.h"
#include "editor/look/Palette.h"
#include "panels/PresetBrowserFixture.h"
#include "support/UserLibraryFolder.h"

using drumsUI::PresetPanel;

namespace
{
// The text the status line rests on when there is no failure, no full library and no recent action
// to report.
const juce::String sharedSentence ("Shared by standalone, AU and VST3. Saved immediately to your User library.");
const juce::String fullSentence ("Library full. Replace the selected User preset, or delete one to make room.");
} // namespace

TEST_F (PresetBrowser, listsFactoryPresetsByStyleAndSwitchesToTheUserList)
{
    EXPECT_EQ (panel->getComponentID(), "preset-panel");
    EXPECT_EQ (panel->getNumRows(), 48);
    EXPECT_EQ (panel->list.getSelectedRow(), 0);
    EXPECT_EQ (panel->selectedEntry, 0);
    EXPECT_EQ (panel->titleLabel.getText(), "Sub District");
    EXPECT_EQ (panel->detailLabel.getText(), factoryPresets::styles[0].description);
    EXPECT_EQ (panel->factsLabel.getText(), "Trap / 140 BPM / 2 bars\nTwelve editable voices, effects and modulation.");
    // Each style has three titles in a row, so entry 47 is style 47 / 3 = 15, title 47 % 3 = 2.
    EXPECT_EQ (panel->getNameForRow (47), "Downtempo / " + juce::String (factoryPresets::styles[15].titles[2]));
    // One past the last row gives an empty name.
    EXPECT_EQ (panel->getNameForRow (48), "");
    EXPECT_TRUE (panel->factoryTab.getToggleState());
    EXPECT_FALSE (panel->undoLoadButton.isEnabled());
    EXPECT_FALSE (panel->deleteButton.isVisible());
    EXPECT_EQ (panel->list.getBounds(), juce::Rectangle<int> (0, 176, 330, 478));
    EXPECT_EQ (panel->loadFullButton.getBounds(), juce::Rectangle<int> (513, 216, 170, 34));

    // Style items carry firstStyleId plus the style's index. Techno's entries 36 to 38 leave out
    // the selected entry 0, so the selection moves to the first row that is left.
    pick (PresetPanel::firstStyleId + factoryPresets::techno);
    EXPECT_EQ (panel->rows, (std::vector<int> { 36, 37, 38 }));
    EXPECT_EQ (panel->selectedEntry, 36);

    // "Factory" returns to all 48, and once there changes nothing.
    panel->factoryTab.onClick();
    EXPECT_EQ (panel->getNumRows(), 48);
    selectRow (5);
    panel->factoryTab.onClick();
    EXPECT_EQ (panel->selectedEntry, 5);

    // The User list opens through the category picker as well as the tab. With no slot filled the
    // selection is -1, which turns off the buttons that need a preset.
    pick (PresetPanel::userId);
    EXPECT_TRUE (panel->rows.empty());
    EXPECT_EQ (panel->selectedEntry, -1);
    EXPECT_FALSE (panel->categoryPicker.isVisible());
    EXPECT_FALSE (panel->loadSoundsButton.isVisible());
    EXPECT_TRUE (panel->userTab.getToggleState());
    EXPECT_TRUE (panel->emptyLabel.isVisible());
    EXPECT_EQ (panel->list.getY(), 132) << "without the category picker the list starts 44 px higher";
    EXPECT_EQ (panel->titleLabel.getText(), "Your User library");
    EXPECT_EQ (panel->loadFullButton.getButtonText(), "Load preset");
    EXPECT_EQ (panel->loadFullButton.getX(), 358);
    EXPECT_FALSE (panel->loadFullButton.isEnabled());
    EXPECT_FALSE (panel->favouriteButton.isEnabled());
    EXPECT_FALSE (panel->exportBankButton.isEnabled());

    // From a width of 1050 on the list column stays 350 wide.
    panel->setSize (1200, 700);
    // The list reaches the bottom of the page, 132 + 568 = 700, and the name field ends 12 px
    // before the right edge, 482 + 706 = 1188 of 1200.
    EXPECT_EQ (panel->list.getBounds(), juce::Rectangle<int> (0, 132, 350, 568));
    EXPECT_EQ (panel->nameEditor.getBounds(), juce::Rectangle<int> (482, 412, 706, 34));
    EXPECT_EQ (panel->importButton.getBounds(), juce::Rectangle<int> (620, 0, 130, 32));
}

TEST_F (PresetBrowser, userRowsNameTheirSlotsAndTheUserTabKeepsTheEntryNumber)
{
    // Filled out of order to show that rows follow the slot numbers. Labels count from one, so
    // slot 6 reads "User 07".
    fillSlot (98, "Last");
    fillSlot (0, "First");
    fillSlot (6, "Seventh");

    // The factory selection's number carries over to the User list when that slot is filled.
    selectRow (6);
    panel->userTab.onClick();
    EXPECT_EQ (panel->rows, (std::vector<int> { 0, 6, 98 }));
    EXPECT_EQ (panel->selectedEntry, 6);
    EXPECT_EQ (panel->getNameForRow (1), "User 07 - Seventh");
    EXPECT_EQ (panel->getNameForRow (2), "User 99 - Last");
    EXPECT_EQ (panel->countLabel.getText(), "3 / 99 saved");
    EXPECT_TRUE (panel->exportBankButton.isEnabled());
    EXPECT_EQ (panel->titleLabel.getText(), "Seventh");

    panel->factoryTab.onClick();
    selectRow (7);
    panel->userTab.onClick();
    EXPECT_EQ (panel->selectedEntry, 0) << "slot 7 is empty, so the first row";

    // Picking "User" in the category picker always starts at the first row.
    selectRow (2);
    panel->factoryTab.onClick();
    pick (PresetPanel::userId);
    EXPECT_EQ (panel->selectedEntry, 0);
}

TEST_F (PresetBrowser, theSelectedRowIsTintedAndOthersAreNot)
{
    // Three rows of 52 px give the snapshot a known size. Row 0 is selected from the start, so it
    // is the tinted one.
    panel->list.setBounds (0, 0, 330, 3 * 52);
    const auto image = panel->list.createComponentSnapshot (panel->list.getLocalBounds(), true, 1.0f);
    const auto blank = drumsUI::background;
    const auto tinted = blank.overlaidWith (drumsUI::mint.withAlpha (0.14f));
    // Allows a difference of 2 in each colour channel, to absorb rounding when the tint is
    // blended.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
            && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };
    // Left margin of each row, clear of its text.
    EXPECT_TRUE (near (image.getPixelAt (6, 48), tinted)) << image.getPixelAt (6, 48).toDisplayString (false);
    // The same spot one row further down: 52 + 48 = 100, still 4 px above the lower edge of row 1.
    EXPECT_TRUE (near (image.getPixelAt (6, 52 + 48), blank)) << image.getPixelAt (6, 100).toDisplayString (false);
}

TEST_F (PresetBrowser, favouritesAndRecentsNarrowTheListAndAnEmptyViewOffersNothing)
{
    selectRow (4);
    panel->favouriteButton.onClick();
    EXPECT_EQ (panel->favouriteButton.getButtonText(), "Remove favorite");
    // A factory favourite is stored under its title and not its row, so filtering the list does
    // not change which preset it means.
    EXPECT_TRUE (panel->history.favourites.contains ("factory:" + PresetPanel::ownTitle (4)));

    view (PresetPanel::favourites);
    EXPECT_EQ (panel->rows, std::vector<int> { 4 });
    const auto title = panel->titleLabel.getText();

    // Removing it in the Favorites view takes the row away at once; the texts stay.
    panel->favouriteButton.onClick();
    EXPECT_TRUE (panel->rows.empty());
    EXPECT_EQ (panel->selectedEntry, -1);
    EXPECT_EQ (panel->titleLabel.getText(), title);
    EXPECT_FALSE (panel->loadFullButton.isEnabled());
    EXPECT_FALSE (panel->favouriteButton.isEnabled());
    // The title still names the removed preset, but nothing is selected. Loading now must change
    // no parameter, report nothing and leave nothing to undo.
    const auto before = probe.snapshot();
    panel->load (false);
    EXPECT_TRUE (probe.changedSince (before).isEmpty());
    EXPECT_TRUE (loaded.isEmpty());
    EXPECT_FALSE (panel->undoLoadButton.isEnabled());

    // Recent lists what was loaded, the latest first; a load alone does not rebuild the list.
    view (PresetPanel::all);
    // Entry 10 is loaded twice to show that a repeat moves to the front and is not listed again:
    // 10, then 3 10, then 10 3, then 20 10 3. The full list is needed here, since only there does
    // a row equal its entry.
    for (int entry : { 10, 3, 10, 20 })
    {
        selectRow (entry);
        panel->load (false);
    }
    EXPECT_EQ (panel->getNumRows(), 48);
    view (PresetPanel::recent);
    EXPECT_EQ (panel->rows, (std::vector<int> { 20, 10, 3 }));

    // A style narrows the recents too; the User list has none.
    pick (PresetPanel::firstStyleId + factoryPresets::drumAndBass);
    // With three entries to a style, 20, 10 and 3 belong to styles 6, 3 and 1. None is drum and
    // bass, and only 10 is jungle.
    EXPECT_TRUE (panel->rows.empty());
    pick (PresetPanel::firstStyleId + factoryPresets::jungle);
    EXPECT_EQ (panel->rows, std::vector<int> { 10 });
    // The Recent view stays on when the mode changes, and only factory presets have been loaded so
    // far.
    pick (PresetPanel::userId);
    EXPECT_TRUE (panel->rows.empty());
    EXPECT_TRUE (panel->emptyLabel.isVisible());
}

TEST_F (PresetBrowser, theStatusLineShowsFailuresRecoveryAFullLibraryOrTheLastAction)
{
    EXPECT_EQ (status(), sharedSentence);

    typeName ("   ");
    EXPECT_FALSE (panel->saveNewButton.isEnabled());
    // Called directly because the button is off. A name of nothing but spaces counts as empty and
    // is refused at once, so there is no file job to wait for.
    panel->saveCurrent (false);
    const juce::String blank ("Enter a name for your User preset.");
    EXPECT_EQ (statuses, juce::StringArray (blank));
    panel->refresh();
    EXPECT_EQ (status(), blank) << "an action's message stays across refreshes";

    radir->libraryStatus = "User library is busy. Try again in a moment.";
    // Two refreshes show that a failure stays on the line for as long as libraryStatus holds it.
    panel->refresh();
    panel->refresh();
    EXPECT_EQ (status(), radir->libraryStatus);

    radir->libraryStatus.clear();
    panel->refresh();
    // The line returns to its resting text and not to the message about the empty name, which the
    // failure has replaced for good.
    EXPECT_EQ (status(), sharedSentence) << "the library works again";

    // A valid name rules out the other cause of a disabled save button, so that below only the
    // full library can explain it.
    typeName ("Kit");
    for (int slot = 0; slot < 99; ++slot)
        fillSlot (slot, "Kit " + juce::String (slot));
    panel->refresh();
    EXPECT_EQ (status(), fullSentence);
    EXPECT_EQ (panel->countLabel.getText(), "99 / 99 saved");
    EXPECT_FALSE (panel->saveNewButton.isEnabled());

    radir->libraryStatus = "User library is busy. Try again in a moment.";
    panel->refresh();
    EXPECT_EQ (status(), radir->libraryStatus) << "a failure outranks a full library";
    radir->libraryStatus.clear();
    panel->refresh();
    panel->refresh();
    EXPECT_EQ (status(), fullSentence);

    // An empty tree marks the slot as free; one free slot of the 99 is enough to allow saving
    // again.
    radir->banks[40] = {};
    panel->refresh();
    EXPECT_EQ (status(), sharedSentence);
    EXPECT_TRUE (panel->saveNewButton.isEnabled());
}

TEST_F (PresetBrowser, theNameFieldFollowsTheKitUntilTheUserTypesOrPicksAUserPreset)
{
    // Changes the kit's name behind the page's back, so only a refresh can bring it into the field
    // and the label.
    const auto rename = [this] (const juce::String& name) { radir->parameters.state.setProperty ("kitName", name, nullptr); };

    EXPECT_EQ (panel->nameEditor.getText(), "INIT");
    rename ("Night drive");
    panel->refresh();
    EXPECT_EQ (panel->nameEditor.getText(), "Night drive");
    EXPECT_EQ (panel->currentKitLabel.getText(), "Current kit: Night drive");

    typeName ("Mine");
    rename ("Other");
    panel->refresh();
    EXPECT_EQ (panel->nameEditor.getText(), "Mine");
    EXPECT_EQ (panel->currentKitLabel.getText(), "Current kit: Other");

    // A long paste is cut to 40 characters.
    panel->nameEditor.setText ({}, false);
    // A paste takes this route too. The field was emptied first, so of the 60 characters exactly
    // 40 remain.
    panel->nameEditor.insertTextAtCaret (juce::String::repeatedString ("x", 60));
    EXPECT_EQ (panel->nameEditor.getText().length(), 40);
    typeName ("Mine");

    // Choosing a filled User slot holds its name; a load makes the field follow again.
    radir->saveUserPreset (3, "Stored");
    radir->saveUserPreset (5, "Also stored");
    panel->userTab.onClick();
    EXPECT_EQ (panel->nameEditor.getText(), "Mine") << "a selection the user did not make holds nothing";
    rename ("Elsewhere");
    selectRow (1);
    EXPECT_EQ (panel->nameEditor.getText(), "Also stored");
    panel->refresh();
    EXPECT_EQ (panel->nameEditor.getText(), "Also stored");
    // Loading ends the hold that the chosen slot had on the field, so the next rename shows up
    // again.
    panel->load (true);
    EXPECT_EQ (panel->nameEditor.getText(), "Also stored") << "the kit now carries the loaded name";
    rename ("Renamed");
    panel->refresh();
    EXPECT_EQ (panel->nameEditor.getText(), "Renamed");
}

/** Two processors, each with a browser, on one shared User library folder, each with a clock of
    its own for the library's refresh throttle. */
class SharedPresetBrowsers : public ::testing::Test
{
protected:
    struct Instance
    {
        // The clock is set before the library is switched on, so the first read of the folder
        // already uses the test's time. Its lambda keeps this, so an Instance must stay where it
        // was built.
        explicit Instance (const juce::File& folder)
        {
            radir->libraryClock = [this] { return now; };
            radir->enableSharedUserPresets (folder);
            panel = std::make_unique<PresetPanel> (*radir);
            panel->setSize (992, 654);
        }

        // Declared before the processor whose clock reads it, so it outlives that processor; the
        // page comes last because it refers to the processor.
        juce::uint32 now = 1000;
        std::unique_ptr<Radir> radir = std::make_unique<Radir>();
        std::unique_ptr<PresetPanel> panel;
    };

    FreshPresetHistory freshHistory;
    UserLibraryFolder disk;
    Instance first { disk.folder }, second { disk.folder };
};

TEST_F (SharedPresetBrowsers, eachSeesTheOthersSavesAndDeletesAfterTheRefreshThrottle)
{
    auto& watcher = *second.panel;
    watcher.userTab.onClick();
    EXPECT_TRUE (watcher.rows.empty());

    first.panel->nameEditor.setText ("Shared groove", true);
    first.panel->saveCurrent (false);
    finishFileJob (*first.panel);
    first.panel->nameEditor.setText ("Second groove", true);
    first.panel->saveCurrent (false);
    finishFileJob (*first.panel);
    ASSERT_EQ (first.panel->rows, (std::vector<int> { 0, 1 })) << first.panel->statusLabel.getText();

    // The folder was last read at 1000. At 1749 only 749 ms have passed, which is too early; one
    // more makes 750 and the refresh reads it.
    second.now += 749;
    watcher.refresh();
    EXPECT_TRUE (watcher.rows.empty()) << "within the throttle the folder is not read again";

    second.now += 1;
    watcher.refresh();
    ASSERT_EQ (watcher.rows, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (watcher.getNameForRow (0), "User 01 - Shared groove");
    EXPECT_EQ (watcher.countLabel.getText(), "2 / 99 saved");

    // The selected slot stays selected while it exists, else the first row.
    watcher.list.selectRow (1);
    // The other instance deletes slot 0 while the watcher has slot 1 selected. The selection
    // follows the slot: it stays on entry 1 although that is now the first row.
    first.panel->list.selectRow (0);
    first.panel->deleteSelected();
    second.now += 750;
    watcher.refresh();
    EXPECT_EQ (watcher.rows, std::vector<int> { 1 });
    EXPECT_EQ (watcher.selectedEntry, 1);

    // Row 0 is slot 1 by now, so this empties the library.
    first.panel->list.selectRow (0);
    first.panel->deleteSelected();
    second.now += 750;
    watcher.refresh();
    EXPECT_TRUE (watcher.rows.empty());
    EXPECT_TRUE (watcher.emptyLabel.isVisible());
}

TEST_F (SharedPresetBrowsers, aRewrittenUserPresetLeavesTheFavouritesAndRecents)
{
    auto& browser = *first.panel;
    browser.nameEditor.setText ("Keeper", true);
    browser.saveCurrent (false);
    finishFileJob (browser);
    browser.favouriteButton.onClick();
    browser.load (true);

    // Shows first that the preset is in both views; without this the empty lists at the end would
    // prove nothing.
    for (int viewId : { PresetPanel::favourites, PresetPanel::recent })
    {
        browser.viewPicker.setSelectedId (viewId, juce::sendNotificationSync);
        EXPECT_EQ (browser.rows, std::vector<int> { 0 }) << viewId;
    }

    // Replacing gives the slot a new id in the library, so neither view knows it any more.
    browser.viewPicker.setSelectedId (PresetPanel::all, juce::sendNotificationSync);
    // Slot and name stay the same, so the new id is the only thing that can take the preset out of
    // the two views.
    browser.saveCurrent (true);
    finishFileJob (browser);
    EXPECT_EQ (browser.statusLabel.getText(), "Saved Keeper to User preset 01.");
    for (int viewId : { PresetPanel::favourites, PresetPanel::recent })
    {
        browser.viewPicker.setSelectedId (viewId, juce::sendNotificationSync);
        EXPECT_TRUE (browser.rows.empty()) << viewId;
    }
}

TEST_F (PresetBrowser, refreshesLayOutThePageOnlyWhenTheModeChanged)
{
    // A child moved by hand shows whether the page was laid out again since.
    const auto listBounds = panel->list.getBounds();
    // A position the page's own layout does not give the list, so any new layout would show.
    const juce::Rectangle<int> moved (5, 5, 50, 50);
    panel->list.setBounds (moved);
    for (int tick = 0; tick < 3; ++tick)
        panel->refresh();
    selectRow (4);
    EXPECT_EQ (panel->titleLabel.getText(), PresetPanel::ownTitle (4));
    EXPECT_EQ (panel->list.getBounds(), moved) << "ticks and picks within a mode move nothing";

    // User has no category picker, so its list starts higher.
    pick (PresetPanel::userId);
    // Changing mode does lay out the page: 132 + 522 = 654 takes the list to the bottom again, and
    // going back restores the first bounds.
    EXPECT_EQ (panel->list.getBounds(), juce::Rectangle<int> (0, 132, 330, 522));
    pick (PresetPanel::allFactoryId);
    EXPECT_EQ (panel->list.getBounds(), listBounds);
}
