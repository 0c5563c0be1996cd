/*
 * Drives the sample library browser over two small packs and checks what it lists, selects,
 * auditions and reports. SetUp writes the packs; each test then calls make(), opens the browser
 * for a voice and works it through the pickers, the search box, the mouse and the keys. The
 * fixture records what the browser asks for in heard, stops, loaded and backs, and tests reset
 * some of these midway so that a check covers only the steps after it. The progress of an audition
 * is fed in by hand through previewStatus.
 */
#include "support/SampleBrowserFixture.h"

#include "panels/SampleTransferPanel.h"

namespace
{
// Follows the sound count on the status line while auto preview is on, and stands alone right
// after auto preview is switched on.
const juce::String autoHint ("Click to preview; Load sample keeps your choice");
const juce::String silentHint ("Silent browsing / Preview or Return to hear your selection");
} // namespace

class SampleBrowser : public ::testing::Test, public SampleBrowserFixture
{
protected:
    /** Two packs: seven sounds of five drum types; no open hats. */
    void SetUp() override
    {
        // Each entry gives a name and a drum type, then where needed a length in seconds and a
        // channel count. The packs are numbered 9 and 10 because plain text order would put 10
        // first, while the picker must sort them as numbers.
        pack ("Acoustic", "Acoustic Pack 10", { { "Kick Deep", "Kick", 0.75, 2 }, { "Snare Tight", "Snare" },
                                                { "Tom Low", "Tom", 1.25 }, { "Kick Round", "Kick" } });
        pack ("Electro", "Acoustic Pack 9", { { "Kick Boom", "Kick", 1.5, 2 }, { "Clap Wide", "Clap" },
                                              { "Closed Tick", "Closed Hat", 0.125 } });
    }

    drumsUI::SampleLibraryPanel& b() { return *browser; }
};

TEST_F (SampleBrowser, opensOnTheVoicesDrumTypeAndKeepsTheUsersChoiceForTheSameVoice)
{
    make();

    struct Case { int voice; const char* category; const char* title; };
    // Every case opens a different voice from the one before, so the type is chosen afresh each
    // time. The fallback to "All drums" for voice 4 must not stick when voice 1 follows.
    const Case cases[] = {
        { 0, "Kick", "Sample library / Kick 1" },
        { 9, "Tom", "Sample library / Middle tom" },
        { 11, "Kick", "Sample library / Sub Kick" },
        { 4, "All drums", "Sample library / Open hat" }, // no catalogue has open hats
        { 1, "Snare", "Sample library / Snare 1" },
    };
    for (const auto& c : cases)
    {
        b().open (c.voice);
        EXPECT_EQ (b().categoryPicker.getText(), c.category) << c.voice;
        EXPECT_EQ (b().titleLabel.getText(), c.title);
    }

    // Distinct texts in natural order after the "all" item.
    const auto items = [] (juce::ComboBox& picker)
    {
        juce::StringArray texts;
        for (int i = 0; i < picker.getNumItems(); ++i)
            texts.add (juce::String (picker.getItemId (i)) + " " + picker.getItemText (i));
        return texts.joinIntoString (", ");
    };
    // Item ids count from 1, which is the "all" item. "Kick" occurs in both packs but is listed
    // once.
    EXPECT_EQ (items (b().categoryPicker), "1 All drums, 2 Clap, 3 Closed Hat, 4 Kick, 5 Snare, 6 Tom");
    EXPECT_EQ (items (b().collectionPicker), "1 All collections, 2 Acoustic Pack 9, 3 Acoustic Pack 10");

    // The same voice again keeps what the user picked; another voice brings its own type.
    pick (b().categoryPicker, "Clap");
    pick (b().collectionPicker, "Acoustic Pack 9");
    // The loop ended on voice 1, so this is the same voice again and both picks stay.
    b().open (1);
    EXPECT_EQ (b().categoryPicker.getText(), "Clap");
    EXPECT_EQ (b().collectionPicker.getText(), "Acoustic Pack 9");
    EXPECT_EQ (listed().joinIntoString (", "), "Clap Wide");
    // A new voice resets the type only. The collection stays at Pack 9, where Kick Boom is the one
    // kick.
    b().open (10);
    EXPECT_EQ (b().categoryPicker.getText(), "Kick");
    EXPECT_EQ (b().collectionPicker.getText(), "Acoustic Pack 9");
    EXPECT_EQ (listed().joinIntoString (", "), "Kick Boom");
}

TEST_F (SampleBrowser, searchWordsAndPickersNarrowTheListAndSelectTheFirstRowWithoutAuditioning)
{
    make();
    // Voice 4 finds no sounds of its own type, so the browser starts on all seven.
    b().open (4);
    EXPECT_EQ (listed().size(), 7) << "an empty search lists everything";
    EXPECT_EQ (b().statusLabel.getText(), "7 / 7 sounds / " + autoHint);

    clickRow (2);
    ASSERT_EQ (heard.size(), 1);
    // Cleared after the click so that the check below counts only the stops that typing causes.
    stops = 0;

    // Both words, in any order and case, each somewhere in the name, type or collection.
    type ("KICK 9");
    // Only the collection name "Acoustic Pack 9" contains the 9. The kicks of Pack 10 fail on that
    // word, and Clap Wide and Closed Tick fail on "kick".
    EXPECT_EQ (listed().joinIntoString (", "), "Kick Boom");
    EXPECT_GE (stops, 1) << "typing stops the audition";
    EXPECT_EQ (selectedName(), "Kick Boom");
    EXPECT_EQ (heard.size(), 1) << "the new selection is not auditioned";

    b().searchBox.clear();
    type ("kick");
    EXPECT_EQ (listed().joinIntoString (", "), "Kick Boom, Kick Deep, Kick Round");
    pick (b().collectionPicker, "Acoustic Pack 10");
    EXPECT_EQ (listed().joinIntoString (", "), "Kick Deep, Kick Round");
    // Kick Boom was selected but is filtered out, so the first row left takes over, again without
    // a sound.
    EXPECT_EQ (selectedName(), "Kick Deep");
    pick (b().categoryPicker, "Snare");
    // The search for "kick" is still in force, and the one snare does not match it.
    EXPECT_TRUE (listed().isEmpty());
    EXPECT_EQ (heard.size(), 1);

    // The selected sound's facts, and its row's second line.
    b().searchBox.clear();
    pick (b().categoryPicker, "Kick");
    pick (b().collectionPicker, "All collections");
    EXPECT_EQ (selectedName(), "Kick Boom");
    // Kick Boom was written with a length of 1.5 and 2 channels, shown as "1.50 s" and "Stereo".
    EXPECT_EQ (b().detailLabel.getText(), "Kick Boom\nAcoustic Pack 9 / Kick / 1.50 s / Stereo");
    EXPECT_EQ (b().detailLabel.getTooltip(), b().detailLabel.getText());
}

TEST_F (SampleBrowser, anEmptyListSaysWhy)
{
    make();
    b().open (0);
    EXPECT_FALSE (b().emptyLabel.isVisible());

    type ("nothing like this");
    EXPECT_TRUE (b().emptyLabel.isVisible());
    EXPECT_EQ (b().emptyLabel.getText(), "No sounds match these filters.");
    // The first number is what the filters leave, the second the whole library.
    EXPECT_EQ (b().statusLabel.getText(), "0 / 7 sounds / " + autoHint);
    EXPECT_FALSE (b().loadButton.isEnabled());
    EXPECT_FALSE (b().previewButton.isEnabled());
    EXPECT_FALSE (b().favouriteButton.isEnabled());
    EXPECT_EQ (b().detailLabel.getText(),
               "Click a sound or use arrow keys to preview. Load sample replaces this drum only when you choose it.");

    // The search text is still there, yet with no packs left the message about missing packs wins
    // over the one about filters.
    SampleLibrary::directory().deleteRecursively();
    b().refreshButton.onClick();
    EXPECT_EQ (b().emptyLabel.getText(), "No sample packs installed. Use Import sample to load your own files.");

    // A catalogue that cannot be read is named rather than passed over.
    SampleLibrary::directory().getChildFile ("Broken/Library.json").create();
    // Creating the file also brought back the folders deleted above, so this write has a place to
    // go.
    SampleLibrary::directory().getChildFile ("Broken/Library.json").replaceWithText ("{ not json");
    b().refreshButton.onClick();
    EXPECT_EQ (b().emptyLabel.getText(), SampleLibrary::unreadableMessage);
}

TEST_F (SampleBrowser, clicksAndArrowKeysAuditionOnlyWithAutoPreviewWhilePreviewAndReturnAlwaysDo)
{
    make();
    b().open (0); // Kick Boom, Kick Deep, Kick Round
    ASSERT_EQ (listed().size(), 3);
    auto& list = b().list;

    clickRow (1);
    input.key (list, juce::KeyPress (juce::KeyPress::downKey));
    input.key (list, juce::KeyPress (juce::KeyPress::returnKey));
    input.click (b().previewButton);
    // One entry for each step: the click plays Kick Deep, the down key moves on to Kick Round and
    // plays it, and Return and the button each play it again.
    EXPECT_EQ (heard.joinIntoString (", "), "Kick Deep, Kick Round, Kick Round, Kick Round");
    EXPECT_EQ (b().statusLabel.getText(), "Loading preview... / Load sample keeps your choice");

    input.wait();
    input.rightClick (list, list.getRowPosition (2, true).getCentre().toFloat());
    EXPECT_EQ (heard.size(), 4) << "a right click does not audition";

    // Reset so that the one stop counted here comes from switching auto preview off.
    stops = 0;
    input.click (b().autoPreviewButton);
    EXPECT_EQ (stops, 1);
    EXPECT_EQ (b().autoPreviewButton.getButtonText(), "Auto preview: Off");
    EXPECT_EQ (b().statusLabel.getText(), silentHint);

    heard.clear();
    // With auto preview off, the click and the down key still move the selection, from row 0 to
    // Kick Deep in row 1. Return and the button then play that row.
    clickRow (0);
    input.key (list, juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_TRUE (heard.isEmpty());
    EXPECT_EQ (selectedName(), "Kick Deep");
    input.key (list, juce::KeyPress (juce::KeyPress::returnKey));
    input.click (b().previewButton);
    EXPECT_EQ (heard.joinIntoString (", "), "Kick Deep, Kick Deep");

    input.click (b().autoPreviewButton);
    EXPECT_EQ (b().autoPreviewButton.getButtonText(), "Auto preview: On");
    EXPECT_EQ (b().statusLabel.getText(), autoHint);

    input.click (b().loadButton);
    // One entry in all: none of the clicks, keys and previews before this has loaded anything.
    EXPECT_EQ (loaded.joinIntoString (", "), "Kick Deep");
}

TEST_F (SampleBrowser, theAuditionStateReachesTheStatusLine)
{
    make();
    b().open (0);
    b().preview();
    // With false the line keeps its loading text. With true it shows the count when the message is
    // empty, and the failure when there is one.
    b().previewStatus (false, {});
    EXPECT_EQ (b().statusLabel.getText(), "Loading preview... / Load sample keeps your choice");
    b().previewStatus (true, {});
    EXPECT_EQ (b().statusLabel.getText(), "3 sounds / " + autoHint);
    b().previewStatus (true, "Could not start sample preview.");
    EXPECT_EQ (b().statusLabel.getText(), "Preview unavailable: Could not start sample preview.");
}

TEST_F (SampleBrowser, favouritesAreToggledKeptInTheSharedHistoryAndListedInTheirView)
{
    make();
    b().open (0);
    clickRow (1);
    ASSERT_EQ (selectedName(), "Kick Deep");
    EXPECT_EQ (b().favouriteButton.getButtonText(), "Add favorite");
    input.click (b().favouriteButton);
    EXPECT_EQ (b().favouriteButton.getButtonText(), "Remove favorite");
    EXPECT_EQ (selectedName(), "Kick Deep") << "the refilter keeps the selection";

    clickRow (2);
    input.click (b().favouriteButton);

    // Another browser (another instance) reads the same favourites.
    ZureBrowseHistory other ("ZURE-DRUMS", "Samples");
    EXPECT_EQ (other.favourites.size(), 2);

    pick (b().viewPicker, "Favorites");
    // The type is still Kick from voice 0. The selection stays on Kick Round although its row
    // changes from 2 to 1.
    EXPECT_EQ (listed().joinIntoString (", "), "Kick Deep, Kick Round");
    EXPECT_EQ (selectedName(), "Kick Round");

    // Removing the selected favourite removes its row and selects the first.
    input.click (b().favouriteButton);
    EXPECT_EQ (listed().joinIntoString (", "), "Kick Deep");
    EXPECT_EQ (selectedName(), "Kick Deep");

    // A history that cannot be written says so until the next tick shows the count again.
    ZureBrowseHistory::folder().deleteRecursively();
    ZureBrowseHistory::folder().createDirectory();
    // A folder now stands at the path of the history file, so saving the next change fails.
    b().history.file.createDirectory();
    input.click (b().favouriteButton);
    EXPECT_EQ (b().statusLabel.getText(), "Could not save Favorites. Try again.");
    b().previewStatus (true, {});
    // The count is still 1: the sound stays listed after the failed save.
    EXPECT_EQ (b().statusLabel.getText(), "1 sounds / " + autoHint);
}

TEST_F (SampleBrowser, recentPreviewsListTheLastHeardFirstFromTheNextRefilter)
{
    make();
    b().open (4);
    for (int row : { 3, 0, 5 })
        clickRow (row);
    // Names are taken from what was heard, so the test does not depend on the order of the full
    // list.
    const auto first = heard[0], second = heard[1], third = heard[2];

    pick (b().viewPicker, "Recent previews");
    EXPECT_EQ (listed(), juce::StringArray (third, second, first));

    // Hearing the oldest again moves it to the front of the history, not of the shown list.
    clickRow (2);
    // Still three: hearing a sound again moves its entry and adds none.
    EXPECT_EQ (b().history.recents.size(), 3);
    EXPECT_EQ (listed(), juce::StringArray (third, second, first));
    // Leaving the view and coming back filters the list again, and only then does the new order
    // show.
    pick (b().viewPicker, "All sounds");
    pick (b().viewPicker, "Recent previews");
    EXPECT_EQ (listed(), juce::StringArray (first, third, second));
}

TEST_F (SampleBrowser, reopeningForTheSameVoiceReturnsToTheSoundAndAnotherVoiceForgetsIt)
{
    make();
    b().open (4);
    clickRow (5);
    const auto chosen = selectedName();
    input.click (b().backButton);
    EXPECT_EQ (backs, 1);

    b().open (4);
    EXPECT_EQ (selectedName(), chosen);
    b().open (1);
    // The pick belongs to voice 4. Voice 1 opens on Snare, where this is the only sound.
    EXPECT_EQ (selectedName(), "Snare Tight");
    b().open (4);
    // Voice 1 came in between, so voice 4 counts as new and starts on its first row, not on the
    // earlier choice.
    EXPECT_EQ (selectedName(), listed()[0]);
}

TEST_F (SampleBrowser, laysOutItsRowsAtThePageSize)
{
    make();
    auto& page = b();
    const bool standalone = page.transferPanel != nullptr;
    // Stops the test here if the panel does not exist, because the table and the last check below
    // use its pointer.
    ASSERT_TRUE (standalone) << "the tests are no plug-in";

    struct Case { juce::Component* component; juce::Rectangle<int> bounds; };
    // The top rows fill the width of 992 with gaps of 12: 558 + 12 = 570, then 724, then 836, and
    // 836 + 156 = 992. The empty label is the list's area drawn in by 18 on each side, so 992 - 36
    // = 956 and 416 - 36 = 380.
    const Case cases[] = {
        { &page.titleLabel, { 0, 0, 558, 36 } },
        { &page.transferButton, { 570, 0, 142, 32 } },
        { &page.refreshButton, { 724, 0, 100, 32 } },
        { &page.backButton, { 836, 0, 156, 32 } },
        { &page.searchBox, { 0, 52, 542, 34 } },
        { &page.categoryPicker, { 554, 52, 188, 34 } },
        { &page.collectionPicker, { 754, 52, 238, 34 } },
        { &page.statusLabel, { 0, 94, 492, 24 } },
        { &page.viewPicker, { 498, 90, 152, 30 } },
        { &page.favouriteButton, { 658, 90, 150, 30 } },
        { &page.autoPreviewButton, { 816, 90, 176, 30 } },
        { &page.list, { 0, 124, 992, 416 } },
        { &page.emptyLabel, { 18, 142, 956, 380 } },
        { &page.detailLabel, { 0, 552, 632, 86 } },
        { &page.loadButton, { 648, 586, 164, 38 } },
        { &page.previewButton, { 824, 586, 168, 38 } },
        { page.transferPanel.get(), { 0, 0, 992, 654 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.component->getComponentID() << " " << c.component->getName();

    EXPECT_EQ (page.list.getRowHeight(), 48);
    EXPECT_TRUE (page.transferButton.isVisible());
    // The transfer panel has the bounds of the whole page although it is still hidden.
    EXPECT_FALSE (page.transferPanel->isVisible());
}
