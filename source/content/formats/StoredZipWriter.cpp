/*
 * Streams a ZIP archive of uncompressed entries: add puts out a local header, the name and the
 * bytes, and remembers what the directory must repeat; finish then writes the directory and the
 * end record from that list. Offsets count from where the target stood at construction, so the
 * archive may follow other data. Once a limit is passed, fits stays false and both methods return
 * false from then on.
 */
#include "content/formats/StoredZipWriter.h"

#include <zlib.h>

#include <limits>

namespace
{
constexpr juce::uint64 largestOffset = std::numeric_limits<juce::uint32>::max();
constexpr size_t mostEntries = std::numeric_limits<juce::uint16>::max();

juce::uint16 dosTime (juce::Time t)
{
    // Seconds are halved to fit five bits: 13:45:31 gives 15 + (45 << 5) + (13 << 11) = 28079.
    return (juce::uint16) (t.getSeconds() / 2 + (t.getMinutes() << 5) + (t.getHours() << 11));
}

juce::uint16 dosDate (juce::Time t)
{
    // getMonth counts from 0, hence the + 1; years before 1980 become 1980.
    return (juce::uint16) (t.getDayOfMonth() + ((t.getMonth() + 1) << 5) + (juce::jmax (0, t.getYear() - 1980) << 9));
}
} // namespace

StoredZipWriter::StoredZipWriter (juce::OutputStream& targetToUse, juce::Time when)
    : target (targetToUse), start (targetToUse.getPosition()), time (dosTime (when)), date (dosDate (when))
{
}

juce::uint32 StoredZipWriter::checksum (const void* data, size_t size)
{
    return (juce::uint32) crc32_z (crc32_z (0, nullptr, 0), static_cast<const Bytef*> (data), size);
}

// Shared by the local header and the directory so that the two agree; size goes out twice because
// stored data is as long packed as unpacked.
void StoredZipWriter::writeFields (const Written& entry)
{
    target.writeShort (10);                 // version needed: stored entries
    target.writeShort ((short) (1 << 11));  // names in UTF-8
    target.writeShort (0);                  // stored
    target.writeShort ((short) time);
    target.writeShort ((short) date);
    target.writeInt ((int) entry.crc);
    target.writeInt ((int) entry.size);
    target.writeInt ((int) entry.size);
    target.writeShort ((short) (entry.name.getNumBytesAsUTF8()));
    target.writeShort (0);                  // no extra field
}

bool StoredZipWriter::add (const juce::String& name, const void* data, size_t size, juce::uint32 crc)
{
    const auto headerStart = (juce::uint64) (target.getPosition() - start);
    // 30 is the fixed part of a local header. Testing before any output leaves the target
    // untouched by a refused entry, and makes the 32-bit casts below lossless.
    fits = fits && entries.size() < mostEntries && headerStart + 30 + name.getNumBytesAsUTF8() + size <= largestOffset;
    if (! fits)
        return false;

    entries.push_back ({ name, crc, (juce::uint32) size, (juce::uint32) headerStart });
    const auto& entry = entries.back();
    target.writeInt (0x04034b50);
    writeFields (entry);
    target.write (name.toRawUTF8(), name.getNumBytesAsUTF8());
    target.write (data, size);
    return true;
}

bool StoredZipWriter::finish()
{
    const auto directoryStart = (juce::uint64) (target.getPosition() - start);
    for (const auto& entry : entries)
    {
        target.writeInt (0x02014b50);
        target.writeShort (0x0014);         // made by: the version of the format
        writeFields (entry);
        target.writeShort (0);              // comment
        target.writeShort (0);              // disk
        target.writeShort (0);              // internal attributes
        target.writeInt (0);                // external attributes
        target.writeInt ((int) entry.headerStart);
        target.write (entry.name.toRawUTF8(), entry.name.getNumBytesAsUTF8());
    }
    // The directory itself can cross the limit; it is already written by then, so false leaves the
    // target without an end record.
    const auto directoryEnd = (juce::uint64) (target.getPosition() - start);
    fits = fits && directoryEnd <= largestOffset;
    if (! fits)
        return false;

    target.writeInt (0x06054b50);
    target.writeShort (0);
    target.writeShort (0);
    target.writeShort ((short) entries.size());
    target.writeShort ((short) entries.size());
    target.writeInt ((int) (directoryEnd - directoryStart));
    target.writeInt ((int) directoryStart);
    target.writeShort (0);                  // no comment
    return true;
}
