/*
 * Checks a history of favourites and recent items that is kept in one small XML file and can be
 * shared by several processes. Constructing a history reads the file; an update takes a lock,
 * works from what the file holds at that moment, changes one key and writes the result, and it
 * returns false without changing anything when a step is refused. The fixture points an
 * environment variable at a fresh folder, which has to happen before a history is constructed. For
 * the lock tests the binary starts itself again as a helper, which takes its orders from the
 * environment and signals through files.
 */
#include "content/library/ZureBrowseHistory.h"

#include "support/Eventually.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
constexpr const char* browseRootVariable = "ZURE_TEST_BROWSE_ROOT";

/** Points the browsing folder at a fresh folder for one test. */
struct BrowseHistory : ::testing::Test
{
    testAudio::Folder folder;
    // Read while the fixture is constructed, before SetUp overwrites the variable.
    juce::String savedRoot = juce::SystemStats::getEnvironmentVariable (browseRootVariable, {});

    void SetUp() override { setenv (browseRootVariable, folder.root.getFullPathName().toRawUTF8(), 1); }
    void TearDown() override { setenv (browseRootVariable, savedRoot.toRawUTF8(), 1); }

    // The two constructor arguments joined by a hyphen: "ZURE-DRUMS" and "Samples".
    juce::File historyFile() const { return folder.file ("ZURE-DRUMS-Samples.xml"); }

    // Takes the bytes as they are, so that the exact line ends can be compared.
    juce::String fileText() const
    {
        juce::MemoryBlock bytes;
        historyFile().loadFileAsData (bytes);
        return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    }

    // Written as UTF-8 without a byte order mark and with line ends untouched, so an ASCII text
    // makes a file of exactly its own length. The size limit tests depend on that.
    void writeFile (const juce::String& text) const { historyFile().replaceWithText (text, false, false, nullptr); }

    static juce::String header() { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"; }
};

// The end is not included: from 0 to 3 gives the prefix with 0, 1 and 2.
juce::StringArray keys (const char* prefix, int from, int to)
{
    juce::StringArray result;
    for (int i = from; i < to; ++i)
        result.add (prefix + juce::String (i));
    return result;
}
} // namespace

TEST_F (BrowseHistory, theFileIsTheFrameworksXmlWithCrlfLineEndsFavouritesFirst)
{
    ZureBrowseHistory history ("ZURE-DRUMS", "Samples");
    EXPECT_EQ (history.file, historyFile());
    EXPECT_TRUE (history.favourites.isEmpty());

    ASSERT_TRUE (history.update ("zure:00000000000000ab", false));
    ASSERT_TRUE (history.update ("/Sample Library/A & B <\"Kick\">.wav", true));
    ASSERT_TRUE (history.update (juce::String::fromUTF8 ("Gr\xc3\xbcn"), false));

    // Favourites come first although this one was recorded second, and recents run from newest to
    // oldest. Markup characters are escaped, and the u with umlaut, character 252, is written as a
    // number.
    EXPECT_EQ (fileText(), header() + "<BrowseHistory>\r\n"
                                      "  <Favourite key=\"/Sample Library/A &amp; B &lt;&quot;Kick&quot;&gt;.wav\"/>\r\n"
                                      "  <Recent key=\"Gr&#252;n\"/>\r\n"
                                      "  <Recent key=\"zure:00000000000000ab\"/>\r\n"
                                      "</BrowseHistory>\r\n");

    // A second history on the same name sees the lists as soon as it is constructed, with the
    // escapes turned back.
    ZureBrowseHistory again ("ZURE-DRUMS", "Samples");
    EXPECT_EQ (again.favourites, juce::StringArray ("/Sample Library/A & B <\"Kick\">.wav"));
    EXPECT_EQ (again.recents, juce::StringArray (juce::String::fromUTF8 ("Gr\xc3\xbcn"), "zure:00000000000000ab"));

    // Toggling the favourite off rewrites the file without it.
    ASSERT_TRUE (history.update ("/Sample Library/A & B <\"Kick\">.wav", true));
    EXPECT_TRUE (history.favourites.isEmpty());
    EXPECT_FALSE (fileText().contains ("Favourite"));
}

// An update with true is a switch: it removes a favourite that is there and appends one that is
// not. Switching "a" off and on again therefore turns a, b into b, a: the same members in another
// order.
TEST_F (BrowseHistory, togglingAFavouriteTwiceLeavesTheFavouritesAsTheyWereAndWritesBothTimes)
{
    ZureBrowseHistory history ("ZURE-DRUMS", "Presets");
    ASSERT_TRUE (history.update ("a", true));
    ASSERT_TRUE (history.update ("b", true));
    const auto before = history.file.loadFileAsString();

    ASSERT_TRUE (history.update ("a", true));
    EXPECT_EQ (history.favourites, juce::StringArray ("b"));
    EXPECT_NE (history.file.loadFileAsString(), before);

    ASSERT_TRUE (history.update ("a", true));
    EXPECT_EQ (history.favourites, juce::StringArray ("b", "a"));
}

TEST_F (BrowseHistory, recentsKeepTheTwentyFourNewestAndAReusedItemMovesToTheFront)
{
    ZureBrowseHistory history ("ZURE-DRUMS", "Samples");
    for (const auto& key : keys ("item ", 0, 30))
        ASSERT_TRUE (history.update (key, false));

    // Thirty items go in and 24 stay, so items 0 to 5 have dropped off. The list is reversed
    // because the newest stands first.
    auto expected = keys ("item ", 6, 30);
    std::reverse (expected.begin(), expected.end());
    EXPECT_EQ (history.recents, expected);

    // An item already in the list moves and pushes nothing out, so the count stays at 24.
    ASSERT_TRUE (history.update ("item 10", false));
    EXPECT_EQ (history.recents.size(), 24);
    EXPECT_EQ (history.recents[0], "item 10");
    // The search starts after the front entry, so it finds only a copy left behind at the old
    // place.
    EXPECT_EQ (history.recents.indexOf ("item 10", false, 1), -1);

    history.read();
    EXPECT_EQ (history.recents[0], "item 10") << "the file holds what the lists show";
}

TEST_F (BrowseHistory, readingDropsDuplicatesEmptyAndOverlongKeysAndRecentsBeyondTwentyFour)
{
    juce::String body;
    for (const auto& key : keys ("r", 0, 30))
        body << "<Recent key=\"" << key << "\"/>";
    // A repeated key counts once, a missing key is treated like an empty one, and elements with
    // other names are passed over. The key limit includes 4096; 4097 is too long.
    body << "<Favourite key=\"f\"/><Favourite key=\"f\"/><Favourite/><Favourite key=\"\"/><Other key=\"o\"/>"
         << "<Favourite key=\"" << juce::String::repeatedString ("x", 4096) << "\"/>"
         << "<Favourite key=\"" << juce::String::repeatedString ("y", 4097) << "\"/>";
    writeFile ("<BrowseHistory>" + body + "</BrowseHistory>");

    ZureBrowseHistory history ("ZURE-DRUMS", "Samples");
    // The first 24 in the file are kept, since the file lists the newest first.
    EXPECT_EQ (history.recents, keys ("r", 0, 24));
    EXPECT_EQ (history.favourites, juce::StringArray ("f", juce::String::repeatedString ("x", 4096)));
}

TEST_F (BrowseHistory, aFileOfOneMebibyteIsReadAndOneByteMoreReadsAsEmpty)
{
    // The filler sits inside an XML comment, so it adds to the size without adding any entry. The
    // 2 subtracted below stands for the two spaces put before the end.
    const juce::String start ("<BrowseHistory><Favourite key=\"kept\"/><!--"), end ("--></BrowseHistory>");
    const auto padded = start + juce::String::repeatedString ("-", (int) ZureBrowseHistory::maxFileBytes - start.length() - end.length() - 2)
                        + "  " + end;
    writeFile (padded);
    ASSERT_EQ (historyFile().getSize(), ZureBrowseHistory::maxFileBytes);

    ZureBrowseHistory history ("ZURE-DRUMS", "Samples");
    EXPECT_EQ (history.favourites, juce::StringArray ("kept"));

    // A space after the root element does no harm to the XML, so only the size can make this file
    // read as empty.
    writeFile (padded + " ");
    // Reading replaces the lists; the favourite from the earlier read must not survive a refused
    // file.
    history.read();
    EXPECT_TRUE (history.favourites.isEmpty());
}

TEST_F (BrowseHistory, aDamagedOrForeignFileReadsAsEmptyAndTheNextUpdateReplacesIt)
{
    const char* files[] = {
        "<BrowseHistory><Favourite key=\"a\"/>",                          // cut short
        "<Other><Favourite key=\"a\"/></Other>",                          // another root
        "not xml at all",
        "<!DOCTYPE x [<!ENTITY e \"a\">]><BrowseHistory/>",               // declarations are not read
        "<BrowseHistory><a><b><c><d><e/></d></c></b></a></BrowseHistory>", // deeper than a history goes
    };

    for (const char* text : files)
    {
        // Names the file text in the message when one of the cases fails.
        SCOPED_TRACE (text);
        writeFile (text);
        ZureBrowseHistory history ("ZURE-DRUMS", "Samples");
        EXPECT_TRUE (history.favourites.isEmpty());
        EXPECT_TRUE (history.recents.isEmpty());

        ASSERT_TRUE (history.update ("new", false));
        // The whole file is compared, so nothing of the damaged content may be carried into the
        // new one.
        EXPECT_EQ (fileText(), header() + "<BrowseHistory>\r\n  <Recent key=\"new\"/>\r\n</BrowseHistory>\r\n");
    }
}

TEST_F (BrowseHistory, theKeyMapperRenamesKeysReadFromTheFileAndTheNextUpdateWritesThem)
{
    writeFile ("<BrowseHistory><Recent key=\"/Users/me/Sample Library/Kits/Kick 01.wav\"/><Recent key=\"other\"/></BrowseHistory>");
    // Turns one known path ending into another key, whatever folder stands before it, and returns
    // other keys unchanged.
    const auto mapper = [] (const juce::String& key) {
        return key.endsWith ("/Sample Library/Kits/Kick 01.wav") ? juce::String ("zure:00000000000000ab") : key;
    };

    ZureBrowseHistory history ("ZURE-DRUMS", "Samples", mapper);
    EXPECT_EQ (history.recents, juce::StringArray ("zure:00000000000000ab", "other"));

    // The mapper works on reading and the file keeps its old key until an update writes the lists.
    // The new key then appears in the file in the old one's place.
    ASSERT_TRUE (history.update ("third", false));
    EXPECT_EQ (fileText(), header() + "<BrowseHistory>\r\n"
                                      "  <Recent key=\"third\"/>\r\n"
                                      "  <Recent key=\"zure:00000000000000ab\"/>\r\n"
                                      "  <Recent key=\"other\"/>\r\n"
                                      "</BrowseHistory>\r\n");
}

// The limits on reading also apply to writing. Otherwise an update could leave a file that the
// next read takes as empty, and the whole history would be lost.
TEST_F (BrowseHistory, keysAndFilesTheReaderWouldRefuseAreNeverWritten)
{
    ZureBrowseHistory history ("ZURE-DRUMS", "Samples");
    ASSERT_TRUE (history.update ("first", true));

    EXPECT_FALSE (history.update ("", true));
    EXPECT_FALSE (history.update (juce::String::repeatedString ("k", 4097), false));
    EXPECT_TRUE (history.update (juce::String::repeatedString ("k", 4096), false));
    // The longest key allowed, recorded twice, still makes one entry.
    ASSERT_TRUE (history.update (juce::String::repeatedString ("k", 4096), false));
    EXPECT_EQ (history.recents.size(), 1);

    // Favourites have no count limit, but the file has a size limit. One favourite's line is its
    // key and 23 bytes; fill the file until one more long key would not fit.
    auto favourites = history.favourites;
    // Counted in bytes of UTF-8, as the limit is on the file and not on characters.
    auto size = (juce::int64) ZureBrowseHistory::fileText (favourites, history.recents).getNumBytesAsUTF8();
    for (;;)
    {
        // Starts with the running count, so that each key is different; equal keys would be
        // dropped on reading.
        const auto key = juce::String (favourites.size()) + juce::String::repeatedString ("f", 4000);
        if (size + key.length() + 23 > ZureBrowseHistory::maxFileBytes)
            break;
        favourites.add (key);
        size += key.length() + 23;
    }
    writeFile (ZureBrowseHistory::fileText (favourites, history.recents));
    ASSERT_EQ (historyFile().getSize(), size);

    // The largest key that fits makes the file exactly 1 MiB; one character more is refused.
    const auto room = ZureBrowseHistory::maxFileBytes - historyFile().getSize();
    // Here the line would need one byte more than there is room for: "x" and room - 23 letters,
    // plus the 23 bytes around them, make room + 1. The key itself is still below 4096 characters,
    // so only the file size can be the reason for the refusal.
    const auto tooLong = "x" + juce::String::repeatedString ("z", (int) room - 23);
    EXPECT_FALSE (history.update (tooLong, true));
    // The history had last seen a file with one favourite. That it now holds the long list shows
    // that an update reads the file again before it decides.
    EXPECT_EQ (history.favourites, favourites) << "the lists hold what the file holds";
    EXPECT_EQ (historyFile().getSize(), ZureBrowseHistory::maxFileBytes - room);

    // Without the "x" the line takes exactly the room left, which is still allowed.
    ASSERT_TRUE (history.update (tooLong.substring (1), true));
    EXPECT_EQ (historyFile().getSize(), ZureBrowseHistory::maxFileBytes);
    history.read();
    EXPECT_EQ (history.favourites.size(), favourites.size() + 1);
}

TEST_F (BrowseHistory, anUpdateFailsWhenTheFolderCannotBeMade)
{
    const auto blocker = folder.file ("a file");
    blocker.create();
    // A plain file stands where the parent folder would have to be, so the folder cannot be
    // created. TearDown puts the variable back.
    setenv (browseRootVariable, blocker.getChildFile ("Browsing").getFullPathName().toRawUTF8(), 1);

    ZureBrowseHistory history ("ZURE-DRUMS", "Samples");
    EXPECT_FALSE (history.update ("key", true));
}

//==============================================================================
// The lock between processes: the test binary runs again as a second process.

namespace
{
constexpr const char* helperFolder = "ZURE_HISTORY_HELPER_FOLDER";
constexpr const char* helperMode = "ZURE_HISTORY_HELPER_MODE";

/** Starts this test binary as a second process running the helper below with the given mode. */
std::unique_ptr<juce::ChildProcess> startHelper (const juce::File& folder, const juce::String& mode)
{
    // The child inherits the environment as it is when it starts. A second call may therefore set
    // another mode without disturbing a helper that is already running.
    setenv (helperFolder, folder.getFullPathName().toRawUTF8(), 1);
    setenv (helperMode, mode.toRawUTF8(), 1);

    // The helper is a disabled test, run by name; the parent's shard settings would hide it. It
    // needs no display.
    auto child = std::make_unique<juce::ChildProcess>();
    const auto started = child->start ({ "env", "-u", "GTEST_TOTAL_SHARDS", "-u", "GTEST_SHARD_INDEX", "-u", "DISPLAY",
                                         juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                         "--gtest_also_run_disabled_tests", "--gtest_filter=BrowseHistoryHelper.DISABLED_run" });
    return started ? std::move (child) : nullptr;
}
} // namespace

/** The second process: "hold" keeps the history file's lock from the moment it creates "ready"
    until "release" exists; "favourites:<tag>:<n>" records n favourites, trying again whenever the
    lock is busy. */
TEST (BrowseHistoryHelper, DISABLED_run)
{
    const juce::File folder (juce::SystemStats::getEnvironmentVariable (helperFolder, {}));
    const auto mode = juce::SystemStats::getEnvironmentVariable (helperMode, {});
    ASSERT_TRUE (folder.isDirectory());
    // The helper does not use the fixture, so it sets the root itself, to the same folder as the
    // parent.
    setenv (browseRootVariable, folder.getFullPathName().toRawUTF8(), 1);

    ZureBrowseHistory history ("ZURE-DRUMS", "Samples");

    if (mode == "hold")
    {
        // The name comes from the history, so this is the same lock that an update needs.
        juce::InterProcessLock lock (history.lockName());
        ASSERT_TRUE (lock.enter (10000));
        folder.getChildFile ("ready").create();
        // The wait is limited, so the helper does not stay behind for good if its parent never
        // gives the signal.
        EXPECT_TRUE (eventually ([&] { return folder.getChildFile ("release").exists(); }, 60000.0));
        lock.exit();
        return;
    }

    // For example, "favourites:first-:40" gives the tag "first-" and the count 40.
    const auto tag = mode.fromFirstOccurrenceOf ("favourites:", false, false).upToFirstOccurrenceOf (":", false, false);
    const int count = mode.fromLastOccurrenceOf (":", false, false).getIntValue();
    for (int i = 0; i < count; ++i)
    {
        int tries = 0;
        // Trying again is only correct because a failed update changes nothing: a favourite that
        // had been recorded after all would be switched off by the next try. At the 1000th failure
        // the test gives up, which the parent sees in the exit code.
        while (! history.update (tag + juce::String (i), true))
            ASSERT_LT (++tries, 1000);
    }
}

TEST_F (BrowseHistory, whileAnotherProcessHoldsTheLockAnUpdateFailsAndChangesNothing)
{
    {
        // A history of its own puts one entry in the file, so the test can tell an unchanged
        // history from an empty one.
        ZureBrowseHistory earlier ("ZURE-DRUMS", "Samples");
        ASSERT_TRUE (earlier.update ("saved", true));
    }
    ZureBrowseHistory history ("ZURE-DRUMS", "Samples");
    const auto before = fileText();

    auto holder = startHelper (folder.root, "hold");
    ASSERT_NE (holder, nullptr);
    // Also stops waiting when the helper has ended, so that a failed start is reported at once
    // with its output and not after a minute.
    ASSERT_TRUE (eventually ([&] { return folder.file ("ready").exists() || ! holder->isRunning(); }, 60000.0));
    ASSERT_TRUE (holder->isRunning()) << holder->readAllProcessOutput();

    EXPECT_FALSE (history.update ("blocked", false));
    // The lists must stay as they were too, not only the file, or they would show an entry that
    // was never stored.
    EXPECT_EQ (history.favourites, juce::StringArray ("saved"));
    EXPECT_TRUE (history.recents.isEmpty());
    EXPECT_EQ (fileText(), before);

    folder.file ("release").create();
    // Returns only when the helper's output has ended, so the lock is free and the exit code is
    // there to be read.
    const auto output = holder->readAllProcessOutput();
    EXPECT_EQ (holder->getExitCode(), 0u) << output;

    EXPECT_TRUE (history.update ("free", false));
    EXPECT_EQ (history.recents, juce::StringArray ("free"));
}

TEST_F (BrowseHistory, twoProcessesRecordingAtTheSameTimeLoseNoEntry)
{
    constexpr int perProcess = 40;
    // Both helpers write to the same file, and their different tags tell their entries apart
    // afterwards.
    auto first = startHelper (folder.root, "favourites:first-:" + juce::String (perProcess));
    auto second = startHelper (folder.root, "favourites:second-:" + juce::String (perProcess));
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    const auto firstOutput = first->readAllProcessOutput();
    const auto secondOutput = second->readAllProcessOutput();
    ASSERT_EQ (first->getExitCode(), 0u) << firstOutput;
    ASSERT_EQ (second->getExitCode(), 0u) << secondOutput;

    ZureBrowseHistory history ("ZURE-DRUMS", "Samples");
    // Were an update to write its own lists without reading the file under the lock, it would wipe
    // out what the other process had added, and fewer than 80 would remain.
    EXPECT_EQ (history.favourites.size(), 2 * perProcess);

    // Each process's entries keep the order in which it obtained the lock.
    for (const char* tag : { "first-", "second-" })
    {
        // The entries of the two processes may be mixed in any way. Only the order within one tag
        // is fixed, since new favourites are appended at the end.
        juce::StringArray own;
        for (const auto& key : history.favourites)
            if (key.startsWith (tag))
                own.add (key);
        EXPECT_EQ (own, keys (tag, 0, perProcess));
    }
}
