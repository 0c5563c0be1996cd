/*
 * Builds the preset page and keeps the name field and the status text. The constructor shows the
 * children, sets them up, fills the list and then either drops a leftover file outcome or resumes
 * following a running operation. From then on the handlers assigned here drive the page: changing
 * the tab, category or view leads to rebuild, and typing a name leads to refresh. shownKitName and
 * nameEdited together record whether the name field still follows the kit or holds something of
 * the user's.
 */
#include "panels/PresetPanel.h"

#include "Plugin.h"
#include "content/presets/FactoryPresets.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
namespace
{
constexpr int maxNameLength = 40;

void style (juce::Label& label, float height, juce::Colour colour, bool bold = false)
{
    label.setFont (juce::Font (height, bold ? juce::Font::bold : juce::Font::plain));
    label.setColour (juce::Label::textColourId, colour);
}
} // namespace

PresetPanel::PresetPanel (Radir& radir) : drums (radir)
{
    setComponentID ("preset-panel");
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &categoryPicker, &list, &loadSoundsButton, &loadFullButton, &undoLoadButton, &backButton,
             &presetTempoToggle, &nameEditor, &titleLabel, &detailLabel, &factsLabel, &currentKitLabel,
             &saveNewButton, &replaceButton, &deleteButton, &undoDeleteButton, &saveHeading, &countLabel,
             &nameLabel, &statusLabel, &emptyLabel, &importButton, &exportPresetButton, &exportBankButton,
             &factoryTab, &userTab, &viewPicker, &favouriteButton })
        addAndMakeVisible (child);

    buildControls();
    buildLabels();
    buildActions();
    buildFileActions();

    shownKitName = kitName();
    nameEditor.setText (shownKitName, false);
    nameEdited = false;

    // The pickers must hold their selections by now, because rebuild reads the mode, category and
    // view from them. No entry has the number -1, so the first row gets selected.
    rebuild (-1);
    refresh();

    // An operation started from an earlier page is followed to its end; the outcome of one that
    // ended while no page was open is already in the list.
    fileJobWatch.tick = [this] { followFileJob(); };
    // tick has to be assigned before this point: followFileJob may start the timer, and
    // timerCallback calls tick without checking it.
    if (fileJobIdle())
        drums.presetFileOutcome.reset();
    else
        followFileJob();
}

PresetPanel::~PresetPanel()
{
    // The panel is the list's own model. Members are destroyed in reverse order, so rows goes
    // before list; detaching here keeps the list from asking for rows that no longer exist.
    list.setModel (nullptr);
}

void PresetPanel::buildControls()
{
    viewPicker.setComponentID ("preset-view");
    viewPicker.addItemList ({ "All", "Favorites", "Recent" }, all);
    // The handler is assigned after the asynchronous selection, so it runs once on the message
    // loop and picks up favourites that another instance wrote meanwhile.
    viewPicker.setSelectedId (all, juce::sendNotificationAsync);
    viewPicker.onChange = [this]
    {
        // The history is read again first, since rebuild filters the favourites and recents by it.
        // Passing the selected entry keeps it selected if the new view still contains it.
        history.read();
        rebuild (selectedEntry);
    };

    favouriteButton.setComponentID ("preset-favorite");
    favouriteButton.onClick = [this] { toggleFavourite(); };

    factoryTab.setComponentID ("preset-factory-tab");
    factoryTab.setTooltip ("Browse the 48 factory presets by style.");
    // The synchronous notification runs the category picker's handler, which rebuilds the list.
    // From a single style this returns to all factory presets; if they are already chosen, the
    // picker sends no change and the selection stays.
    factoryTab.onClick = [this] { categoryPicker.setSelectedId (allFactoryId, juce::sendNotificationSync); };

    userTab.setComponentID ("preset-user-tab");
    userTab.setTooltip ("Open your shared saved and imported User presets.");
    userTab.onClick = [this]
    {
        drums.refreshUserPresets (true);
        const int kept = selectedEntry;
        // The picker's handler is bypassed because it rebuilds with -1. Doing the same steps here
        // with the kept entry means that a click on the tab while the User list is already open
        // does not lose the selection.
        categoryPicker.setSelectedId (userId, juce::dontSendNotification);
        rebuild (kept);
        refresh();
    };

    categoryPicker.setComponentID ("preset-category");
    categoryPicker.setTitle ("Preset category");
    categoryPicker.addItem ("All factory / 48 presets", allFactoryId);
    categoryPicker.addItem ("User", userId);
    categoryPicker.addSeparator();
    // Style 0 gets ID 2, style 1 gets ID 3 and so on. rebuild subtracts firstStyleId to get the
    // style back, and the IDs must stay below userId, which is 100.
    for (int style = 0; style < factoryPresets::numStyles; ++style)
        categoryPicker.addItem (factoryPresets::styles[(size_t) style].name, firstStyleId + style);
    categoryPicker.setSelectedId (allFactoryId, juce::dontSendNotification);
    categoryPicker.onChange = [this]
    {
        drums.refreshUserPresets (true);
        // Entry numbers do not carry over between categories, so the new one starts at its first
        // row.
        rebuild (-1);
        refresh();
    };

    list.setComponentID ("preset-list");
    list.setTitle ("Preset library");
    list.setModel (this);
    list.setRowHeight (52);
    list.setColour (juce::ListBox::backgroundColourId, background);
    list.setColour (juce::ListBox::outlineColourId, line);
    list.setOutlineThickness (1);

    nameEditor.setComponentID ("kit-name");
    nameEditor.setTitle ("User preset name");
    nameEditor.setTextToShowWhenEmpty ("Name your kit...", muted);
    nameEditor.setInputRestrictions (maxNameLength);
    nameEditor.setFont (juce::Font (15.0f));
    nameEditor.setJustification (juce::Justification::centredLeft);
    nameEditor.setIndents (10, 0);
    nameEditor.onTextChange = [this]
    {
        // Marks the text as the user's before refresh runs, so that refresh does not put the kit's
        // name over it. The refresh is needed because the save and replace buttons depend on
        // whether the field holds a name.
        nameEdited = true;
        refresh();
    };
}

void PresetPanel::buildLabels()
{
    style (titleLabel, 28.0f, mint, true);
    style (detailLabel, 14.0f, muted);
    style (factsLabel, 14.0f, muted);
    style (currentKitLabel, 14.0f, muted);
    style (saveHeading, 18.0f, ink, true);
    saveHeading.setText ("Save current kit to User", juce::dontSendNotification);
    style (countLabel, 14.0f, muted);
    countLabel.setComponentID ("user-preset-count");
    countLabel.setJustificationType (juce::Justification::centredRight);
    style (nameLabel, 14.0f, muted);
    nameLabel.setText ("Preset name", juce::dontSendNotification);
    style (statusLabel, 14.0f, muted);
    // The box reaches to the page's foot; a message reads best under the buttons it answers.
    statusLabel.setJustificationType (juce::Justification::topLeft);
    style (emptyLabel, 14.0f, muted);
    emptyLabel.setText ("No User presets yet.\nName your current kit and Save as new.", juce::dontSendNotification);
    emptyLabel.setJustificationType (juce::Justification::centred);
    // The label lies over the empty list, so it lets clicks through to it.
    emptyLabel.setInterceptsMouseClicks (false, false);
}

void PresetPanel::setName (const juce::String& name)
{
    shownKitName = name;
    // The false asks for no change message, which would run onTextChange and mark the name as
    // edited. shownKitName is set to the same text, because refresh compares the two to see
    // whether the field is still untouched.
    nameEditor.setText (name, false);
    nameEdited = false;
}

juce::String PresetPanel::kitName() const
{
    return drums.parameters.state.getProperty (UserPresetLibrary::kitNameProperty, UserPresetLibrary::untitledKitName).toString();
}

void PresetPanel::followKitName()
{
    setName (kitName());
}

void PresetPanel::report (const juce::String& message)
{
    statusLabel.setText (message, juce::dontSendNotification);
    if (onStatus)
        onStatus (message);
}
} // namespace drumsUI
