/*
 * Runs a real sample browser over two folders that are wiped before and after use. pack() writes
 * to disk alone and does not tell the browser, while make() builds the browser, wires its
 * callbacks to the recording members and puts it in a window. The methods that read the list,
 * click or type use the browser directly, so make() has to come before them.
 */
#include "support/SampleBrowserFixture.h"

#include "support/TestCatalogues.h"

namespace
{
// Everything below the folder is deleted, and the folder itself is left existing but empty.
void emptyFolder (const juce::File& folder)
{
    folder.deleteRecursively();
    folder.createDirectory();
}
} // namespace

SampleBrowserFixture::SampleBrowserFixture()
{
    emptyFolder (SampleLibrary::directory());
    emptyFolder (ZureBrowseHistory::folder());
}

SampleBrowserFixture::~SampleBrowserFixture()
{
    // The window goes before the browser it shows, and both are gone before the folders are
    // emptied beneath them.
    shown.reset();
    browser.reset();
    emptyFolder (SampleLibrary::directory());
    emptyFolder (ZureBrowseHistory::folder());
}

void SampleBrowserFixture::pack (const juce::String& folder, const juce::String& collection, std::initializer_list<Sound> sounds)
{
    const auto root = SampleLibrary::directory().getChildFile (folder);
    juce::StringArray records;
    for (const auto& sound : sounds)
    {
        // The name doubles as the file name, so two sounds of one name in a pack would share a
        // file.
        const juce::String file = juce::String (sound.name) + ".wav";
        testCatalogues::touch (root.getChildFile (file));
        records.add (testCatalogues::record (file, sound.name, sound.seconds,
                                             "\"category\": " + testCatalogues::quoted (sound.category) + ", \"source\": "
                                                 + testCatalogues::quoted (collection) + ", \"channels\": " + juce::String (sound.channels)));
    }
    testCatalogues::write (root, records);
}

void SampleBrowserFixture::make (SampleTransfer::Options transferOptions)
{
    browser = std::make_unique<drumsUI::SampleLibraryPanel> (std::move (transferOptions));
    browser->setSize (992, 654);
    // The callbacks capture this, so the fixture must outlive the browser's use of them.
    browser->onPreview = [this] (const juce::File& file) { heard.add (file.getFileNameWithoutExtension()); };
    browser->onLoadSample = [this] (const juce::File& file) { loaded.add (file.getFileNameWithoutExtension()); };
    browser->onStopPreview = [this] { ++stops; };
    browser->onBack = [this] { ++backs; };
    shown = std::make_unique<OnDesktop> (*browser);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    // Stops reported while the browser was set up and shown are dropped, so a test counts from
    // zero.
    stops = 0;
}

juce::StringArray SampleBrowserFixture::listed() const
{
    juce::StringArray names;
    for (int row = 0; row < browser->getNumRows(); ++row)
        names.add (browser->getNameForRow (row));
    return names;
}

juce::String SampleBrowserFixture::selectedName() const
{
    return browser->getNameForRow (browser->list.getSelectedRow());
}

void SampleBrowserFixture::clickRow (int row)
{
    auto& list = browser->list;
    // The row must be in view before its position is read, or the click could land outside the
    // list.
    list.scrollToEnsureRowIsOnscreen (row);
    input.wait();
    input.click (list, list.getRowPosition (row, true).getCentre().toFloat());
}

void SampleBrowserFixture::type (const juce::String& text)
{
    for (auto character : text)
        input.key (browser->searchBox, juce::KeyPress ((int) character, juce::ModifierKeys(), character));
}

void SampleBrowserFixture::pick (juce::ComboBox& picker, const juce::String& text)
{
    for (int i = 0; i < picker.getNumItems(); ++i)
        if (picker.getItemText (i) == text)
        {
            // The synchronous notification runs the picker's listeners before this returns, so a
            // test can check the result at once.
            picker.setSelectedId (picker.getItemId (i), juce::sendNotificationSync);
            return;
        }
    ADD_FAILURE() << "no item " << text << " in " << picker.getComponentID();
}
