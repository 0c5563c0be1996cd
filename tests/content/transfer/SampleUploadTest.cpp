/*
 * Sends generated audio to a running upload server through curl and checks where it ends up. A
 * test starts the fixture's server, writes a source file, uploads it under a display name that may
 * differ from the name on disk, then compares the parsed answer with the files in the inbox and
 * the records in its catalogue. The last test fetches the web page instead and stores nothing.
 * start() has to come first, because the port and the access code that the requests carry come
 * from the running server.
 */
#include "TransferFixture.h"

#include "RawClient.h"

#include "content/samples/SampleLibrary.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
// Hashes the file from a stream, independently of the server, so that a catalogue hash can be
// checked against the bytes that were sent.
juce::String sha256Of (const juce::File& file)
{
    juce::FileInputStream in (file);
    return juce::SHA256 (in).toHexString();
}

/** The audio files in the inbox, by name. */
juce::StringArray storedFiles (const juce::File& inbox)
{
    juce::StringArray names;
    // The catalogue lies in the same folder as the audio, so it is skipped by name. Anything else,
    // a leftover temporary file included, is counted and would make the size checks fail. The
    // search does not go into subfolders.
    for (const auto& entry : juce::RangedDirectoryIterator (inbox, false, "*", juce::File::findFiles))
        if (entry.getFile().getFileName() != "Library.json")
            names.add (entry.getFile().getFileName());
    return names;
}

juce::StringArray propertyNames (const juce::var& record)
{
    juce::StringArray names;
    // A var that holds no object gives an empty list, so a missing record shows up as a failed
    // comparison and not as a crash.
    if (auto* object = record.getDynamicObject())
        for (const auto& property : object->getProperties())
            names.add (property.name.toString());
    return names;
}
} // namespace

TEST_F (TransferFixture, anUploadIsStoredUnderANewNameListedInTheCatalogueAndFoundByTheLibrary)
{
    start();
    const auto sent = sampleFile ("sent.wav", 1, 4410);
    // The name goes out with an upper-case extension and spaces, so that the stored name, the
    // listed name and the name in the answer can be told apart.
    const auto response = curlUpload (sent, "Big Kick 01.WAV", "Kick");

    EXPECT_EQ (response.code, 200);
    EXPECT_TRUE (response.head.rfind ("HTTP/1.1 200 OK\r\n", 0) == 0) << response.head;
    EXPECT_EQ (response.message, "Ready in Wi-Fi Imports: Big Kick 01.WAV");
    EXPECT_EQ (response.header ("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ (server->received, 1);
    EXPECT_EQ (server->statusLine(), "Received Big Kick 01.WAV / 1 completed");

    const auto files = storedFiles (inbox);
    ASSERT_EQ (files.size(), 1) << files.joinIntoString (", ");
    // The false makes the match case-sensitive: "WAV" was sent, ".wav" must be stored. The
    // wildcard also fixes the length, which the check for hex digits below would not do.
    EXPECT_TRUE (files[0].matchesWildcard ("????????????????????????????????.wav", false)) << files[0];
    EXPECT_TRUE (files[0].dropLastCharacters (4).containsOnly ("0123456789abcdef"));
    const auto stored = inbox.getChildFile (files[0]);
    EXPECT_TRUE (stored.hasIdenticalContentTo (sent));

    const auto listed = records();
    ASSERT_EQ (listed.size(), 1);
    const auto& record = listed[0];
    const auto hash = sha256Of (sent);
    // The arrays are compared in order, so this pins the sequence of the record's properties as
    // well as their names. Adding or moving one in the catalogue writer means changing this list.
    EXPECT_EQ (propertyNames (record),
               juce::StringArray ({ "id", "name", "category", "source", "file", "duration", "channels", "sha256" }));
    EXPECT_EQ (record["id"].toString(), "wifi:" + hash);
    EXPECT_EQ (record["name"].toString(), "Big Kick 01");
    EXPECT_EQ (record["category"].toString(), "Kick");
    EXPECT_EQ (record["source"].toString(), "Wi-Fi Imports");
    EXPECT_EQ (record["file"].toString(), files[0]);
    // sampleFile() writes at 22050 Hz, so 4410 frames last 4410 / 22050 = 0.2 seconds.
    EXPECT_DOUBLE_EQ ((double) record["duration"], 4410.0 / 22050.0);
    EXPECT_EQ ((int) record["channels"], 1);
    EXPECT_EQ (record["sha256"].toString(), hash);

    SampleLibrary found;
    // Reads the parent folder of the inbox, as the library sees it. There the id is the full path
    // of the stored file, while the catalogue's own id is "wifi:" and the hash.
    found.read (library);
    ASSERT_EQ (found.entries.size(), 1u) << found.message;
    EXPECT_EQ (found.entries[0].name, "Big Kick 01");
    EXPECT_EQ (found.entries[0].source, "Wi-Fi Imports");
    EXPECT_EQ (found.entries[0].id, stored.getFullPathName());
}

TEST_F (TransferFixture, theSameSampleSentTwiceIsKeptOnceAndBothAnswersSayItIsReady)
{
    start();
    const auto sent = sampleFile ("twice.wav");
    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        const auto response = curlUpload (sent, "twice.wav", "Snare");
        EXPECT_EQ (response.code, 200);
        EXPECT_EQ (response.message, "Ready in Wi-Fi Imports: twice.wav");
        // The completed count rises to 2 on the second pass although nothing new is stored: it
        // counts answered uploads, not files.
        EXPECT_EQ (server->statusLine(), "Received twice.wav / " + juce::String (attempt) + " completed");
    }
    EXPECT_EQ (records().size(), 1);
    EXPECT_EQ (storedFiles (inbox).size(), 1);
}

TEST_F (TransferFixture, aSampleWhoseStoredCopyHasGoneIsStoredAgainNotReportedAsKept)
{
    start();
    const auto sent = sampleFile ("lost.wav");
    ASSERT_EQ (curlUpload (sent, "lost.wav", "Tom").code, 200);
    // Only the audio goes; its record stays in the catalogue and now points to a missing file. A
    // duplicate check that trusted the hash alone would answer 200 here and store nothing.
    ASSERT_TRUE (inbox.getChildFile (storedFiles (inbox)[0]).deleteFile());

    // The same bytes under another name, so that the checks below can tell a fresh record from the
    // old one.
    EXPECT_EQ (curlUpload (sent, "lost again.wav", "Tom").code, 200);
    const auto files = storedFiles (inbox);
    ASSERT_EQ (files.size(), 1);
    EXPECT_TRUE (inbox.getChildFile (files[0]).hasIdenticalContentTo (sent));
    const auto listed = records();
    ASSERT_EQ (listed.size(), 1) << "the stale record makes room for the new one";
    EXPECT_EQ (listed[0]["file"].toString(), files[0]);
    EXPECT_EQ (listed[0]["name"].toString(), "lost again");
}

TEST_F (TransferFixture, wavAiffAndFlacInMonoOrStereoAreStoredWithTheirLowerCaseExtension)
{
    start();
    struct Case
    {
        juce::String name;
        testAudio::Format format;
        int channels;
        juce::String extension;
    };
    const Case cases[] {
        { "one.Wav", testAudio::Format::wav, 2, ".wav" },
        { "two.AIF", testAudio::Format::aiff, 1, ".aif" },
        { "three.aiff", testAudio::Format::aiff, 2, ".aiff" },
        { "four.FLAC", testAudio::Format::flac, 2, ".flac" },
    };

    int index = 0;
    for (const auto& c : cases)
    {
        // The file on disk has the lower-case extension, while curl sends the mixed-case c.name in
        // a header. The server therefore sees "one.Wav" for a file that is called "case0.wav"
        // here.
        const auto sent = folder.file ("sent").getChildFile ("case" + juce::String (index) + c.extension);
        sent.getParentDirectory().createDirectory();
        ASSERT_TRUE (testAudio::write (sent, testAudio::sine (c.channels, 1000 + index, 0.02), 44100.0, c.format, 16));
        EXPECT_EQ (curlUpload (sent, c.name, "FX").code, 200) << c.name;

        // The index is raised only after its last use in this pass. Picking the record by index
        // relies on records being kept in upload order and on no two cases having the same bytes.
        const auto record = records()[index++];
        // endsWith is case-sensitive, so "two.AIF" passes only if it was stored as ".aif"; the
        // short form is kept and not widened to ".aiff".
        EXPECT_TRUE (record["file"].toString().endsWith (c.extension)) << record["file"].toString();
        EXPECT_EQ ((int) record["channels"], c.channels);
        EXPECT_TRUE (inbox.getChildFile (record["file"].toString()).hasIdenticalContentTo (sent));
    }
    EXPECT_EQ (server->received, 4);
}

TEST_F (TransferFixture, displayNamesAreCleanedAndANameWithNothingLeftGetsAFallback)
{
    start();
    // Pairs of the name sent and the name listed. Quotes, colon, hash and question mark drop out,
    // dots inside a name stay, and the last name, 200 characters with its extension, is cut to 124
    // without it.
    const std::pair<juce::String, juce::String> cases[] {
        { "Snare: \"tight\" #2?.wav", "Snare tight 2" },
        { "#@;.wav", "Untitled sample" },
        { "\"\".aiff", "Untitled sample" },
        { "a..b.wav", "a..b" },
        { juce::String::repeatedString ("x", 196) + ".wav", juce::String::repeatedString ("x", 124) },
    };

    // Every case needs content of its own: bytes that were already stored would add no record, and
    // getLast() below would then show the name of an earlier case.
    int seed = 10;
    for (const auto& [name, expected] : cases)
    {
        const auto sent = sampleFile ("named" + juce::String (seed) + (name.endsWith ("aiff") ? ".aiff" : ".wav"), seed,
                                      2205, name.endsWith ("aiff") ? testAudio::Format::aiff : testAudio::Format::wav);
        ++seed;
        ASSERT_EQ (curlUpload (sent, name, "Clap").code, 200) << name;
        EXPECT_EQ (records().getLast()["name"].toString(), expected) << name;
    }
}

TEST_F (TransferFixture, thePageIsServedAtTheRootWithTheFixedHeaders)
{
    start();
    const auto response = curl ({}, "/");
    EXPECT_EQ (response.code, 200);

    // The text stops just before the length, because that number changes with the page. Everything
    // up to there is compared byte for byte, so the order of the headers counts too.
    const char* expectedHead = "HTTP/1.1 200 OK\r\n"
                               "Connection: close\r\n"
                               "Cache-Control: no-store\r\n"
                               "X-Content-Type-Options: nosniff\r\n"
                               "Referrer-Policy: no-referrer\r\n"
                               "Content-Security-Policy: default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                               "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'\r\n"
                               "Content-Type: text/html; charset=utf-8\r\n"
                               "Content-Length: ";
    EXPECT_EQ (response.head.substr (0, std::strlen (expectedHead)), expectedHead);
    // parse() puts whatever follows the blank line into body, so its size is what the server
    // really sent.
    EXPECT_EQ (response.header ("Content-Length").getIntValue(), (int) response.body.size());

    const juce::String page (response.body);
    EXPECT_TRUE (page.contains ("<title>ZURE DRUMS &middot; Sample transfer</title>"));
    EXPECT_TRUE (page.contains ("<option selected>Percussion</option>"));
    for (const auto& category : { "Kick", "Snare", "Clap", "Closed Hat", "Open Hat", "Tom", "FX" })
        EXPECT_TRUE (page.contains ("<option>" + juce::String (category) + "</option>")) << category;
    EXPECT_TRUE (page.contains ("fetch('/upload'"));
    // Searches for the bare letters, which rules out https as well, and also any visible text or
    // script that contains them.
    EXPECT_FALSE (page.contains ("http")) << "the page loads nothing from elsewhere";
    EXPECT_EQ (server->received, 0);
}
