/*
 * Builds archives in memory, with a true value computed for each field that has no override. The
 * local header and the directory record share their middle fields through header, so an overridden
 * size, storedSize or crc appears in both, while offset affects only the directory and localName
 * only the local header. archive notes where each entry starts as it writes the data, because the
 * directory that follows needs those positions.
 */
#include "support/ZipBytes.h"

#include <zlib.h>

namespace zipBytes
{
namespace
{
// Taken over the data before deflating, as the format asks, even for a deflated entry.
juce::uint32 checksum (const juce::MemoryBlock& data)
{
    return (juce::uint32) crc32 (0, static_cast<const Bytef*> (data.getData()), (uInt) data.getSize());
}

juce::MemoryBlock stored (const Entry& entry)
{
    return entry.deflated ? deflate (entry.data) : entry.data;
}

// The caller writes the signature first, and the name later, since the directory record has
// further fields in between. bytes is the data as stored, so for a deflated entry its size differs
// from that of entry.data.
void header (juce::MemoryOutputStream& out, const Entry& entry, const juce::MemoryBlock& bytes, const juce::String& name)
{
    out.writeShort (20);                          // version needed
    out.writeShort (0);                           // flags
    out.writeShort (entry.deflated ? 8 : 0);      // method
    out.writeInt (0);                             // time and date
    out.writeInt ((int) entry.crc.value_or (checksum (entry.data)));
    out.writeInt ((int) entry.storedSize.value_or ((juce::uint32) bytes.getSize()));
    out.writeInt ((int) entry.size.value_or ((juce::uint32) entry.data.getSize()));
    // Counted in bytes, not characters: "é" takes 2.
    out.writeShort ((short) name.getNumBytesAsUTF8());
    out.writeShort (0);                           // extra field
}
} // namespace

juce::MemoryBlock deflate (const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream out;
    {
        // Negative window bits leave out the zlib header and trailer. The inner scope matters:
        // destroying the compressor flushes the last of the stream into out before it is read.
        juce::GZIPCompressorOutputStream raw (out, 6, -15);
        raw.write (data.getData(), data.getSize());
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock text (const juce::String& content)
{
    return { content.toRawUTF8(), content.getNumBytesAsUTF8() };
}

juce::MemoryBlock local (const Entry& entry)
{
    const auto bytes = stored (entry);
    const auto name = entry.localName.value_or (entry.name);
    juce::MemoryOutputStream out;
    // writeInt is little-endian, so this comes out as the bytes 50 4b 03 04, which begin with
    // "PK".
    out.writeInt (0x04034b50);
    header (out, entry, bytes, name);
    out.write (name.toRawUTF8(), name.getNumBytesAsUTF8());
    out << bytes;
    return out.getMemoryBlock();
}

juce::MemoryBlock archive (const std::vector<Entry>& entries, const End& end)
{
    juce::MemoryOutputStream out;
    std::vector<juce::uint32> offsets;
    for (const auto& entry : entries)
    {
        // Noted even for an entry that is left out, which then points at whatever comes next: the
        // following entry or the directory.
        offsets.push_back ((juce::uint32) out.getPosition());
        if (entry.written)
            out << local (entry);
    }

    const auto directoryStart = (juce::uint32) out.getPosition();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        out.writeInt (0x02014b50);
        out.writeShort (20);                      // version made by
        header (out, entry, stored (entry), entry.name);
        out.writeShort (0);                       // comment
        out.writeShort (0);                       // disk
        out.writeShort (0);                       // internal attributes
        out.writeInt (0);                         // external attributes
        out.writeInt ((int) entry.offset.value_or (offsets[i]));
        out.write (entry.name.toRawUTF8(), entry.name.getNumBytesAsUTF8());
    }
    // Measured before the end record is written, so it covers the directory records alone.
    const auto directorySize = (juce::uint32) out.getPosition() - directoryStart;

    // Entries left out of the data still count, as they have a directory record. The value goes
    // out twice, for this disk and for the whole archive.
    const auto count = end.entries.value_or ((juce::uint16) entries.size());
    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) count);
    out.writeShort ((short) count);
    out.writeInt ((int) end.directorySize.value_or (directorySize));
    out.writeInt ((int) end.directoryOffset.value_or (directoryStart));
    out.writeShort ((short) end.comment.getNumBytesAsUTF8());
    out.write (end.comment.toRawUTF8(), end.comment.getNumBytesAsUTF8());
    return out.getMemoryBlock();
}
} // namespace zipBytes
