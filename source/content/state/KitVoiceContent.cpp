/*
 * Converts between the voices' tables and samples held in memory and the "Table" and "Sample"
 * children of a kit tree. Reading starts at fromKit, which routes each child by type and voice to
 * tableFromTree or to DrumSample's own reader. Writing starts at appendTo, which gets its children
 * from tableTree and from the samples themselves. tableTree and tableFromTree mirror each other's
 * byte layout, so a change to one needs the same change in the other.
 */
#include "content/state/KitVoiceContent.h"

#include "content/state/KitLimits.h"
#include "content/formats/StoredNumber.h"
#include "content/presets/ZureFactoryNames.h"
#include "engine/samples/EmbeddedAudio.h"

#include <algorithm>
#include <cstring>

namespace
{
const juce::Identifier tableType ("Table"), sampleType ("Sample"), voiceProperty ("voice"), nameProperty ("name"),
    dataProperty ("data");

constexpr size_t cycleBytes = zevividoz::CustomTable::cycleLength * sizeof (float);
} // namespace

KitVoiceContent KitVoiceContent::fromKit (const juce::ValueTree& kit)
{
    KitVoiceContent content;

    for (const auto& child : kit)
    {
        const bool isTable = child.hasType (tableType);
        if (! isTable && ! child.hasType (sampleType))
            continue;

        const int voice = voiceOf (child);
        if (voice < 0 || voice >= numVoices)
            continue;

        // A later child for the same voice wins; a refused table leaves the one before in place.
        if (isTable)
        {
            if (auto table = tableFromTree (child))
                content.tables[(size_t) voice] = std::move (table);
        }
        else
        {
            juce::String ignored;
            // Assigned without a check, unlike the table above: whatever a later child yields,
            // null included, replaces the voice's earlier sample.
            content.samples[(size_t) voice] = DrumSample::fromTree (child, ZureFactoryNames::restoredName, ignored);
        }
    }

    return content;
}

bool KitVoiceContent::appendTo (juce::ValueTree& kit, const progressStreams::Report& report) const
{
    const auto count = [] (const auto& objects)
    {
        return (int) std::count_if (objects.begin(), objects.end(), [] (const auto& object) { return object != nullptr; });
    };
    // Counted up front so the reported fraction ends at exactly 1: with two tables and three
    // samples the first report is 0.2. With nothing to append, the division by this total never
    // runs.
    const int total = count (tables) + count (samples);
    int appended = 0;
    const auto append = [&] (juce::ValueTree child)
    {
        // The child joins the kit before the report is asked, so a stop leaves the kit partly
        // filled and the caller must not use it as complete.
        kit.appendChild (child, nullptr);
        return report == nullptr || report ((double) ++appended / (double) total);
    };

    for (int v = 0; v < numVoices; ++v)
        if (const auto& table = tables[(size_t) v])
            if (! append (tableTree (v, *table)))
                return false;

    for (int v = 0; v < numVoices; ++v)
        if (const auto& sample = samples[(size_t) v])
            if (! append (sample->tree (v)))
                return false;

    return true;
}

juce::ValueTree KitVoiceContent::tableTree (int voice, const zevividoz::CustomTable& table)
{
    juce::MemoryBlock data (table.cycles.size() * cycleBytes);
    auto* out = static_cast<char*> (data.getData());

    for (const auto& cycle : table.cycles)
        for (const float value : cycle)
        {
            juce::uint32 bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            bits = juce::ByteOrder::swapIfBigEndian (bits);
            std::memcpy (out, &bits, sizeof (bits));
            out += sizeof (bits);
        }

    juce::ValueTree child (tableType);
    child.setProperty (voiceProperty, voice, nullptr);
    child.setProperty (nameProperty, table.name, nullptr);
    child.setProperty (dataProperty, embeddedAudio::encode (data.getData(), data.getSize()), nullptr);
    return child;
}

// Clamping to one step beyond either end keeps a wrong voice wrong: with 12 voices, 40 becomes 12
// and -7 becomes -1, and fromKit skips both. Clamping to 0..11 would give them to a real voice.
int KitVoiceContent::voiceOf (const juce::ValueTree& child)
{
    // A writer may leave out a voice of 0, which the framework reads as 0.
    return storedNumber::clamped (child.getProperty (voiceProperty, 0), -1, numVoices, -1);
}

bool KitVoiceContent::tableData (const juce::ValueTree& child, juce::MemoryBlock& data)
{
    const auto text = child.getProperty (dataProperty).toString();
    const auto size = embeddedAudio::checkedSize (text);
    // Tested on the size alone, before anything is decoded. The sign comes first because a
    // negative size would turn huge in the unsigned casts.
    if (size <= 0 || (juce::uint64) size > kitLimits::largestTableBytes || (size_t) size % cycleBytes != 0)
        return false;

    return embeddedAudio::decode (text, (size_t) size, data);
}

std::shared_ptr<const zevividoz::CustomTable> KitVoiceContent::tableFromTree (const juce::ValueTree& child)
{
    juce::MemoryBlock data;
    if (! tableData (child, data))
        return nullptr;

    // tableData lets only whole cycles through, so the division leaves no remainder.
    std::vector<zevividoz::CustomTable::Cycle> cycles (data.getSize() / cycleBytes);
    const auto* in = static_cast<const char*> (data.getData());
    for (auto& cycle : cycles)
        for (float& value : cycle)
        {
            juce::uint32 bits = 0;
            std::memcpy (&bits, in, sizeof (bits));
            bits = juce::ByteOrder::swapIfBigEndian (bits);
            std::memcpy (&value, &bits, sizeof (bits));
            in += sizeof (bits);
        }

    return zevividoz::CustomTable::fromCycles (std::move (cycles), child.getProperty (nameProperty).toString());
}
