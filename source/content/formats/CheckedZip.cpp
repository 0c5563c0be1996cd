#include "content/formats/CheckedZip.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace
{
constexpr juce::uint32 endSignature = 0x06054b50, directorySignature = 0x02014b50, localSignature = 0x04034b50;
constexpr size_t endBytes = 22, directoryHeaderBytes = 46, localHeaderBytes = 30, maxCommentBytes = 65535;

/** Far more than 100 entries with the longest names and extra fields a writer uses. */
constexpr juce::uint64 maxDirectoryBytes = 1 << 20;

constexpr juce::uint16 storedMethod = 0, deflatedMethod = 8;

/** Encryption of the entry, strong encryption, an encrypted directory; and the flag saying the
    sizes and checksum follow the data instead of standing in the local header. */
constexpr juce::uint16 encryptionFlags = 1 | (1 << 6) | (1 << 13), dataDescriptorFlag = 1 << 3;

/** ZIP64 archives put this in a field and the real value elsewhere. */
constexpr juce::uint32 zip64Marker = 0xffffffff;

constexpr size_t readStep = 65536;

juce::uint16 u16 (const unsigned char* p) noexcept
{
    return (juce::uint16) (p[0] | (p[1] << 8));
}

juce::uint32 u32 (const unsigned char* p) noexcept
{
    return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
}

/** Exactly size bytes from the position; false when the file holds fewer. */
bool readAt (juce::FileInputStream& in, juce::uint64 position, void* destination, size_t size)
{
    return in.setPosition ((juce::int64) position) && in.read (destination, (int) size) == (int) size;
}

/** A name is non-empty UTF-8 without a zero byte. */
bool isName (const unsigned char* bytes, size_t length)
{
    const auto* text = reinterpret_cast<const char*> (bytes);
    return length > 0 && std::memchr (bytes, 0, length) == nullptr
           && juce::CharPointer_UTF8::isValidString (text, (int) length);
}

struct Range
{
    juce::uint64 start, end;
};
} // namespace

//==============================================================================
struct CheckedZip::EntryStream::Inflater
{
    Inflater() { ready = inflateInit2 (&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd (&stream);
    }

    z_stream stream {};
    bool ready = false, ended = false;
    juce::HeapBlock<unsigned char> input { readStep };
};

CheckedZip::EntryStream::EntryStream (const juce::File& archive, const Entry& entryToRead)
    : entry (entryToRead), source (archive), crc (crc32 (0, nullptr, 0))
{
    if (entry.deflated)
    {
        inflater = std::make_unique<Inflater>();
        broken = ! inflater->ready;
    }

    broken = broken || ! source.openedOk() || ! source.setPosition ((juce::int64) entry.dataStart);
}

CheckedZip::EntryStream::~EntryStream() = default;

int CheckedZip::EntryStream::read (void* destinationBuffer, int maxBytes)
{
    if (broken || maxBytes < 0)
        return 0;

    auto* destination = static_cast<unsigned char*> (destinationBuffer);
    const auto wanted = (int) std::min ((juce::uint64) maxBytes, entry.size - delivered);
    const int got = wanted == 0 ? 0 : entry.deflated ? readDeflated (destination, wanted) : readStored (destination, wanted);

    crc = crc32_z (crc, destination, (size_t) got);
    delivered += (juce::uint64) got;

    if (delivered == entry.size && ! checked)
        finish();

    // Content that does not match its entry never arrives whole: its reader sees it cut short.
    return broken ? 0 : got;
}

int CheckedZip::EntryStream::readStored (unsigned char* destination, int maxBytes)
{
    const int got = juce::jmax (0, source.read (destination, maxBytes));
    consumed += (juce::uint64) got;
    broken = got != maxBytes;
    return got;
}

int CheckedZip::EntryStream::readDeflated (unsigned char* destination, int maxBytes)
{
    auto& zlib = inflater->stream;
    zlib.next_out = destination;
    zlib.avail_out = (uInt) maxBytes;

    while (zlib.avail_out > 0 && ! inflater->ended && ! broken)
    {
        // The deflate data may not run on past the bytes the entry declares. With those used up,
        // zlib may still hold the last bits of the stream, so it is asked once more; without
        // progress it says so (Z_BUF_ERROR) and the entry is cut short.
        if (zlib.avail_in == 0 && consumed < entry.storedSize)
        {
            const auto chunk = (int) std::min ((juce::uint64) readStep, entry.storedSize - consumed);
            if (source.read (inflater->input.get(), chunk) != chunk)
            {
                broken = true;
                break;
            }
            consumed += (juce::uint64) chunk;
            zlib.next_in = inflater->input.get();
            zlib.avail_in = (uInt) chunk;
        }

        const int result = ::inflate (&zlib, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            inflater->ended = true;
        else if (result != Z_OK)
            broken = true;
    }

    const int produced = maxBytes - (int) zlib.avail_out;

    // Content that ends before its declared size is cut short.
    if (inflater->ended && delivered + (juce::uint64) produced < entry.size)
        broken = true;

    return produced;
}

void CheckedZip::EntryStream::finish()
{
    checked = true;

    if (entry.deflated && ! broken)
    {
        // The deflate stream must end exactly here, with every stored byte used.
        unsigned char beyond = 0;
        if (! inflater->ended && readDeflated (&beyond, 1) != 0)
            broken = true;
        broken = broken || ! inflater->ended || inflater->stream.avail_in != 0 || consumed != entry.storedSize;
    }

    broken = broken || crc != entry.crc;
}

//==============================================================================
CheckedZip::CheckedZip (const juce::File& archive, int maxEntries)
    : file (archive)
{
    valid = read (maxEntries);
    if (! valid)
        list.clear();
}

bool CheckedZip::read (int maxEntries)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    const auto fileSize = (juce::uint64) juce::jmax ((juce::int64) 0, in.getTotalLength());
    if (fileSize < endBytes)
        return false;

    const auto tailSize = (size_t) std::min (fileSize, (juce::uint64) (endBytes + maxCommentBytes));
    std::vector<unsigned char> tail (tailSize);
    if (! readAt (in, fileSize - tailSize, tail.data(), tailSize))
        return false;

    // The end record is the last one whose comment reaches exactly to the end of the file.
    const unsigned char* end = nullptr;
    for (size_t i = tailSize - endBytes + 1; i-- > 0;)
        if (u32 (&tail[i]) == endSignature && i + endBytes + u16 (&tail[i + 20]) == tailSize)
        {
            end = &tail[i];
            break;
        }

    if (end == nullptr)
        return false;

    const auto endPosition = fileSize - tailSize + (juce::uint64) (end - tail.data());
    const int entryCount = u16 (end + 10);
    const auto directorySize = u32 (end + 12), directoryOffset = u32 (end + 16);

    // One disk, every entry on it, and the directory right before the end record.
    if (u16 (end + 4) != 0 || u16 (end + 6) != 0 || u16 (end + 8) != entryCount || entryCount > maxEntries
        || directorySize == zip64Marker || directoryOffset == zip64Marker || directorySize > maxDirectoryBytes
        || (juce::uint64) directoryOffset + directorySize != endPosition)
        return false;

    std::vector<unsigned char> directory (directorySize);
    if (! readAt (in, directoryOffset, directory.data(), directorySize))
        return false;

    struct Header
    {
        const unsigned char* name;
        size_t nameLength;
        juce::uint16 method;
        juce::uint64 offset;
    };
    std::vector<Header> headers;
    size_t position = 0;

    for (int i = 0; i < entryCount; ++i)
    {
        if (directorySize - position < directoryHeaderBytes)
            return false;

        const auto* h = directory.data() + position;
        const auto flags = u16 (h + 8), method = u16 (h + 10);
        const size_t nameLength = u16 (h + 28);
        const size_t headerLength = directoryHeaderBytes + nameLength + u16 (h + 30) + u16 (h + 32);

        Entry entry;
        entry.crc = u32 (h + 16);
        entry.storedSize = u32 (h + 20);
        entry.size = u32 (h + 24);
        entry.deflated = method == deflatedMethod;
        const juce::uint64 offset = u32 (h + 42);

        if (u32 (h) != directorySignature || directorySize - position < headerLength
            || (flags & encryptionFlags) != 0 || (method != storedMethod && method != deflatedMethod)
            || u16 (h + 34) != 0 || entry.storedSize == zip64Marker || entry.size == zip64Marker
            || offset == zip64Marker || (method == storedMethod && entry.storedSize != entry.size)
            || ! isName (h + directoryHeaderBytes, nameLength))
            return false;

        entry.name = juce::String::fromUTF8 (reinterpret_cast<const char*> (h + directoryHeaderBytes), (int) nameLength);
        list.push_back (entry);
        headers.push_back ({ h + directoryHeaderBytes, nameLength, method, offset });
        position += headerLength;
    }

    if (position != directorySize)
        return false;

    // Each local header must agree with the directory, and each entry's bytes lie before the
    // directory, apart from every other entry's.
    std::vector<Range> ranges;
    for (size_t i = 0; i < list.size(); ++i)
    {
        auto& entry = list[i];
        const auto& header = headers[i];
        unsigned char local[localHeaderBytes];
        juce::HeapBlock<unsigned char> localName (header.nameLength);

        if (header.offset + localHeaderBytes > directoryOffset || ! readAt (in, header.offset, local, localHeaderBytes)
            || u32 (local) != localSignature || u16 (local + 8) != header.method
            || (u16 (local + 6) & encryptionFlags) != 0 || u16 (local + 26) != header.nameLength
            || ! readAt (in, header.offset + localHeaderBytes, localName.get(), header.nameLength)
            || std::memcmp (localName.get(), header.name, header.nameLength) != 0)
            return false;

        if ((u16 (local + 6) & dataDescriptorFlag) == 0
            && (u32 (local + 14) != entry.crc || u32 (local + 18) != entry.storedSize || u32 (local + 22) != entry.size))
            return false;

        entry.dataStart = header.offset + localHeaderBytes + header.nameLength + u16 (local + 28);
        if (entry.dataStart + entry.storedSize > directoryOffset)
            return false;

        ranges.push_back ({ header.offset, entry.dataStart + entry.storedSize });
    }

    std::sort (ranges.begin(), ranges.end(), [] (const Range& a, const Range& b) { return a.start < b.start; });
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].start < ranges[i - 1].end)
            return false;

    std::vector<juce::String> names;
    for (const auto& entry : list)
        names.push_back (entry.name);
    std::sort (names.begin(), names.end());
    return std::adjacent_find (names.begin(), names.end()) == names.end();
}

const CheckedZip::Entry* CheckedZip::find (const juce::String& name) const
{
    for (const auto& entry : list)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::unique_ptr<CheckedZip::EntryStream> CheckedZip::open (const Entry& entry) const
{
    return std::make_unique<EntryStream> (file, entry);
}

bool CheckedZip::readWhole (const Entry& entry, juce::uint64 maxBytes, juce::MemoryBlock& content) const
{
    if (entry.size > maxBytes)
        return false;

    auto stream = open (entry);
    if (! stream->openedOk())
        return false;

    content.setSize ((size_t) entry.size);
    size_t got = 0;

    // At least one read, so that an empty entry has its checks made too.
    do
    {
        const int n = stream->read (static_cast<char*> (content.getData()) + got, (int) (entry.size - got));
        if (n <= 0)
            break;
        got += (size_t) n;
    } while (got < entry.size);

    return got == entry.size && stream->intact();
}
