#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

/** Recognises the sounds of the factory sample collection wherever they turn up (a library file,
    a new sample, a kit's embedded sample) and gives them their display names and stable ids.

    A sound is recognised only by its name key together with a fingerprint of its content; a name
    alone never renames anything. Every lookup is a binary search over constant, sorted tables.
*/
class ZureFactoryNames
{
public:
    struct Record
    {
        juce::uint64 nameKey;       // key of the sound's file name, extension included
        juce::uint64 id;            // stable and unique; shown as "zure:" + 16 hex digits
        const char* displayName;    // UTF-8, unique, without '.'
        const char* category;       // the collection the sound comes from
        const char* fileSha256;     // of the audio file, 64 lower-case hex digits
        const char* audioSha256;    // of the decoded audio (see audioFingerprint)
    };

    struct Path
    {
        juce::uint64 pathKey;       // key of the file's path below the sample library folder, "/" separated
        juce::uint32 recordIndex;
    };

    /** Records sorted strictly by nameKey and their paths sorted strictly by pathKey. */
    struct Table
    {
        const Record* records = nullptr;
        size_t numRecords = 0;
        const Path* paths = nullptr;
        size_t numPaths = 0;

        const Record* findName (juce::uint64 key) const noexcept;
        const Record* findPath (juce::uint64 key) const noexcept;
        juce::String historyKey (const juce::String& path) const;
        juce::String restoredName (const juce::String& name, const juce::AudioBuffer<float>& audio) const;
        bool normaliseTree (juce::ValueTree& kit) const;
    };

    /** The table compiled into the program. No factory sample collection ships with this build,
        so it holds no sounds. */
    static const Table& builtIn() noexcept;

    /** The first eight bytes, big-endian, of the SHA-256 of the lower-cased text's UTF-8 bytes. */
    static juce::uint64 key (const juce::String& text);

    /** "zure:" + the id as 16 lower-case hex digits, zero-padded: how a factory sound is named in
        histories and sample lists. */
    static juce::String idText (juce::uint64 id);

    /** SHA-256 in lower-case hex of the audio as little-endian float32, channel after channel. */
    static juce::String audioFingerprint (const juce::AudioBuffer<float>& audio);

    /** The built-in table's lookups. */
    static const Record* findName (juce::uint64 key) noexcept { return builtIn().findName (key); }
    static const Record* findPath (juce::uint64 key) noexcept { return builtIn().findPath (key); }

    /** "zure:" + the id of a factory sound inside a "sample library" folder, else the path unchanged. */
    static juce::String historyKey (const juce::String& path) { return builtIn().historyKey (path); }

    /** The display name (with the given name's extension) of a factory sound, else the name unchanged. */
    static juce::String restoredName (const juce::String& name, const juce::AudioBuffer<float>& audio)
    {
        return builtIn().restoredName (name, audio);
    }

    /** Renames the kit's embedded samples (its direct "Sample" children) that are factory sounds;
        true when a name changed. */
    static bool normaliseTree (juce::ValueTree& kit) { return builtIn().normaliseTree (kit); }

    /** The kit with its factory sample names: the kit itself when no name changes, else a renamed
        copy. Only its samples are copied to find out, so that a kit is not copied whole for nothing. */
    static juce::ValueTree named (const juce::ValueTree& kit);

    /** Embedded sample data longer than this is never decoded here. */
    static constexpr int maxDataCharacters = 138240000;
};
