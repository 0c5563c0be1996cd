/*
 * Recognises built-in sounds that go under another name and gives them their display name. A
 * lower-cased name or path is hashed to a 64-bit key and found by binary search in a sorted table.
 * For names, that is only a candidate: the audio's SHA-256 must match the record too, so a user's
 * sample that happens to share a name keeps it. restoredName does this for a decoded buffer,
 * normaliseTree for samples embedded in a kit, and historyKey maps a library path to a stable id.
 */
#include "content/presets/ZureFactoryNames.h"

#include "engine/samples/EmbeddedAudio.h"

#include <juce_cryptography/juce_cryptography.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace
{
/** The name a recognised sound gets: its display name and the looked-up name's extension, if any. */
juce::String displayNameFor (const ZureFactoryNames::Record& record, const juce::String& lookedUp)
{
    // "a.b.wav" keeps ".wav", taken from the last dot with its original case; a name without a dot
    // gets the display name alone.
    const auto dot = lookedUp.lastIndexOfChar ('.');
    return juce::String::fromUTF8 (record.displayName) + (dot >= 0 ? lookedUp.substring (dot) : juce::String());
}
} // namespace

juce::String ZureFactoryNames::idText (juce::uint64 id)
{
    // Sixteen hex digits and the terminating null. Zero padding keeps every id the same length:
    // 255 becomes "zure:00000000000000ff".
    char digits[17] {};
    std::snprintf (digits, sizeof (digits), "%016" PRIx64, (std::uint64_t) id);
    return "zure:" + juce::String (digits);
}

const ZureFactoryNames::Table& ZureFactoryNames::builtIn() noexcept
{
    // Built on the first call and shared from then on; the language makes this initialisation
    // thread-safe.
    static const Table table;
    return table;
}

// Upper and lower case give the same key. The first eight digest bytes are read as a big-endian
// number, and the tables' keys must be made in exactly this way, or no lookup will match.
juce::uint64 ZureFactoryNames::key (const juce::String& text)
{
    const auto digest = juce::SHA256 (text.toLowerCase().toUTF8()).getRawData();
    return juce::ByteOrder::bigEndianInt64 (digest.getData());
}

// Hashes the samples channel after channel, not interleaved, as 32-bit little-endian floats; two
// channels of 100 frames make 800 bytes. The match is bit-exact, so any resampling or gain change
// gives another fingerprint. The sample rate is not part of it.
juce::String ZureFactoryNames::audioFingerprint (const juce::AudioBuffer<float>& audio)
{
    const auto frames = (size_t) audio.getNumSamples();
    juce::MemoryBlock bytes (frames * (size_t) audio.getNumChannels() * sizeof (float));
    auto* out = static_cast<char*> (bytes.getData());

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const auto* samples = audio.getReadPointer (channel);
        for (size_t i = 0; i < frames; ++i, out += sizeof (float))
        {
            // Copying through an integer reads the float's bits without breaking aliasing rules,
            // and the swap gives the same hash on big-endian machines.
            juce::uint32 bits = 0;
            std::memcpy (&bits, samples + i, sizeof (bits));
            bits = juce::ByteOrder::swapIfBigEndian (bits);
            std::memcpy (out, &bits, sizeof (bits));
        }
    }

    return juce::SHA256 (bytes).toHexString();
}

// Needs the records in ascending order of nameKey, as the search halves the range at each step.
const ZureFactoryNames::Record* ZureFactoryNames::Table::findName (juce::uint64 searched) const noexcept
{
    const auto* end = records + numRecords;
    const auto* found = std::lower_bound (records, end, searched,
                                          [] (const Record& record, juce::uint64 k) { return record.nameKey < k; });
    // lower_bound gives the first key that is not smaller, which may be a different key or the
    // end, so both are checked.
    return found != end && found->nameKey == searched ? found : nullptr;
}

const ZureFactoryNames::Record* ZureFactoryNames::Table::findPath (juce::uint64 searched) const noexcept
{
    const auto* end = paths + numPaths;
    const auto* found = std::lower_bound (paths, end, searched,
                                          [] (const Path& path, juce::uint64 k) { return path.pathKey < k; });
    // Besides a missing key, a path whose index lies outside the records counts as not found.
    if (found == end || found->pathKey != searched || found->recordIndex >= numRecords)
        return nullptr;
    return records + found->recordIndex;
}

juce::String ZureFactoryNames::Table::historyKey (const juce::String& path) const
{
    static const juce::String marker ("/sample library/");
    // The lower-cased copy serves only to find the position; the path itself is then cut.
    // "/x/Sample Library/Drums/a.wav" matches at 2 and leaves "Drums/a.wav", so the folder above
    // the library does not affect the key.
    const auto at = path.toLowerCase().lastIndexOf (marker);
    if (at < 0)
        return path;

    if (const auto* record = findPath (key (path.substring (at + marker.length()))))
        return idText (record->id);
    return path;
}

juce::String ZureFactoryNames::Table::restoredName (const juce::String& name, const juce::AudioBuffer<float>& audio) const
{
    const auto* record = findName (key (name));
    // The fingerprint is computed only after the name is found, which spares unknown names the
    // hash over the whole buffer.
    if (record == nullptr || audioFingerprint (audio) != juce::String (record->audioSha256))
        return name;
    return displayNameFor (*record, name);
}

namespace
{
const juce::Identifier& sampleType()
{
    static const juce::Identifier type ("Sample");
    return type;
}
} // namespace

juce::ValueTree ZureFactoryNames::named (const juce::ValueTree& kit)
{
    // A trial run on copies of the Sample children alone. If nothing would be renamed, the caller
    // gets the same tree back, not a copy, and the rest of the kit is never duplicated.
    juce::ValueTree samples (kit.getType());
    for (const auto& child : kit)
        if (child.hasType (sampleType()))
            samples.appendChild (child.createCopy(), nullptr);

    if (! normaliseTree (samples))
        return kit;

    // The second pass works on a full copy, so the kit passed in keeps its names.
    auto renamed = kit.createCopy();
    normaliseTree (renamed);
    return renamed;
}

bool ZureFactoryNames::Table::normaliseTree (juce::ValueTree& kit) const
{
    static const juce::Identifier nameProperty ("name"), dataProperty ("data");

    bool renamed = false;
    // A ValueTree is a handle to shared data, so setting a property on this copy changes the kit's
    // own child.
    for (auto child : kit)
    {
        if (! child.hasType (sampleType()))
            continue;

        // The name is looked up first, so that ordinary samples cost one digest of their name.
        const auto name = child.getProperty (nameProperty).toString();
        const auto* record = findName (key (name));
        if (record == nullptr)
            continue;

        const auto data = child.getProperty (dataProperty).toString();
        // The length limit is checked before any decoding, so that oversized data costs no memory
        // for its audio.
        if (data.length() > maxDataCharacters)
            continue;

        const auto size = embeddedAudio::checkedSize (data);
        juce::MemoryBlock audio;
        if (size < 0 || ! embeddedAudio::decode (data, (size_t) size, audio))
            continue;

        // The decoded bytes are hashed as they are and compared with the same field as
        // audioFingerprint, so they match a record only in that function's byte layout.
        if (juce::SHA256 (audio).toHexString() != juce::String (record->audioSha256))
            continue;

        const auto display = displayNameFor (*record, name);
        // A sample that already has its display name does not count as renamed, so named can
        // return such a kit unchanged.
        renamed = renamed || display != name;
        child.setProperty (nameProperty, display, nullptr);
    }
    return renamed;
}
