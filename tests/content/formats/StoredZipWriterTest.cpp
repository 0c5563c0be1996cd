/*
 * Writes four entries to memory through StoredZipWriter, finishes the archive, and first compares
 * its bytes with those the framework's zip builder makes from the same entries and time. The bytes
 * then go to a file on disk, which both CheckedZip and juce::ZipFile open. Each entry is looked up
 * by its index, so both readers have to list entries in the order they were added.
 */
#include "content/formats/CheckedZip.h"
#include "content/formats/StoredZipWriter.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock bytesOf (const juce::String& text)
{
    // The length counts UTF-8 bytes without the terminating zero, so "short" gives 5 bytes.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace

// Entries put out one at a time read back, name, size, checksum and content, through the checked
// reader and the framework's reader alike, and the layout is the framework builder's own.
TEST (StoredZipWriter, anArchiveWrittenEntryByEntryReadsBackWithEveryReader)
{
    const testAudio::Folder scratch;
    juce::MemoryBlock large (300000);
    // Each byte is 138 more than the last, modulo 251 (0, 138, 25, ...), so the pattern repeats
    // only every 251 bytes and a shifted or lost byte shows.
    for (size_t i = 0; i < large.getSize(); ++i)
        large[i] = (char) (i * 7919 % 251);
    const std::vector<std::pair<juce::String, juce::MemoryBlock>> entries = {
        { "preset-001.radizeved", large },
        { "empty.radizeved", {} },
        { juce::String::fromUTF8 ("n\xc3\xa4me.radizeved"), bytesOf ("short") },
        { "Soundbank.xml", bytesOf ("<ZURE_DRUMS_SOUNDBANK version=\"1\"/>") },
    };

    // On the even second the framework's builder (which does not halve the seconds) writes the
    // same bytes.
    const juce::Time when (2026, 11, 18, 6, 30, 0);
    juce::MemoryOutputStream written;
    StoredZipWriter archive (written, when);
    for (const auto& [name, data] : entries)
        ASSERT_TRUE (archive.add (name, data.getData(), data.getSize(), StoredZipWriter::checksum (data.getData(), data.getSize())));
    ASSERT_TRUE (archive.finish());

    juce::ZipFile::Builder builder;
    // Level 0 stores the data uncompressed, as the writer does; the builder takes ownership of the
    // stream.
    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), 0, name, when);
    juce::MemoryOutputStream built;
    ASSERT_TRUE (builder.writeToStream (built, nullptr));
    EXPECT_EQ (written.getMemoryBlock(), built.getMemoryBlock());

    const auto file = scratch.file ("Written.zip");
    ASSERT_TRUE (file.replaceWithData (written.getData(), written.getDataSize()));
    const CheckedZip checked (file, 100);
    ASSERT_TRUE (checked.isValid());
    // The counts are asserted, not just expected, because the loop below indexes both readers by
    // i.
    ASSERT_EQ (checked.entries().size(), entries.size());
    juce::ZipFile framework (file);
    ASSERT_EQ (framework.getNumEntries(), (int) entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& [name, data] = entries[i];
        const auto& entry = checked.entries()[i];
        EXPECT_EQ (entry.name, name);
        EXPECT_FALSE (entry.deflated);
        juce::MemoryBlock content;
        EXPECT_TRUE (checked.readWhole (entry, 1 << 20, content)) << name;
        EXPECT_EQ (content, data) << name;

        juce::MemoryBlock viaFramework;
        // The caller owns the stream the framework returns, so the temporary unique_ptr frees it
        // after the read.
        std::unique_ptr<juce::InputStream> (framework.createStreamForEntry ((int) i))->readIntoMemoryBlock (viaFramework);
        EXPECT_EQ (viaFramework, data) << name;
        EXPECT_EQ (framework.getEntry ((int) i)->fileTime.getYear(), 2026);
    }
}
