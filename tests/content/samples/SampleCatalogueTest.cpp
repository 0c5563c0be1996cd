/*
 * Tests the checks made on catalogue text and the writing and reading of the catalogue file. Two
 * scanners look at raw text for deep nesting and for overlong numbers, skipping whatever is inside
 * strings. The other tests write a catalogue and load it back, and read the name revision from
 * parsed JSON.
 */
#include "content/samples/SampleCatalogue.h"

#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <string>

TEST (SampleCatalogue, nestingCountsBracketsOutsideStringsOnly)
{
    struct Case
    {
        std::string text;
        int maxDepth;
        bool within;
    };
    // The outer bracket counts as depth 1, so an array inside an object needs a limit of 2 and
    // fails with 1. The 100000 open brackets stand for text that would drive a recursive parser
    // very deep.
    const Case cases[] {
        { "{}", 1, true },
        { "{\"a\": []}", 1, false },
        { "{\"a\": [[]]}", 3, true },
        { "{\"a\": \"[[[[\"}", 1, true },
        { "{\"a\": \"\\\"[[[\"}", 1, true },                 // an escaped quote does not end the string
        { "{\"a\": \"\\\\\", \"b\": [[]]}", 2, false },      // an escaped backslash does
        { std::string (100000, '['), 16, false },
        { "[]]]]]]][[[[", 4, true },                          // unbalanced text is the parser's to refuse
    };

    // Only the first 40 characters are printed, as one of the texts is 100000 long.
    for (const auto& c : cases)
        EXPECT_EQ (SampleCatalogue::nestingWithin (c.text.data(), c.text.size(), c.maxDepth), c.within) << c.text.substr (0, 40);
}

TEST (SampleCatalogue, numbersAreCheckedAgainstWhatTheParserCanSumOutsideStringsOnly)
{
    const auto sixty = std::string (60, '9');
    struct Case
    {
        std::string text;
        bool within;
    };
    // The limit goes by digit count, not by value: 18 digits always fit a signed 64-bit integer,
    // while 19 may not, so 1234567890123456789 is refused although it would fit. Exponents may
    // have 9 digits, as 999999999 is still below the 32-bit limit of 2147483647. A sign does not
    // count as a digit.
    const Case cases[] {
        { "{\"d\": 123456789012345678}", true },                  // 18 digits
        { "{\"d\": 1234567890123456789}", false },                // 19
        { "{\"d\": " + sixty + "}", false },
        { "{\"d\": -" + sixty + "}", false },
        { "{\"d\": " + sixty + ".5}", false },                  // summed before the point is seen
        { "{\"d\": 0." + sixty + "}", true },                   // a long fraction is read safely
        { "{\"d\": 1e999999999}", true },                         // 9 exponent digits
        { "{\"d\": 1e9999999999}", false },
        { "{\"d\": 2.5E+99999999999}", false },
        { "{\"d\": -1e-99999999999}", false },
        { "[1e5, 12, -3.25e-2]", true },
        { "{\"" + sixty + "\": \"" + sixty + "\"}", true },         // digits in strings are text
        { "{\"a\": \"\\\"" + sixty + "\"}", true },                // also after an escaped quote
    };

    for (const auto& c : cases)
        EXPECT_EQ (SampleCatalogue::numbersWithin (c.text.data(), c.text.size()), c.within) << c.text.substr (0, 50);
}

TEST (SampleCatalogue, aWrittenCatalogueHasOnlyVersionAndSamplesWithCrlfLineEndsAndReadsBack)
{
    testAudio::Folder folder;
    const auto file = folder.file ("Inbox/Library.json");

    auto record = std::make_unique<juce::DynamicObject>();
    record->setProperty ("id", "wifi:00");
    record->setProperty ("name", "Clap \"big\"");
    record->setProperty ("file", "clap.wav");
    record->setProperty ("duration", 0.25);
    // release() gives up the unique_ptr's ownership, and the var keeps the object alive by
    // reference counting from here on.
    const juce::Array<juce::var> samples { juce::var (record.release()) };

    ASSERT_TRUE (SampleCatalogue::write (file, samples));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_TRUE (text.contains ("\r\n"));
    // With every CRLF pair removed, a newline that is left over must have stood without its
    // carriage return.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends in CRLF";
    EXPECT_FALSE (text.startsWith ("\xef\xbb\xbf"));
    EXPECT_EQ (folder.file ("Inbox").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file is left";

    const auto loaded = SampleCatalogue::load (file);
    // Fatal on failure, since the checks below read from the loaded root.
    ASSERT_EQ (loaded.status, SampleCatalogue::Status::ok);
    auto* root = loaded.root.getDynamicObject();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getProperties().size(), 2);
    EXPECT_EQ (root->getProperties().getName (0).toString(), "version");
    EXPECT_EQ (root->getProperties().getName (1).toString(), "samples");
    // The quotes in the name must be escaped on writing and come back unchanged.
    EXPECT_EQ (loaded.root["samples"][0]["name"].toString(), "Clap \"big\"");
    EXPECT_EQ ((double) loaded.root["samples"][0]["duration"], 0.25);

    // Rewriting replaces the whole file.
    ASSERT_TRUE (SampleCatalogue::write (file, {}));
    EXPECT_EQ (SampleCatalogue::load (file).root["samples"].size(), 0);
}

TEST (SampleCatalogue, theNameRevisionCountsOnlyWhenItIsAnInteger)
{
    // Anything but an integer counts as 0, the same as a missing property: the string "1" is not
    // converted, and 1.5 is not cut down to 1.
    EXPECT_EQ (SampleCatalogue::nameRevision (juce::JSON::parse ("{\"nameRevision\": 1}")), 1);
    EXPECT_EQ (SampleCatalogue::nameRevision (juce::JSON::parse ("{\"nameRevision\": \"1\"}")), 0);
    EXPECT_EQ (SampleCatalogue::nameRevision (juce::JSON::parse ("{\"nameRevision\": 1.5}")), 0);
    EXPECT_EQ (SampleCatalogue::nameRevision (juce::JSON::parse ("{}")), 0);
}
