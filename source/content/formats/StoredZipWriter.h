#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Writes a ZIP archive of stored entries one at a time, as each is ready, laid out as the
    framework's builder lays out an archive of stored files (the same header fields, the directory
    after the last entry), so that nothing needs to wait in files or memory until all entries are
    known. Entries and their checksums come from the caller: a soundbank's presets are packed and
    checked side by side, and put out in order.
*/
class StoredZipWriter
{
public:
    /** Writes to target from its current position; every entry gets the time given. */
    explicit StoredZipWriter (juce::OutputStream& target, juce::Time time = juce::Time::getCurrentTime());

    /** The CRC-32 a ZIP entry of these bytes carries. */
    static juce::uint32 checksum (const void* data, size_t size);

    /** Puts out one entry whose content is the bytes, with their checksum; false when the
        archive would pass what a ZIP without extensions holds (65,535 entries, 4 GiB). */
    bool add (const juce::String& name, const void* data, size_t size, juce::uint32 crc);

    /** Puts out the directory and the end record; false when the archive is too large for them. */
    bool finish();

private:
    struct Written
    {
        juce::String name;
        juce::uint32 crc = 0, size = 0, headerStart = 0;
    };

    void writeFields (const Written& entry);

    juce::OutputStream& target;
    const juce::int64 start;
    const juce::uint16 time, date;
    std::vector<Written> entries;
    bool fits = true;

    JUCE_DECLARE_NON_COPYABLE (StoredZipWriter)
};
