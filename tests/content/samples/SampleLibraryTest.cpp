/*
 * Builds small sample libraries on disk and checks what SampleLibrary makes of them: which sounds
 * are listed, under which name and id, in which order, and which message is left behind. The tests
 * on the SampleLibraryRead fixture share one shape: create sound files, write a Library.json
 * beside or above them, call readRoots and compare the entries and the message. Files come before
 * the read because a record whose sound is absent is skipped. Several tests read the same library
 * object again after changing the disk, so they also rely on each read replacing the earlier
 * entries and message. The last test leaves the disk alone and checks how an environment variable
 * selects the root folders.
 */
#include "content/samples/SampleLibrary.h"

#include "content/samples/SampleCatalogue.h"

#include "support/TestAudioFiles.h"
#include "support/TestCatalogues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using testCatalogues::quoted;
using testCatalogues::record;
using testCatalogues::touch;

namespace
{
// Gives a test its own temporary folder with an empty library root inside it. The root is one
// level down, so a test can put files beside the library and check that records or links leading
// out of it are handled. folder has to be declared before root, whose initialiser uses it.
struct SampleLibraryRead : ::testing::Test
{
    testAudio::Folder folder;
    juce::File root = folder.file ("Sample Library");
    SampleLibrary library;

    void SetUp() override { root.createDirectory(); }

    // Uses the built-in factory names; tests that need another root or their own name table call
    // readRoots directly.
    void read() { library.readRoots ({ root }, ZureFactoryNames::builtIn()); }

    // Keeps the library's own order, so comparing the result with a fixed list checks the sorting
    // as well as the contents.
    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& entry : library.entries)
            result.add (entry.name);
        return result;
    }

    // Creates the parent folder first, because create_symlink does not. This overload throws on
    // failure, for instance when linkFile already exists, and so ends the test.
    static void link (const juce::File& target, const juce::File& linkFile)
    {
        linkFile.getParentDirectory().createDirectory();
        std::filesystem::create_symlink (target.getFullPathName().toStdString(), linkFile.getFullPathName().toStdString());
    }
};
} // namespace

TEST_F (SampleLibraryRead, recordsThatBreakARuleAreSkippedAndTheOthersStillCount)
{
    const auto pack = root.getChildFile ("Pack");
    // These files exist so that a record such as the one for zero.wav can fail on its duration and
    // not on a missing sound. absent.wav is left out on purpose of this list, since its case is
    // the missing file.
    for (const char* name : { "ok.wav", "UPPER.WAV", "x.AIFF", "x.aif", "x.flac", "song.mp3", "sub/deep.wav", "inner.wav",
                              "noname.wav", "zero.wav", "negative.wav", "text.wav", "infinite.wav", "dot.wav",
                              "number.wav", "missingduration.wav", "numbername.wav" })
        touch (pack.getChildFile (name));
    // Lies outside the library root and really exists, so the absolute path, escape.wav and
    // up/outside.wav all lead to a real sound and must be refused for where it lies.
    const auto outside = touch (folder.file ("outside.wav"));
    pack.getChildFile ("folder.wav").createDirectory();
    link (outside, pack.getChildFile ("escape.wav"));
    // inner.wav has no record of its own, so the record for alias.wav is the one listing of that
    // sound and cannot be dropped as a duplicate.
    link (pack.getChildFile ("inner.wav"), pack.getChildFile ("alias.wav"));
    link (folder.root, pack.getChildFile ("up"));

    const auto fileRecord = [] (const juce::String& file, const juce::String& name) { return record (file, name); };

    // Pairs the JSON text of one record with whether it should be listed. The name in each record
    // doubles as its label, so a failed comparison shows which rule went wrong. 1e400 is valid
    // JSON syntax but too large for a double, which makes it the infinite duration.
    const std::vector<std::pair<juce::String, bool>> cases {
        { fileRecord ("ok.wav", "plain"), true },
        { fileRecord ("UPPER.WAV", "upper case extension"), true },
        { fileRecord ("x.AIFF", "aiff"), true },
        { fileRecord ("x.aif", "aif"), true },
        { fileRecord ("x.flac", "flac"), true },
        { fileRecord ("sub/deep.wav", "deeper folder"), true },
        { fileRecord ("./sub/../dot.wav", "dot steps that stay inside"), true },
        { fileRecord ("alias.wav", "link inside"), true },
        { fileRecord ("song.mp3", "mp3"), false },
        { fileRecord ("absent.wav", "missing file"), false },
        { fileRecord ("folder.wav", "a folder"), false },
        { fileRecord ("../outside.wav", "parent step"), false },
        { fileRecord ("sub/../../outside.wav", "parent steps after a folder"), false },
        { fileRecord (outside.getFullPathName(), "absolute path"), false },
        { fileRecord ("~/outside.wav", "home folder"), false },
        { fileRecord ("escape.wav", "link out of the folder"), false },
        { fileRecord ("up/outside.wav", "folder link out of the folder"), false },
        { fileRecord ("noname.wav", ""), false },
        { "{\"file\": \"numbername.wav\", \"name\": 5, \"duration\": 1}", false },
        { "{\"file\": \"zero.wav\", \"name\": \"zero duration\", \"duration\": 0}", false },
        { "{\"file\": \"negative.wav\", \"name\": \"negative duration\", \"duration\": -1.5}", false },
        { "{\"file\": \"text.wav\", \"name\": \"text duration\", \"duration\": \"1.0\"}", false },
        { "{\"file\": \"infinite.wav\", \"name\": \"endless duration\", \"duration\": 1e400}", false },
        { "{\"file\": \"missingduration.wav\", \"name\": \"no duration\"}", false },
        { "{\"file\": 3, \"name\": \"file is a number\", \"duration\": 1}", false },
        { "{\"name\": \"no file\", \"duration\": 1}", false },
        { "\"not an object\"", false },
    };

    juce::StringArray records, expected;
    for (const auto& [text, listed] : cases)
    {
        // All the records go into one catalogue, so the accepted ones also prove that a bad
        // neighbour does not stop the reading.
        records.add (text);
        if (listed)
            expected.add (juce::JSON::parse (text)["name"].toString());
    }
    testCatalogues::write (pack, records);

    read();

    // Sorting both lists the same way keeps this test independent of the library's own order.
    expected.sortNatural();
    auto listed = names();
    listed.sortNatural();
    EXPECT_EQ (listed, expected);
    // A skipped record is not a reported problem: the message stays empty although more than half
    // of the records were refused.
    EXPECT_EQ (library.message, "");

    // A listed file is the folder joined with the normalised path, as the catalogue names it.
    for (const auto& entry : library.entries)
    {
        // "./sub/../dot.wav" loses its dot steps and becomes "dot.wav". If the entry were missing,
        // this loop would check nothing, but the comparison of names above would already have
        // failed.
        if (entry.name == "dot steps that stay inside")
        {
            EXPECT_EQ (entry.file, pack.getChildFile ("dot.wav"));
        }
    }
}

TEST_F (SampleLibraryRead, entriesCarryTheRecordsFieldsAndTheirSearchText)
{
    const auto file = touch (root.getChildFile ("Pack/Hits/Kick A.wav"));
    // The record names its file relative to the folder that holds the catalogue, so Pack and
    // "Hits/Kick A.wav" together give the touched file.
    testCatalogues::write (root.getChildFile ("Pack"),
                           { record ("Hits/Kick A.wav", "Kick A", 0.75,
                                     "\"category\": \"Kick\", \"source\": \"Pack One\", \"channels\": 2, "
                                     "\"aliases\": \"Boom Low\", \"id\": \"zure:00000000000000ff\"") });
    read();

    // Stops the test here when the count is wrong, because the next line indexes the first entry.
    ASSERT_EQ (library.entries.size(), 1u);
    const auto& entry = library.entries[0];
    EXPECT_EQ (entry.name, "Kick A");
    EXPECT_EQ (entry.category, "Kick");
    EXPECT_EQ (entry.source, "Pack One");
    EXPECT_EQ (entry.file, file);
    EXPECT_EQ (entry.duration, 0.75);
    EXPECT_EQ (entry.channels, 2);
    // Without a trusted name revision the catalogue's id is not taken: uploads and packs are named by path.
    EXPECT_EQ (entry.id, file.getFullPathName());
    // The search text is the name, category, source and aliases in that order, in lower case and
    // joined by single spaces: "kick a", "kick", "pack one", "boom low".
    EXPECT_EQ (entry.searchText, "kick a kick pack one boom low");
}

TEST_F (SampleLibraryRead, whatBreaksAWholeCatalogueIsReportedAndTheOtherCataloguesStillCount)
{
    touch (root.getChildFile ("Good/a.wav"));
    testCatalogues::write (root.getChildFile ("Good"), { record ("a.wav", "good") });

    // Takes raw bytes, since some cases are not valid text. Each call overwrites the catalogue in
    // the same folder, so there is one broken catalogue at a time beside the good one.
    const auto broken = [&] (const juce::String& name, const std::string& bytes) {
        root.getChildFile (name).createDirectory();
        root.getChildFile (name + "/Library.json").replaceWithData (bytes.data(), bytes.size());
    };

    struct Case
    {
        const char* label;
        std::string bytes;
    };
    // The zero byte case needs its explicit length of 31: 29 characters of valid JSON, the zero
    // byte and a space. Without the length the string would end before the zero byte and be a good
    // catalogue. In the nesting case the outer object is level 1 and the 16 lists make it 17.
    const std::vector<Case> cases {
        { "not JSON", "{\"version\": 1, \"samples\": [" },
        { "version 2", "{\"version\": 2, \"samples\": []}" },
        { "version as text", "{\"version\": \"1\", \"samples\": []}" },
        { "samples not a list", "{\"version\": 1, \"samples\": {}}" },
        { "root is a list", "[{\"version\": 1, \"samples\": []}]" },
        { "invalid UTF-8", "{\"version\": 1, \"samples\": [], \"x\": \"\xff\xfe\"}" },
        { "a zero byte", std::string ("{\"version\": 1, \"samples\": []}\0 ", 31) },
        { "nested 17 deep", "{\"version\": 1, \"samples\": [], \"x\": " + std::string (16, '[') + std::string (16, ']') + "}" },
        // Numbers the framework's parser would overflow while summing their digits.
        { "a 60-digit integer", "{\"version\": 1, \"samples\": [{\"file\": \"a.wav\", \"name\": \"n\", \"duration\": " + std::string (60, '7') + "}]}" },
        { "a long negative integer", "{\"version\": 1, \"samples\": [], \"x\": -" + std::string (40, '9') + "}" },
        { "a huge exponent", "{\"version\": 1, \"samples\": [], \"x\": 1e99999999999}" },
        { "a huge negative exponent", "{\"version\": 1, \"samples\": [], \"x\": 2.5e-99999999999}" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        broken ("Broken", c.bytes);
        read();
        // The good pack is listed once after each round, so repeated reads do not pile up entries.
        EXPECT_EQ (names(), juce::StringArray ("good"));
        EXPECT_EQ (library.message, SampleLibrary::unreadableMessage);
    }

    // Nesting up to 16, and numbers of 18 digits and exponents of 9, are still a catalogue.
    broken ("Broken", "{\"version\": 1, \"samples\": [], \"x\": " + std::string (15, '[') + std::string (15, ']') + "}");
    // Here the object and 15 lists make 16 levels. The empty message also shows that a good read
    // clears what the failing reads before it left.
    read();
    EXPECT_EQ (library.message, "");
    broken ("Broken", "{\"version\": 1, \"samples\": [], \"x\": [-" + std::string (18, '9') + ", 1e-999999999]}");
    read();
    EXPECT_EQ (library.message, "");
}

TEST_F (SampleLibraryRead, cataloguesAboveEightMebibytesAreTooLargeAndExactlyEightAreRead)
{
    touch (root.getChildFile ("Big/a.wav"));
    // The record is valid, so size alone decides whether the sound gets listed.
    const auto text = "{\"version\": 1, \"samples\": [" + record ("a.wav", "padded") + "]}";
    const auto catalogue = root.getChildFile ("Big/Library.json");

    // Spaces after the closing brace are legal JSON and add bytes without changing the content.
    // The text is plain ASCII, so its length in characters equals its length in bytes and the
    // padding lands exactly on the limit.
    catalogue.replaceWithText (text + juce::String::repeatedString (" ", (int) SampleCatalogue::maxBytes - text.length()));
    ASSERT_EQ (catalogue.getSize(), SampleCatalogue::maxBytes);
    read();
    EXPECT_EQ (names(), juce::StringArray ("padded"));
    EXPECT_EQ (library.message, "");

    // One more byte takes the file over the limit, and then the whole catalogue is dropped, not
    // just its tail.
    catalogue.appendText (" ");
    read();
    EXPECT_TRUE (library.entries.empty());
    EXPECT_EQ (library.message, SampleLibrary::tooLargeMessage);

    // A huge file is refused by its size, without being read.
    std::filesystem::resize_file (catalogue.getFullPathName().toStdString(), 64ll << 30);
    // The file now claims 64 GiB (64 << 30), far more than a test could reasonably load.
    read();
    EXPECT_EQ (library.message, SampleLibrary::tooLargeMessage);
}

TEST_F (SampleLibraryRead, manyLargeCataloguesAreAllReadInRevisionOrder)
{
    // Five nested catalogues of 7 MiB each, more than are kept parsed between the search and the
    // reading, all listing one file. The outermost is found last and parsed again for reading;
    // its name revision still puts it first.
    auto folderOf = root;
    juce::Array<juce::File> folders;
    // Each step goes one folder deeper and stores it, giving L0, L0/L1 and so on down to
    // L0/L1/L2/L3/L4. The sound then goes into the deepest folder, which lies below or in each of
    // the five.
    for (int level = 0; level < 5; ++level)
        folders.add (folderOf = folderOf.getChildFile ("L" + juce::String (level)));
    const auto sound = touch (folderOf.getChildFile ("a.wav"));

    for (int level = 0; level < 5; ++level)
    {
        const auto& catalogueFolder = folders.getReference (level);
        // The same sound has a different relative path in each catalogue: "L1/L2/L3/L4/a.wav" from
        // L0 and just "a.wav" from L4. Only level 0 carries a name revision. The second record
        // steps out of the catalogue's folder and must be refused even in these large files.
        const auto text = "{\"version\": 1, " + juce::String (level == 0 ? "\"nameRevision\": 1, " : "") + "\"samples\": ["
                          + record (sound.getRelativePathFrom (catalogueFolder), "level " + juce::String (level)) + ", "
                          + record ("../escaping.wav", "escaping") + "]}";
        // Adds 7 MiB of spaces (7 << 20), which keeps each file below the size limit but makes the
        // five together large.
        catalogueFolder.getChildFile ("Library.json").replaceWithText (text + juce::String::repeatedString (" ", 7 << 20));
    }
    // For L0 the escaping path leads exactly here, so that record points to an existing file and
    // is refused for leaving its folder.
    touch (root.getChildFile ("escaping.wav"));

    read();
    // One name is left of ten records: the five escaping ones are skipped, and the other five
    // share a file that goes to the catalogue with the highest revision.
    EXPECT_EQ (names(), juce::StringArray ("level 0"));
    EXPECT_EQ (library.message, "");
}

TEST_F (SampleLibraryRead, theMessageKeepsTheLastProblem)
{
    root.getChildFile ("A").createDirectory();
    root.getChildFile ("A/Library.json").replaceWithText ("nonsense");
    touch (root.getChildFile ("B/Library.json"));
    // Grows the empty file to one byte over the limit without writing any content; its size is
    // enough to have it refused.
    std::filesystem::resize_file (root.getChildFile ("B/Library.json").getFullPathName().toStdString(), SampleCatalogue::maxBytes + 1);

    // The too-large catalogue is met while searching, the unreadable one afterwards, when records are read.
    read();
    EXPECT_EQ (library.message, SampleLibrary::unreadableMessage);

    // With the unreadable catalogue gone, the problem in B is the last one left, which shows that
    // the earlier read had met it too and then overwritten its message.
    root.getChildFile ("A").deleteRecursively();
    read();
    EXPECT_EQ (library.message, SampleLibrary::tooLargeMessage);
}

TEST_F (SampleLibraryRead, aMissingRootGivesNothingAndNoMessage)
{
    // The folder is never created. That is an ordinary state, for example before any library is
    // installed, so it must not look like a fault.
    library.readRoots ({ folder.file ("nowhere") }, ZureFactoryNames::builtIn());
    EXPECT_TRUE (library.entries.empty());
    EXPECT_EQ (library.message, "");
}

TEST_F (SampleLibraryRead, folderLinksAreFollowedButLoopsEndTheWalk)
{
    touch (root.getChildFile ("Pack/a.wav"));
    testCatalogues::write (root.getChildFile ("Pack"), { record ("a.wav", "looped") });
    // This link leads back to the root, which contains Pack and therefore the link again, while
    // the next one points straight at its own folder. A walk that followed links without
    // remembering visited folders would not end.
    link (root, root.getChildFile ("Pack/back to the root"));
    link (root.getChildFile ("Pack"), root.getChildFile ("Pack/itself"));

    const auto outsidePack = folder.file ("Elsewhere");
    touch (outsidePack.getChildFile ("b.wav"));
    testCatalogues::write (outsidePack, { record ("b.wav", "linked pack") });
    // The pack lies outside the root and is reachable through this link alone. A linked folder met
    // by the search is followed, unlike a record that uses a link to leave its catalogue's folder.
    link (outsidePack, root.getChildFile ("Linked"));

    read();
    // Each sound appears once, although the loops offer further paths to the same files.
    EXPECT_EQ (names(), juce::StringArray ("linked pack", "looped"));
    for (const auto& entry : library.entries)
    {
        if (entry.name == "linked pack")
        {
            EXPECT_TRUE (entry.file.isAChildOf (root)) << "the sound keeps the path it was found under";
        }
    }
}

TEST_F (SampleLibraryRead, aFileListedTwiceIsListedOnceFromTheHigherRevisionOrTheFirstCatalogueFound)
{
    touch (root.getChildFile ("Pack/Kick.wav"));
    testCatalogues::write (root, { record ("Pack/Kick.wav", "from the root catalogue") });
    // The names differ in case only and count as one sound, whether or not the file system keeps
    // them as two files. Both also collide with the record in the root's catalogue.
    testCatalogues::write (root.getChildFile ("Pack"), { record ("kick.WAV", "case differs, same key"), record ("Kick.wav", "from the pack") });
    touch (root.getChildFile ("Pack/kick.WAV"));

    read();
    EXPECT_EQ (names(), juce::StringArray ("from the root catalogue")) << "the root's catalogue is found first";

    // Replaces the pack's catalogue with one that has a name revision. The root's catalogue has
    // none, so the pack now wins although it is found later.
    testCatalogues::write (root.getChildFile ("Pack"), { record ("Kick.wav", "from the pack") }, "\"nameRevision\": 1");
    read();
    EXPECT_EQ (names(), juce::StringArray ("from the pack")) << "a higher name revision is read first";
}

TEST_F (SampleLibraryRead, trustedFactoryIdsAreTakenAndTwoFilesWithTheSameIdAreListedOnce)
{
    touch (root.getChildFile ("A/one.wav"));
    touch (root.getChildFile ("B/two.wav"));
    const juce::String id ("zure:00000000000000ab");
    // The name revision is what makes the catalogue's id count here; in a catalogue without one,
    // an id of the same form is ignored in favour of the path.
    testCatalogues::write (root.getChildFile ("A"), { record ("one.wav", "first", 1.0, "\"id\": " + quoted (id) + ", \"aliases\": \"hidden\"") },
                           "\"nameRevision\": 1");
    testCatalogues::write (root.getChildFile ("B"), { record ("two.wav", "second", 1.0, "\"id\": " + quoted (id)) },
                           "\"nameRevision\": 1");

    read();
    // The two files have different paths, so it is the shared id that makes them one sound. A and
    // B have equal revisions, and the record from A is the one kept.
    ASSERT_EQ (library.entries.size(), 1u);
    EXPECT_EQ (library.entries[0].name, "first");
    EXPECT_EQ (library.entries[0].id, id);
    EXPECT_TRUE (library.find ("hidden", {}, {}).empty()) << "a factory sound's aliases are dropped";
}

TEST_F (SampleLibraryRead, aFactoryPathWithItsFileFingerprintTakesTheFactoryNameAndId)
{
    // Stays a named variable because the table entry below receives a pointer to its characters,
    // which must remain valid through all the reads.
    const std::string fingerprint (64, 'a');
    const ZureFactoryNames::Record factory { ZureFactoryNames::key ("Kick 01.wav"), 0xab, "Deep Kick", "Factory Drums", fingerprint.c_str(), "" };
    const ZureFactoryNames::Path path { ZureFactoryNames::key ("Kits/Kick 01.wav"), 0 };
    // A table with one factory record and one path stands in for the built-in names, so the
    // expected name and id are known here and do not depend on the real list.
    const ZureFactoryNames::Table table { &factory, 1, &path, 1 };

    touch (root.getChildFile ("Kits/Kick 01.wav"));
    // Adds an alias next to the digest, so that a search can later tell whether the sound was
    // treated as a factory one.
    const auto sha = [] (const std::string& digest) { return "\"sha256\": " + testCatalogues::quoted (digest) + ", \"aliases\": \"thump\""; };

    // The path matches the table in all three rounds and only the digest changes. A matching path
    // alone must not be enough, or a user's file of the same name would take over a factory
    // identity.
    for (const auto& [digest, recognised] : { std::pair { fingerprint, true }, std::pair { std::string (64, 'b'), false },
                                              std::pair { std::string(), false } })
    {
        testCatalogues::write (root.getChildFile ("Kits"), { record ("Kick 01.wav", "kick one", 0.5, sha (digest)) });
        library.readRoots ({ root }, table);

        ASSERT_EQ (library.entries.size(), 1u);
        const auto& entry = library.entries[0];
        EXPECT_EQ (entry.name, recognised ? "Deep Kick" : "kick one");
        EXPECT_EQ (entry.source, recognised ? "Factory Drums" : "");
        // The number 0xab becomes "zure:" followed by 16 hexadecimal digits, padded with zeros. An
        // unrecognised file gets its full path instead.
        EXPECT_EQ (entry.id, recognised ? juce::String ("zure:00000000000000ab") : entry.file.getFullPathName());
        // Recognised sounds lose their aliases, so "thump" finds nothing for them; the other two
        // rounds keep the alias and find the sound.
        EXPECT_EQ (library.find ("thump", {}, {}).empty(), recognised);
    }
}

TEST_F (SampleLibraryRead, anUploadIsNamedByItsPathSoMovingTheLibraryChangesItsId)
{
    const auto inbox = root.getChildFile ("Wi-Fi Imports");
    touch (inbox.getChildFile ("clap.wav"));
    // The id in the record is not used: the catalogue has no name revision, so the path names the
    // sound.
    testCatalogues::write (inbox, { record ("clap.wav", "Clap", 0.3, "\"id\": \"wifi:0123\", \"source\": \"Wi-Fi Imports\"") });
    read();
    ASSERT_EQ (library.entries.size(), 1u);
    EXPECT_EQ (library.entries[0].id, inbox.getChildFile ("clap.wav").getFullPathName());

    const auto moved = folder.file ("Moved Library");
    ASSERT_TRUE (root.moveFileTo (moved));
    // The same catalogue is read from its new place. Its content has not changed, yet the id has,
    // so an id kept from before the move no longer matches this entry.
    library.readRoots ({ moved }, ZureFactoryNames::builtIn());
    ASSERT_EQ (library.entries.size(), 1u);
    EXPECT_EQ (library.entries[0].id, moved.getChildFile ("Wi-Fi Imports/clap.wav").getFullPathName());
}

TEST_F (SampleLibraryRead, theListStopsAtTwentyThousandSoundsWithANotice)
{
    const auto pack = root.getChildFile ("Big");
    juce::StringArray records;
    // Creates one file more than fits, once, and the rounds below list a growing part of them.
    // Each record needs its file, or it would be skipped and the counts would be wrong.
    for (int i = 0; i < SampleLibrary::maxEntries + 1; ++i)
    {
        const auto name = "s" + juce::String (i) + ".wav";
        touch (pack.getChildFile (name));
        records.add (record (name, name));
    }

    for (const int count : { SampleLibrary::maxEntries - 1, SampleLibrary::maxEntries, SampleLibrary::maxEntries + 1 })
    {
        SCOPED_TRACE (count);
        auto some = records;
        // Keeps the first count records. In the last round the range is empty and nothing is
        // removed.
        some.removeRange (count, some.size());
        testCatalogues::write (pack, some);
        read();

        EXPECT_EQ ((int) library.entries.size(), juce::jmin (count, SampleLibrary::maxEntries));
        // The notice appears as soon as the list is full, so exactly maxEntries sounds already
        // give it although none was left out. One sound fewer gives no message.
        EXPECT_EQ (library.message, count >= SampleLibrary::maxEntries ? SampleLibrary::cappedMessage : "");
    }
}

TEST_F (SampleLibraryRead, theUploadInboxIsListedWhateverThePacksHoldAndItsIdsAreNeverTrusted)
{
    // A factory pack (read first of the packs) and a plain one, each filling the library alone.
    testCatalogues::crowd (root.getChildFile ("Factory"), SampleLibrary::maxEntries, "\"nameRevision\": 1");
    testCatalogues::crowd (root.getChildFile ("Another"), 10);

    // The inbox as the upload server writes it, but with the trust of a factory catalogue claimed.
    const auto inbox = root.getChildFile (SampleLibrary::inboxName);
    touch (inbox.getChildFile ("a.wav"));
    touch (inbox.getChildFile ("b.wav"));
    // The second record claims a factory id and the catalogue claims a name revision. In a pack
    // this would be believed, as the test of trusted ids shows; the inbox must not gain that
    // trust.
    testCatalogues::write (inbox, { record ("a.wav", "Phone Kick", 0.3, "\"id\": \"wifi:01\", \"source\": \"Wi-Fi Imports\""),
                                    record ("b.wav", "Phone Snare", 0.3, "\"id\": \"zure:0000000000000001\", \"source\": \"Wi-Fi Imports\"") },
                           "\"nameRevision\": 1");

    read();
    // The packs alone could fill the list, so finding both uploads below proves that the inbox is
    // given its places before them.
    EXPECT_EQ ((int) library.entries.size(), SampleLibrary::maxEntries);
    EXPECT_EQ (library.message, SampleLibrary::cappedMessage);

    // find returns positions in library.entries, not entries, so the results are valid until the
    // next read.
    const auto uploads = library.find ({}, {}, SampleLibrary::inboxName);
    ASSERT_EQ (uploads.size(), 2u);
    EXPECT_EQ (library.entries[(size_t) uploads[0]].name, "Phone Kick");
    EXPECT_EQ (library.entries[(size_t) uploads[1]].name, "Phone Snare");
    EXPECT_EQ (library.entries[(size_t) uploads[1]].id, inbox.getChildFile ("b.wav").getFullPathName());
    // Two of the places belong to the uploads, so the packs get maxEntries - 2 and the total stays
    // at the limit.
    EXPECT_EQ ((int) library.find ({}, {}, "Crowd").size(), SampleLibrary::maxEntries - 2) << "the packs fill the rest";
}

TEST_F (SampleLibraryRead, namesSortNaturallyIgnoringCaseAndEqualNamesByIdEveryTime)
{
    juce::StringArray records;
    // The records are written in nearly the reverse of the expected order, and the two equal names
    // have b.wav before a.wav, so a list left in catalogue order would fail.
    for (const auto& [file, name] : { std::pair { "z.wav", "kick 10" }, std::pair { "y.wav", "Kick 2" }, std::pair { "x.wav", "snare" },
                                      std::pair { "b.wav", "Kick 1" }, std::pair { "a.wav", "Kick 1" } })
    {
        touch (root.getChildFile (juce::String ("P/") + file));
        records.add (record (file, name));
    }
    testCatalogues::write (root.getChildFile ("P"), records);

    read();
    // Natural order compares the digits as numbers, which puts 2 before 10, and ignoring case
    // keeps "kick 10" among the names that start with a capital.
    EXPECT_EQ (names(), juce::StringArray ({ "Kick 1", "Kick 1", "Kick 2", "kick 10", "snare" }));
    // Equal names are ordered by id. These ids are full paths, so a.wav comes before b.wav and the
    // order is the same on each read.
    EXPECT_EQ (library.entries[0].file.getFileName(), "a.wav");
    EXPECT_EQ (library.entries[1].file.getFileName(), "b.wav");
}

TEST_F (SampleLibraryRead, findMatchesEveryWordInAnyOrderWithinTheFilters)
{
    juce::StringArray records;
    const auto add = [&] (const char* file, const char* name, const char* category, const char* source) {
        touch (root.getChildFile (juce::String ("P/") + file));
        records.add (record (file, name, 0.5, "\"category\": " + quoted (category) + ", \"source\": " + quoted (source)));
    };
    add ("1.wav", "Deep Kick", "Kick", "Pack A");
    add ("2.wav", "Kick Deep Room", "Kick", "Pack B");
    add ("3.wav", "Deep Snare", "Snare", "Pack A");
    add ("4.wav", "Kickdrum deepest", "Kick", "Pack A");
    testCatalogues::write (root.getChildFile ("P"), records);
    read();

    // Turns the positions from find into names, still in the library's sorted order.
    const auto found = [&] (const char* text, const char* category, const char* source) {
        juce::StringArray result;
        for (const int i : library.find (text, category, source))
            result.add (library.entries[(size_t) i].name);
        return result;
    };

    // Case and extra spaces do not count, and a word may match inside a longer one: "Kickdrum
    // deepest" contains both "deep" and "kick".
    EXPECT_EQ (found ("  DEEP    kick  ", "", ""), juce::StringArray ({ "Deep Kick", "Kick Deep Room", "Kickdrum deepest" }));
    EXPECT_EQ (found ("deep", "Kick", ""), juce::StringArray ({ "Deep Kick", "Kick Deep Room", "Kickdrum deepest" }));
    EXPECT_EQ (found ("deep", "Kick", "Pack A"), juce::StringArray ({ "Deep Kick", "Kickdrum deepest" }));
    // Both words must match, and the letter "b" occurs just in the source of this one sound.
    EXPECT_EQ (found ("pack b", "", ""), juce::StringArray ("Kick Deep Room")) << "the source is searched too";
    // The category is stored as "Kick", so a filter of "kick" gives nothing, while the same word
    // typed as search text would match.
    EXPECT_EQ (found ("", "kick", ""), juce::StringArray()) << "filters compare exactly";
    // Empty text and empty filters restrict nothing, which gives the whole list in its sorted
    // order.
    EXPECT_EQ (library.find ("", "", ""), std::vector<int> ({ 0, 1, 2, 3 }));
}

TEST (SampleLibraryFolders, theTestVariableNamesTheOnlyRootUnlessItIsEmpty)
{
    // The environment belongs to the whole process, so the old value is put back at the end. The
    // checks are EXPECT and not ASSERT, so a failure does not return before that.
    const auto saved = juce::SystemStats::getEnvironmentVariable ("ZURE_DRUMS_TEST_SAMPLE_LIBRARY", {});

    setenv ("ZURE_DRUMS_TEST_SAMPLE_LIBRARY", "/tmp/zure-library-test", 1);
    EXPECT_EQ (SampleLibrary::directory(), juce::File ("/tmp/zure-library-test"));
    EXPECT_EQ (SampleLibrary::roots(), juce::Array<juce::File> ({ juce::File ("/tmp/zure-library-test") }));

    // The variable is read again on each call, so changing it takes effect at once. An empty value
    // counts as no override.
    setenv ("ZURE_DRUMS_TEST_SAMPLE_LIBRARY", "", 1);
    // On macOS this special location is the Library folder of the user, and the shared one is the
    // Library folder of the machine, which is why "Application Support" has to be part of the
    // path.
    const auto user = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Application Support/Vozi Vorev/ZURE DRUMS/Sample Library");
    const auto shared = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
                            .getChildFile ("Application Support/Vozi Vorev/ZURE DRUMS/Sample Library");
    EXPECT_EQ (SampleLibrary::directory(), user);
    EXPECT_EQ (SampleLibrary::sharedDirectory(), shared);
    // The order matters: the user's folder comes before the shared one.
    EXPECT_EQ (SampleLibrary::roots(), juce::Array<juce::File> ({ user, shared }));

    setenv ("ZURE_DRUMS_TEST_SAMPLE_LIBRARY", saved.toRawUTF8(), 1);
}
