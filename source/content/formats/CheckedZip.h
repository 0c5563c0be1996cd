#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/** Reads a ZIP archive that comes from outside (a soundbank), with every field checked before it
    is used.

    The framework's reader reads the whole tail of the file after the offset the archive claims
    for its directory (a lying offset makes it read up to the whole file into memory), trusts each
    entry's sizes and offsets, and lets entries overlap. This reader takes an archive only when it
    is laid out as a ZIP writer lays it out: the directory at its end, found through the end record
    whose comment reaches exactly to the end of the file; at most maxEntries entries, each stored or
    deflated, not encrypted, without ZIP64 fields, with a unique UTF-8 name that its local header
    repeats, its data within the file before the directory, no two entries sharing bytes. Anything
    else refuses the whole archive.

    Entry names are only ever compared; nothing here creates a file, so a name cannot reach a path.
*/
class CheckedZip
{
public:
    struct Entry
    {
        juce::String name;
        /** Declared size of the content, and of the bytes in the archive. */
        juce::uint64 size = 0, storedSize = 0;
        juce::uint64 dataStart = 0;
        juce::uint32 crc = 0;
        bool deflated = false;
    };

    /** An entry's content, never more than its declared size. Content that does not match the
        entry (shorter or longer than declared, a wrong checksum, a broken deflate stream) ends
        before its last read, so a reader sees it cut short; intact() tells, once everything was
        read, that it matched. */
    class EntryStream : public juce::InputStream
    {
    public:
        EntryStream (const juce::File& archive, const Entry& entry);
        ~EntryStream() override;

        bool openedOk() const noexcept { return source.openedOk(); }
        bool intact() const noexcept { return delivered == entry.size && ! broken && checked; }

        juce::int64 getTotalLength() override { return (juce::int64) entry.size; }
        bool isExhausted() override { return broken || delivered == entry.size; }
        int read (void* destination, int maxBytes) override;
        juce::int64 getPosition() override { return (juce::int64) delivered; }
        bool setPosition (juce::int64 position) override { return position == (juce::int64) delivered; }

    private:
        int readStored (unsigned char* destination, int maxBytes);
        int readDeflated (unsigned char* destination, int maxBytes);
        /** After the last declared byte: the stored bytes used up, the checksum right. */
        void finish();

        const Entry entry;
        juce::FileInputStream source;
        struct Inflater;
        std::unique_ptr<Inflater> inflater;
        juce::uint64 consumed = 0, delivered = 0;
        unsigned long crc;
        bool broken = false, checked = false;

        JUCE_DECLARE_NON_COPYABLE (EntryStream)
    };

    /** Reads and checks the archive's directory; isValid() is false when anything is refused. */
    CheckedZip (const juce::File& archive, int maxEntries);

    bool isValid() const noexcept { return valid; }
    const std::vector<Entry>& entries() const noexcept { return list; }

    /** The entry of exactly this name, or null. */
    const Entry* find (const juce::String& name) const;

    /** A stream of the entry's content; check openedOk() before reading. */
    std::unique_ptr<EntryStream> open (const Entry& entry) const;

    /** The whole content of an entry of at most maxBytes; false when it is larger, cannot be read,
        or does not match its size and checksum. */
    bool readWhole (const Entry& entry, juce::uint64 maxBytes, juce::MemoryBlock& content) const;

private:
    bool read (int maxEntries);

    const juce::File file;
    std::vector<Entry> list;
    bool valid = false;
};
