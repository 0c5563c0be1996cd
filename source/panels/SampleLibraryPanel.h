#pragma once

#include "content/samples/SampleLibrary.h"
#include "content/library/ZureBrowseHistory.h"
#include "content/transfer/SampleTransfer.h"
#include "editor/look/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace drumsUI
{
class SampleTransferPanel;

/** The sample browser that the sample editor shows over its whole page: the installed catalogues'
    sounds narrowed by a search, a drum category, a collection and a view (all, favourites, recent
    previews), the selected sound's facts, auditions and loading into the editor's voice.
    Favourites and recent previews live in the shared "Samples" browse history.

    In the standalone application it also owns the upload page and its "Wi-Fi transfer" button;
    inside a plug-in host neither exists, so no server and no socket either. It reaches the
    processor only through the callbacks its owner wires. Message thread only. */
class SampleLibraryPanel : public juce::Component, public juce::ListBoxModel
{
public:
    /** The options go to the upload page's server, where this process may have one. */
    explicit SampleLibraryPanel (SampleTransfer::Options transferOptions = {});
    ~SampleLibraryPanel() override;

    /** Re-reads the catalogues and shows them for a voice 0..11. Another voice than last time
        forgets the remembered sound and starts on the voice's drum category. */
    void open (int voice);

    /** Rebuilds the list from the filters; keepSelection reselects the remembered sound at the
        remembered scroll position. Stops a running audition. */
    void filter (bool keepSelection);

    /** Updates the buttons and the detail line from the selected row. */
    void choose();

    /** Auditions the selected sound and moves it to the front of the recent previews. */
    void preview();

    /** The audition state, handed over at every tick while the browser is visible: whether the
        newest request has finished, and its failure message (empty on success). */
    void previewStatus (bool done, const juce::String& error);

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    juce::String getNameForRow (int row) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int lastRowSelected) override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;

    /** The list, telling its owner when a key moved the selection. */
    class PreviewList : public juce::ListBox
    {
    public:
        std::function<void()> onKeySelection;
        bool keyPressed (const juce::KeyPress&) override;
    };

    /** The upload page; only the standalone application has one. */
    std::unique_ptr<SampleTransferPanel> transferPanel;
    juce::TextButton transferButton { "Wi-Fi transfer" };
    ZureBrowseHistory history;
    juce::ComboBox viewPicker;
    juce::TextButton favouriteButton { "Add favorite" };
    SampleLibrary library;
    /** Indices into the library's entries, one per list row. */
    std::vector<int> rows;
    TextField searchBox;
    juce::ComboBox categoryPicker, collectionPicker;
    PreviewList list;
    juce::TextButton loadButton { "Load sample" }, previewButton { "Preview" }, backButton { "Back to sample" },
        refreshButton { "Refresh" }, autoPreviewButton { "Auto preview: On" };
    juce::Label titleLabel, statusLabel, detailLabel, emptyLabel;
    /** The voice the browser was last opened for; -1 before the first opening. */
    int voice = -1;
    /** The selected sound's id and the list's scroll position, kept across a refilter. */
    juce::String rememberedId;
    double rememberedScroll = 0.0;

    std::function<void (const juce::File&)> onLoadSample;
    std::function<void (const juce::File&)> onPreview;
    std::function<void()> onBack;
    std::function<void()> onStopPreview;

private:
    void configure();
    void remember();
    /** The entry of the selected row; null when no valid row is selected. */
    const SampleLibrary::Entry* selectedEntry() const;
    bool autoPreview() const;
    juce::String hint() const;
    void toggleFavourite();
    void transferClosed (bool received);
    void stopPreview();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleLibraryPanel)
};
} // namespace drumsUI
