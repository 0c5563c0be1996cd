/*
 * Writes a throwaway sample library to disk, points the process at it through two environment
 * variables, and works the editor's browser by calling its button handlers directly. writeEditor
 * constructs TestLibrary before the processor and editor, so the variables are set when those
 * start and the folder goes only after they are destroyed.
 */
#include "BrowserPictures.h"

#include "panels/SampleTransferPanel.h"

#include <cstdlib>

namespace browserPictures
{
namespace
{
struct Sound
{
    const char* name;
    const char* category;
    double seconds;
    int channels;
};

void writeCatalogue (const juce::File& folder, const juce::String& collection, std::initializer_list<Sound> sounds)
{
    auto samples = juce::Array<juce::var>();
    for (const auto& sound : sounds)
    {
        const juce::String file = juce::String (sound.name) + ".wav";
        // Creating the empty file also creates missing parent folders, so Library.json has a
        // folder to go into.
        folder.getChildFile (file).create();
        // The object is reference counted: the var added to samples keeps it alive and frees it,
        // so nothing here deletes it.
        auto* record = new juce::DynamicObject();
        record->setProperty ("file", file);
        record->setProperty ("name", sound.name);
        record->setProperty ("duration", sound.seconds);
        record->setProperty ("category", sound.category);
        record->setProperty ("source", collection);
        record->setProperty ("channels", sound.channels);
        samples.add (juce::var (record));
    }
    auto* root = new juce::DynamicObject();
    root->setProperty ("version", 1);
    root->setProperty ("samples", samples);
    folder.getChildFile ("Library.json").replaceWithText (juce::JSON::toString (juce::var (root)));
}
} // namespace

TestLibrary::TestLibrary()
{
    const auto root = folder.getFile();
    const auto library = root.getChildFile ("Sample Library");
    writeCatalogue (library.getChildFile ("Studio"), "Studio Kit 2",
                    { { "Kick Deep", "Kick", 0.82, 2 }, { "Kick Round", "Kick", 0.61, 1 }, { "Snare Tight", "Snare", 0.44, 2 },
                      { "Tom Low", "Tom", 1.25, 2 }, { "Ride Bell", "Percussion", 2.4, 2 } });
    writeCatalogue (library.getChildFile ("Machines"), "Machine Room 10",
                    { { "Kick Boom", "Kick", 1.5, 1 }, { "Clap Wide", "Clap", 0.38, 2 }, { "Closed Tick", "Closed Hat", 0.12, 1 },
                      { "Open Sizzle", "Open Hat", 0.9, 2 }, { "Snare Crack", "Snare", 0.31, 1 } });
    root.getChildFile ("Browsing").createDirectory();
    // The environment belongs to the whole process, so a second TestLibrary alive at the same time
    // would redirect the first one's paths.
    setenv ("ZURE_DRUMS_TEST_SAMPLE_LIBRARY", library.getFullPathName().toRawUTF8(), 1);
    setenv ("ZURE_TEST_BROWSE_ROOT", root.getChildFile ("Browsing").getFullPathName().toRawUTF8(), 1);
}

TestLibrary::~TestLibrary()
{
    unsetenv ("ZURE_DRUMS_TEST_SAMPLE_LIBRARY");
    unsetenv ("ZURE_TEST_BROWSE_ROOT");
    // A plain delete fails on a folder that is not empty, so the contents have to go with it.
    folder.getFile().deleteRecursively();
}

void show (Editor& editor, bool transfer)
{
    auto& page = editor.content.sampleEditor;
    editor.content.setPage (MainPage::sampleEditor);
    page.libraryButton.onClick();
    auto& browser = page.browser;
    // The synchronous notification runs change handlers before this call returns, so row 2, the
    // third, is picked from the list as it stands after the choice.
    browser.categoryPicker.setSelectedId (1, juce::sendNotificationSync);
    browser.list.selectRow (2);
    browser.favouriteButton.onClick();

    if (transfer && browser.transferPanel != nullptr)
    {
        // As after a press on Start transfer; the page's timer is left out, since it would stop
        // a server whose page is not on a screen.
        auto& transferPage = *browser.transferPanel;
        browser.transferButton.onClick();
        juce::String error;
        const bool started = transferPage.transfer.start (error, true);
        // A failed start still gives a picture, with the error text in place of the status line.
        transferPage.statusLabel.setText (started ? transferPage.transfer.statusLine() : error, juce::dontSendNotification);
        transferPage.refresh();
    }
}
} // namespace browserPictures
