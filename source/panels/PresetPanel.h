#pragma once

#include "Plugin.h"
#include "content/library/ZureBrowseHistory.h"
#include "editor/look/FileDialog.h"
#include "editor/look/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace drumsUI
{
/** The preset browser (page 4): the 48 factory presets by style, or the filled slots of the User
    library that every instance shares, each as all entries, favourites or recently loaded; beside
    the list the selection's texts, the load buttons, the form that saves the current kit to User
    and the browser's own status line.

    The work on kits, on the library and on preset files is done by the processor's operations;
    the page decides what is offered and says what happened. Message thread only.

    The implementation is split by concern: construction (PresetPanel.cpp), the list and its rows
    (PresetList.cpp), following the library and the selection (PresetPanelRefresh.cpp), painting
    and layout (PresetPanelLayout.cpp), the kit actions (PresetActions.cpp), the file actions (PresetFileActions.cpp) and following
    the preset file operations that run in the background (PresetFileJob.cpp). */
class PresetPanel : public juce::Component,
                    public juce::ListBoxModel
{
public:
    /** Category picker IDs: all factory presets, the User list, and the first style (the others follow). */
    static constexpr int allFactoryId = 1, userId = 100, firstStyleId = 2;
    /** View picker IDs. */
    enum View { all = 1, favourites = 2, recent = 3 };

    explicit PresetPanel (Radir&);
    ~PresetPanel() override;

    /** Puts the name into the name field, which then follows the kit name again; the component's
        own name stays as it is. */
    void setName (const juce::String& name) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    juce::String getNameForRow (int row) override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    /** Lists the entries of the mode, category and view, and selects keepEntry (else the first row). */
    void rebuild (int keepEntry);
    /** Polls the User library and brings the right column up to date. */
    void refresh();
    /** Makes the texts, captions, enabling and tooltips follow the list's selection; fromUser when
        the user changed it. */
    void choose (bool fromUser);

    /** Loads the selected entry; a factory preset with or without its pattern. */
    void load (bool withPattern);
    /** Saves the current kit under the name field's name, as a new User preset or over the selected one. */
    void saveCurrent (bool replace);
    void undoLoad();
    void toggleFavourite();
    void deleteSelected();
    void undoDelete();

    /** Takes the outcome of a finished preset file operation and reports it, or shows how far the
        running one has come; the page's own timer calls it while an operation runs. */
    void followFileJob();

    /** The completions of the file dialogs, called with the chosen file. */
    void importChosen (const juce::File&);
    void exportPresetChosen (int slot, const juce::File&);
    void exportBankChosen (const juce::File&);
    /** A dialog completion that runs the action with the chosen file while the page exists and
        does nothing for a cancelled dialog. */
    FileCompletion whilePresent (std::function<void (const juce::File&)> action);

    bool userMode() const;
    /** The selection is a filled User slot. */
    bool filledSelection() const;
    /** The key of an entry in the browse history, for the mode shown now. */
    juce::String entryKey (int entry) const;
    /** The slot's "kitName", "Untitled kit" when it has none. */
    juce::String savedName (int slot) const;
    juce::String kitName() const;
    /** A slot as the user counts it: slot + 1, at least two digits ("07" for slot 6). */
    static juce::String slotNumber (int slot);
    /** A factory preset's own title, without its style's name. */
    static juce::String ownTitle (int entry);
    /** A factory preset's style and tempo: "Trap / 140 BPM". */
    static juce::String styleAndTempo (int entry);

    ZureBrowseHistory history { "ZURE-DRUMS", "Presets" };
    juce::ComboBox viewPicker;
    juce::TextButton favouriteButton { "Add favorite" };
    Radir& drums;
    juce::ComboBox categoryPicker;
    juce::ListBox list;
    std::vector<int> rows;
    int selectedEntry = -1;
    bool rebuilding = false;
    bool nameEdited = false;
    juce::String librarySignature, shownKitName, shownLibraryStatus;
    juce::TextButton loadSoundsButton { "Load sounds" }, loadFullButton { "Load full preset" },
                     undoLoadButton { "Undo load" }, backButton { "Back to beat" },
                     saveNewButton { "Save as new" }, replaceButton { "Replace selected" },
                     deleteButton { "Delete preset" }, undoDeleteButton { "Undo delete" };
    juce::ToggleButton presetTempoToggle { "Use preset tempo" };
    TextField nameEditor;
    juce::Label titleLabel, detailLabel, factsLabel, currentKitLabel, saveHeading, countLabel, nameLabel,
                statusLabel, emptyLabel;
    /** The kit before the last load, for one step of "Undo load"; invalid when there is none. */
    juce::ValueTree undoLoadKit;
    juce::TextButton factoryTab { "Factory" }, userTab { "User" };
    juce::TextButton importButton { "Import..." }, exportPresetButton { "Export preset" },
                     exportBankButton { "Export soundbank" };
    std::unique_ptr<juce::FileChooser> chooser;

    std::function<void (const juce::String&)> onKitLoaded;
    std::function<void (const juce::String&)> onStatus;
    std::function<void()> onBack;
    /** Asks whether an export may replace the file named in the question, and calls replace if
        the user agrees; a warning box by default, answered directly by tests. */
    std::function<void (const juce::String& question, std::function<void()> replace)> askToReplace;
    /** How the soundbank import and export start: the processor's startImportingUserPresets and
        startExportingUserSoundbank (with whether replacing another file was agreed), whose outcome
        arrives in the processor's presetFileOutcome; false when an operation is still running.
        Tests put stand-ins here to shape what a bank holds. */
    std::function<bool (const juce::File&)> importSoundbank;
    std::function<bool (const juce::File&, bool replaceOther)> exportSoundbank;

private:
    void buildControls();
    void buildLabels();
    void buildActions();
    void buildFileActions();
    /** Shows the message in the browser's status line and passes it to the main page. */
    void report (const juce::String& message);
    /** The name field shows the kit name again and follows it. */
    void followKitName();
    /** Shows the User list with the entry selected, after an action put something into it. */
    void showUserEntry (int entry);
    void showStatusLine (int filledSlots);
    void showSelectionTexts();
    void showActionStates();
    /** Follows a preset file operation that a start accepted, or says that another still runs. */
    void started (bool accepted);
    /** Reports what a finished preset file operation came to, in the words of its action. */
    void showOutcome (const Radir::PresetFileOutcome&);
    /** No preset file operation is running: actions that write to the User library or to files
        may start. */
    bool fileJobIdle() const;
    /** Runs the export at once, or, when its extension would make it replace another existing
        file, only once the user agreed; write receives whether replacing was agreed. */
    void exportAfterAsking (const juce::File& chosen, const char* extension, std::function<void (bool replaceOther)> write);

    /** The mode the page was last laid out for: the layout depends on the size, which the
        framework reports, and on the mode, which choose checks. */
    std::optional<bool> laidOutForUser;

    /** Polls the running preset file operation. */
    struct FileJobWatch : juce::Timer
    {
        std::function<void()> tick;
        void timerCallback() override { tick(); }
    };
    FileJobWatch fileJobWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanel)
};
} // namespace drumsUI
