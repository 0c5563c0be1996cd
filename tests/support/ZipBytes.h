#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** ZIP archives put together field by field, so that a test can make a directory lie about any
    entry: its sizes, checksum, place or name. Without lies the result is an ordinary archive. */
namespace zipBytes
{
struct Entry
{
    juce::String name;
    juce::MemoryBlock data;
    bool deflated = false;

    /** What the directory claims where it lies; the truth where left empty. */
    std::optional<juce::uint32> size {}, storedSize {}, crc {}, offset {};
    /** The name the local header repeats, when it differs from the directory's. */
    std::optional<juce::String> localName {};
    /** False leaves the entry's local header and data out (its offset then points elsewhere). */
    bool written = true;
};

struct End
{
    std::optional<juce::uint16> entries;
    std::optional<juce::uint32> directorySize, directoryOffset;
    juce::String comment;
};

/** An entry's local header followed by its data, as an archive holds it. */
juce::MemoryBlock local (const Entry& entry);

/** Local headers and data in order, then the directory and the end record. */
juce::MemoryBlock archive (const std::vector<Entry>& entries, const End& end = {});

/** The data as a raw deflate stream, the form a deflated entry holds. */
juce::MemoryBlock deflate (const juce::MemoryBlock& data);

juce::MemoryBlock text (const juce::String& content);
} // namespace zipBytes
