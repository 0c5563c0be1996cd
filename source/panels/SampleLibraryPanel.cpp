/*
 * Shows the sample library as a filtered list, previews its sounds and hands a chosen file to the
 * owner through callbacks. open() reads the library and refills the pickers, filter() turns the
 * current settings into rows, and choose() brings the buttons and the detail line in step with the
 * selection. The rows are indices into library.entries, so they have to be rebuilt after each read
 * of the library. Callers that want to return to the same place call remember() first, which
 * stores the selected sound's id and the scroll position for the rebuild.
 */
#include "panels/SampleLibraryPanel.h"

#include "content/presets/ZureFactoryNames.h"
#include "editor/look/Palette.h"
#include "panels/SampleBrowserFilters.h"
#include "panels/SampleTransferPanel.h"

namespace drumsUI
{
namespace
{
const char* const noSelectionDetail =
    "Click a sound or use arrow keys to preview. Load sample replaces this drum only when you choose it.";

/** A sound's length and channel layout, as the list and the detail line show them. */
juce::String lengthAndLayout (const SampleLibrary::Entry& entry)
{
    return juce::String (entry.duration, 2) + " s / " + (entry.channels == 2 ? "Stereo" : "Mono");
}

/** Refills a picker with its "all" item (ID 1) and the texts (IDs 2, 3, ...), then selects the
    item showing the wanted text, or the "all" item; no notification. */
void fillPicker (juce::ComboBox& picker, const juce::String& allText, const juce::StringArray& texts, const juce::String& wanted)
{
    picker.clear (juce::dontSendNotification);
    picker.addItem (allText, 1);
    for (int i = 0; i < texts.size(); ++i)
        picker.addItem (texts[i], i + 2);
    // The first text has ID 2, hence index + 2. A wanted text that is not in the list falls back
    // to ID 1, and so does the caption of the "all" item itself, which is how open() can pass the
    // picker's own text back in.
    const int index = texts.indexOf (wanted);
    picker.setSelectedId (index >= 0 ? index + 2 : 1, juce::dontSendNotification);
}

bool hasItem (const juce::ComboBox& picker, const juce::String& text)
{
    for (int i = 0; i < picker.getNumItems(); ++i)
        if (picker.getItemText (i) == text)
            return true;
    return false;
}

/** The picker's text when one of its own items (not "all") is chosen, else empty. */
juce::String chosenText (const juce::ComboBox& picker)
{
    // ID 0, nothing selected, and ID 1, the "all" item, both become an empty text, which the
    // search takes as no filter.
    return picker.getSelectedId() >= 2 ? picker.getText() : juce::String();
}
} // namespace

SampleLibraryPanel::SampleLibraryPanel (SampleTransfer::Options transferOptions)
    : history ("ZURE-DRUMS", "Samples", [] (const juce::String& key) { return ZureFactoryNames::historyKey (key); })
{
    // transferPanel stays null where transfer is unavailable, so later uses test it. It has to
    // exist before configure(), which wires it up.
    if (SampleTransfer::availableInThisProcess())
        transferPanel = std::make_unique<SampleTransferPanel> (std::move (transferOptions));
    configure();
}

SampleLibraryPanel::~SampleLibraryPanel()
{
    stopPreview();
    // The panel is the model of its own list. Detaching it keeps the list, which is destroyed
    // later as a member, from calling into a panel that is already being torn down.
    list.setModel (nullptr);
}

void SampleLibraryPanel::configure()
{
    setComponentID ("sample-library-panel");
    setOpaque (true);

    const std::tuple<juce::Component*, const char*, const char*> ids[] = {
        { &transferButton, "open-sample-transfer",
          "Receive samples from another device's browser over your local Wi-Fi network. Transfer is off until you start it." },
        { &refreshButton, "sample-library-refresh", nullptr },
        { &backButton, "sample-library-back", nullptr },
        { &searchBox, "sample-library-search", nullptr },
        { &categoryPicker, "sample-library-category", nullptr },
        { &collectionPicker, "sample-library-source", nullptr },
        { &viewPicker, "sample-library-view", nullptr },
        { &favouriteButton, "sample-library-favorite", nullptr },
        { &autoPreviewButton, "sample-library-auto-preview",
          "Hear samples when clicking rows or browsing with arrow keys. Turn off to browse silently. Preview or Return "
          "always auditions the selected sound; Load sample assigns it to the drum." },
        { &list, "sample-library-list", nullptr },
        { &loadButton, "sample-library-load",
          "Load the selected sound into this drum and open its sample editor. Pattern and other voices stay unchanged." },
        { &previewButton, "sample-library-hear",
          "Preview the original sample without changing your drum. Uses this drum's level, pan and mute/solo plus the master "
          "output. Click a row, use arrow keys or press Return to preview again." },
    };
    for (const auto& [component, id, tooltip] : ids)
    {
        component->setComponentID (id);
        if (tooltip != nullptr)
            dynamic_cast<juce::SettableTooltipClient&> (*component).setTooltip (tooltip);
    }
    searchBox.setTitle ("Search samples");
    searchBox.setJustification (juce::Justification::centredLeft);
    searchBox.setTextToShowWhenEmpty ("Search sounds, drum types or collections", muted);
    categoryPicker.setTitle ("Sample category");
    collectionPicker.setTitle ("Sample collection");
    list.setTitle ("Sample library sounds");

    titleLabel.setFont (juce::Font (24.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, ink);
    for (auto* label : { &statusLabel, &detailLabel, &emptyLabel })
        label->setColour (juce::Label::textColourId, muted);
    detailLabel.setJustificationType (juce::Justification::topLeft);
    emptyLabel.setJustificationType (juce::Justification::centred);

    list.setRowHeight (48);
    list.setColour (juce::ListBox::backgroundColourId, background);
    list.setColour (juce::ListBox::outlineColourId, line);
    list.setOutlineThickness (1);

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &titleLabel, &refreshButton, &backButton, &searchBox, &categoryPicker, &collectionPicker, &statusLabel,
             &viewPicker, &favouriteButton, &autoPreviewButton, &list, &emptyLabel, &detailLabel, &loadButton, &previewButton })
        addAndMakeVisible (child);

    viewPicker.addItem ("All sounds", (int) SampleView::all);
    viewPicker.addItem ("Favorites", (int) SampleView::favourites);
    viewPicker.addItem ("Recent previews", (int) SampleView::recents);
    // The place is stored before the rebuild, because filter (true) searches for rememberedId. The
    // history is read again so that the chosen view works from the stored favourites and recents.
    viewPicker.onChange = [this]
    {
        remember();
        history.read();
        filter (true);
    };
    // The view handler runs once after construction: it reads the history and lists the (still
    // empty) library.
    viewPicker.setSelectedId ((int) SampleView::all, juce::sendNotificationAsync);

    list.setModel (this);
    loadButton.setEnabled (false);
    previewButton.setEnabled (false);
    autoPreviewButton.setClickingTogglesState (true);
    autoPreviewButton.setToggleState (true, juce::dontSendNotification);

    if (transferPanel != nullptr)
    {
        // The page covers the whole browser, its button included.
        addAndMakeVisible (transferButton);
        addChildComponent (*transferPanel);
        transferPanel->onClose = [this] (bool received) { transferClosed (received); };
    }

    // A changed search or picker starts at the top of the new list. Changing the view, toggling a
    // favourite or reopening for the same voice tries to keep the place instead.
    searchBox.onTextChange = [this] { filter (false); };
    categoryPicker.onChange = [this] { filter (false); };
    collectionPicker.onChange = [this] { filter (false); };
    favouriteButton.onClick = [this] { toggleFavourite(); };
    // Keyboard moves preview from here and mouse clicks from listBoxItemClicked().
    // selectedRowsChanged() must not preview, because filter() selects rows from code and would
    // then play a sound at each letter typed in the search box.
    list.onKeySelection = [this]
    {
        if (autoPreview())
            preview();
    };
    autoPreviewButton.onClick = [this]
    {
        // The button has already toggled when onClick runs, so autoPreview() gives the new state
        // here.
        if (! autoPreview())
            stopPreview();
        autoPreviewButton.setButtonText (autoPreview() ? "Auto preview: On" : "Auto preview: Off");
        statusLabel.setText (hint(), juce::dontSendNotification);
    };
    loadButton.onClick = [this]
    {
        remember();
        stopPreview();
        if (const auto* entry = selectedEntry(); entry != nullptr && onLoadSample)
            onLoadSample (entry->file);
    };
    previewButton.onClick = [this] { preview(); };
    backButton.onClick = [this]
    {
        remember();
        stopPreview();
        if (onBack)
            onBack();
    };
    refreshButton.onClick = [this]
    {
        remember();
        // Passing the current voice makes open() keep the category, the selection and the scroll
        // position.
        open (voice);
    };
    transferButton.onClick = [this]
    {
        stopPreview();
        if (transferPanel != nullptr)
            transferPanel->open();
    };
}

void SampleLibraryPanel::open (int newVoice)
{
    // Compared before voice is overwritten below. A different voice also drops the remembered
    // place, which belonged to the previous drum's list.
    const bool sameVoice = newVoice == voice;
    if (! sameVoice)
    {
        rememberedId.clear();
        rememberedScroll = 0.0;
    }

    // Both texts are taken before fillPicker() clears the pickers. A new voice starts on its own
    // category, such as Clap for voice 2, or on all drums if the library has no such category. The
    // collection, the search text and the view carry over.
    const auto category = sameVoice ? categoryPicker.getText() : sampleCategoryFor (newVoice);
    const auto collection = collectionPicker.getText();

    voice = newVoice;
    titleLabel.setText ("Sample library / " + names[voice], juce::dontSendNotification);
    // From this read until filter() runs at the end, rows still holds indices for the former
    // entries, so nothing in between may look up a row. The pickers are refilled silently for that
    // reason too, as their handlers would filter early.
    library.read();

    juce::StringArray categories, collections;
    for (const auto& entry : library.entries)
    {
        categories.addIfNotAlreadyThere (entry.category);
        collections.addIfNotAlreadyThere (entry.source);
    }
    categories.sortNatural();
    collections.sortNatural();
    fillPicker (categoryPicker, "All drums", categories, category);
    fillPicker (collectionPicker, "All collections", collections, collection);

    filter (sameVoice);
}

void SampleLibraryPanel::filter (bool keepSelection)
{
    stopPreview();
    rows = sampleRows (library, searchBox.getText(), chosenText (categoryPicker), chosenText (collectionPicker),
                       (SampleView) viewPicker.getSelectedId(), history.favourites, history.recents);

    // The list remembers its selection by row number, which may now mean a different sound, so it
    // is dropped before the new row count is taken in.
    list.deselectAllRows();
    list.updateContent();
    if (! rows.empty())
    {
        // kept stays -1 when the remembered sound has been filtered out. The first row is then
        // selected and the list goes to its top.
        int kept = -1;
        if (keepSelection)
            for (size_t i = 0; i < rows.size() && kept < 0; ++i)
                if (library.entries[(size_t) rows[i]].id == rememberedId)
                    kept = (int) i;

        list.selectRow (juce::jmax (kept, 0));
        // Set after selectRow(), which may itself scroll to bring the row into view and would undo
        // the restored position.
        list.setVerticalPosition (kept >= 0 ? rememberedScroll : 0.0);
    }
    // Called directly because the list reports only changes: with no rows, and none selected
    // before, selectedRowsChanged() would not run.
    choose();

    statusLabel.setText (juce::String ((int) rows.size()) + " / " + juce::String ((int) library.entries.size()) + " sounds / " + hint(),
                         juce::dontSendNotification);
    emptyLabel.setVisible (rows.empty());
    // The library's own message comes first, then the case of no entries at all; only what remains
    // is put down to the filters.
    emptyLabel.setText (library.message.isNotEmpty() ? library.message
                        : library.entries.empty()    ? juce::String ("No sample packs installed. Use Import sample to load your own files.")
                                                     : juce::String ("No sounds match these filters."),
                        juce::dontSendNotification);
    list.repaint();
}

void SampleLibraryPanel::choose()
{
    const auto* entry = selectedEntry();
    favouriteButton.setEnabled (entry != nullptr);
    favouriteButton.setButtonText (entry != nullptr && history.favourites.contains (entry->id) ? "Remove favorite" : "Add favorite");
    loadButton.setEnabled (entry != nullptr);
    previewButton.setEnabled (entry != nullptr);

    const auto detail = entry != nullptr ? entry->name + "\n" + entry->source + " / " + entry->category + " / " + lengthAndLayout (*entry)
                                         : juce::String (noSelectionDetail);
    detailLabel.setText (detail, juce::dontSendNotification);
    detailLabel.setTooltip (detail);
}

void SampleLibraryPanel::preview()
{
    statusLabel.setText ("Loading preview... / Load sample keeps your choice", juce::dontSendNotification);
    remember();
    const auto* entry = selectedEntry();
    if (entry == nullptr || ! onPreview)
        return;

    // The false records a preview, where toggleFavourite() passes true. The list is not rebuilt
    // here, so in the recents view a row does not move while the user steps through it; a new
    // order shows at the next filter(). Sounds without an id are played but not recorded.
    if (entry->id.isNotEmpty())
        history.update (entry->id, false);
    onPreview (entry->file);
}

void SampleLibraryPanel::previewStatus (bool done, const juce::String& error)
{
    // An error is shown even before the preview counts as done. With neither an error nor
    // completion, the loading text set by preview() stays.
    if (error.isNotEmpty())
        statusLabel.setText ("Preview unavailable: " + error, juce::dontSendNotification);
    else if (done)
        statusLabel.setText (juce::String ((int) rows.size()) + " sounds / " + hint(), juce::dontSendNotification);
}

void SampleLibraryPanel::toggleFavourite()
{
    const auto* entry = selectedEntry();
    if (entry == nullptr)
        return;

    remember();
    // The rebuild returns to the same sound, except in the favourites view, where one just removed
    // is gone and the first row is selected. A sound without an id cannot be stored and gives the
    // same message as a failed save.
    if (entry->id.isNotEmpty() && history.update (entry->id, true))
        filter (true);
    else
        statusLabel.setText ("Could not save Favorites. Try again.", juce::dontSendNotification);
}

void SampleLibraryPanel::transferClosed (bool received)
{
    remember();
    open (voice);
    if (! received)
        return;

    // Straight to what just arrived: every drum type of the inbox's collection, and nothing else.
    // Should the inbox list nothing (its catalogue gone meanwhile), the collection is still chosen,
    // so that the list is empty rather than offering another sound in place of the upload.
    searchBox.setText ({}, juce::dontSendNotification);
    categoryPicker.setSelectedId (1, juce::dontSendNotification);
    // The pickers have just been refilled with IDs from 1 without gaps, so the count plus one is
    // free: "All collections" and two packs use 1 to 3, and the inbox gets 4. Without an item of
    // that name, setText() would leave no ID selected, chosenText() would return empty and the
    // list would show all collections.
    if (! hasItem (collectionPicker, SampleLibrary::inboxName))
        collectionPicker.addItem (SampleLibrary::inboxName, collectionPicker.getNumItems() + 1);
    collectionPicker.setText (SampleLibrary::inboxName, juce::dontSendNotification);
    viewPicker.setSelectedId ((int) SampleView::all, juce::dontSendNotification);
    // The settings above change silently, so that this single call applies them together instead
    // of filtering after each one.
    filter (false);
}

void SampleLibraryPanel::remember()
{
    // With nothing selected the earlier id is kept, so passing through an empty result does not
    // forget the sound. The scroll position is overwritten in either case.
    if (const auto* entry = selectedEntry())
        rememberedId = entry->id;
    rememberedScroll = list.getVerticalPosition();
}

const SampleLibrary::Entry* SampleLibraryPanel::selectedEntry() const
{
    const int row = list.getSelectedRow();
    // Goes through two indices: with rows {4, 9, 12}, list row 1 is library.entries[9]. No
    // selection gives -1 and so null. The pointer refers into the library's entries and should not
    // be kept across a library.read().
    return row >= 0 && row < (int) rows.size() ? &library.entries[(size_t) rows[(size_t) row]] : nullptr;
}

bool SampleLibraryPanel::autoPreview() const
{
    return autoPreviewButton.getToggleState();
}

juce::String SampleLibraryPanel::hint() const
{
    return autoPreview() ? "Click to preview; Load sample keeps your choice" : "Silent browsing / Preview or Return to hear your selection";
}

void SampleLibraryPanel::stopPreview()
{
    if (onStopPreview)
        onStopPreview();
}

void SampleLibraryPanel::visibilityChanged()
{
    if (isVisible())
        return;

    stopPreview();
    if (transferPanel != nullptr)
    {
        // Hiding the browser ends a transfer as well, so receiving does not go on behind a hidden
        // page. The panel is refreshed after the stop, so that it picks up the stopped state.
        transferPanel->transfer.stop();
        transferPanel->refresh();
        transferPanel->setVisible (false);
    }
}

int SampleLibraryPanel::getNumRows()
{
    return (int) rows.size();
}

juce::String SampleLibraryPanel::getNameForRow (int row)
{
    return row >= 0 && row < (int) rows.size() ? library.entries[(size_t) rows[(size_t) row]].name : juce::String();
}

void SampleLibraryPanel::selectedRowsChanged (int)
{
    choose();
}

void SampleLibraryPanel::listBoxItemClicked (int, const juce::MouseEvent& event)
{
    // This does not depend on the selection changing, so clicking the selected row plays it again.
    // Other mouse buttons stay silent.
    if (event.mods.isLeftButtonDown() && autoPreview())
        preview();
}

void SampleLibraryPanel::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    // A double click only previews; replacing the drum's sample takes the load button.
    listBoxItemClicked (row, event);
}

void SampleLibraryPanel::returnKeyPressed (int)
{
    // Return plays the sound even with auto preview off.
    preview();
}

void SampleLibraryPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int, bool selected)
{
    // A list box may ask for rows beyond the last one to fill its height; those stay blank.
    if (row < 0 || row >= (int) rows.size())
        return;

    const auto& entry = library.entries[(size_t) rows[(size_t) row]];
    if (selected)
        g.fillAll (mint.withAlpha (0.14f));

    g.setColour (selected ? mint : ink);
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText (entry.name, 12, 3, width - 24, 22, juce::Justification::centredLeft, true);

    g.setColour (muted);
    g.setFont (juce::Font (12.0f));
    g.drawText (entry.category + " / " + entry.source + " / " + lengthAndLayout (entry), 12, 25, width - 24, 18,
                juce::Justification::centredLeft, true);
}

bool SampleLibraryPanel::PreviewList::keyPressed (const juce::KeyPress& key)
{
    // The row is compared before and after the base class has handled the key. An arrow key at the
    // end of the list moves nothing and plays nothing, and Return leaves the row alone, so it
    // previews once, through returnKeyPressed().
    const int before = getSelectedRow();
    const bool used = juce::ListBox::keyPressed (key);
    if (getSelectedRow() != before && onKeySelection)
        onKeySelection();
    return used;
}

void SampleLibraryPanel::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void SampleLibraryPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The title ends 12 pixels before the first button on its right: the transfer button at w -
    // 422, or the refresh button at w - 268 when there is no transfer.
    titleLabel.setBounds (0, 0, transferPanel != nullptr ? w - 434 : w - 280, 36);
    if (transferPanel != nullptr)
        transferPanel->setBounds (getLocalBounds());
    transferButton.setBounds (w - 422, 0, 142, 32);
    refreshButton.setBounds (w - 268, 0, 100, 32);
    backButton.setBounds (w - 156, 0, 156, 32);
    searchBox.setBounds (0, 52, w - 450, 34);
    categoryPicker.setBounds (w - 438, 52, 188, 34);
    collectionPicker.setBounds (w - 238, 52, 238, 34);
    statusLabel.setBounds (0, 94, w - 500, 24);
    viewPicker.setBounds (w - 494, 90, 152, 30);
    favouriteButton.setBounds (w - 334, 90, 150, 30);
    autoPreviewButton.setBounds (w - 176, 90, 176, 30);
    // At a height of 600 the list is 362 high and ends at 486, 12 above the detail line at 498.
    // Below a height of 338 it stays at 100.
    list.setBounds (0, 124, w, juce::jmax (h, 338) - 238);
    // The margin is at most half the list's size, so a tiny list does not give a negative width or
    // height.
    emptyLabel.setBounds (list.getBounds().reduced (juce::jmin (18, list.getWidth() / 2), juce::jmin (18, list.getHeight() / 2)));
    detailLabel.setBounds (0, h - 102, w - 360, 86);
    loadButton.setBounds (w - 344, h - 68, 164, 38);
    previewButton.setBounds (w - 168, h - 68, 168, 38);
}
} // namespace drumsUI
