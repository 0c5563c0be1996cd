#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The favourites and recently used items of one browser, shared by every instance of the plug-in
    on the machine through one small XML file. Every change re-reads the file under an
    inter-process lock, applies the one change and rewrites the file, so instances running side by
    side never lose each other's entries. Message thread only, per object.
*/
class ZureBrowseHistory
{
public:
    using KeyMapper = std::function<juce::String (const juce::String&)>;

    static constexpr int maxRecents = 24;
    static constexpr int maxKeyLength = 4096;
    static constexpr juce::int64 maxFileBytes = 1048576;

    /** Works out the file (prefix + "-" + list + ".xml" in the browsing folder) and reads it. The
        mapper, when set, is applied to every key read from the file. */
    ZureBrowseHistory (const juce::String& prefix, const juce::String& list, KeyMapper mapper = nullptr);

    /** ZURE_TEST_BROWSE_ROOT when it is set and not empty, else the user's browsing folder. */
    static juce::File folder();

    /** Reloads both lists from the file; a missing, damaged, foreign or oversized file gives
        empty lists. */
    void read();

    /** favourite: toggles the key in the favourites; otherwise moves it to the front of the
        recents. True when the file was written, and the lists then hold what it holds. False
        when the key is empty or longer than maxKeyLength, or another instance keeps the lock
        for 150 ms (nothing read, nothing changed); or, with the lists as the file holds them,
        when the change would grow the file past maxFileBytes or the file cannot be written. */
    bool update (const juce::String& key, bool favourite);

    /** The lock's name: one per history file, for every process on the machine. */
    juce::String lockName() const;

    /** The file's text for the two lists. */
    static juce::String fileText (const juce::StringArray& favourites, const juce::StringArray& recents);

    const juce::File file;
    juce::StringArray favourites; // file order, no duplicates
    juce::StringArray recents;    // most recent first, no duplicates, at most maxRecents
    const KeyMapper keyMapper;
};
