#pragma once

#include "content/presets/ZureFactoryNames.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** The sounds that the installed sample catalogues offer: every record checked, factory sounds
    under their display names and stable ids, duplicates dropped, at most 20,000, sorted by name.

    A plain value without locks or threads: each instance belongs to the thread that reads it (the
    sample browser's on the message thread, the sound roll's on its worker).
*/
class SampleLibrary
{
public:
    struct Entry
    {
        juce::String name, category, source, searchText, id;
        juce::File file;
        double duration = 0.0; // seconds
        int channels = 0;
    };

    static constexpr int maxEntries = 20000;

    static constexpr const char* tooLargeMessage = "A sample catalogue is too large.";
    static constexpr const char* unreadableMessage = "A sample catalogue could not be read.";
    static constexpr const char* cappedMessage = "Showing the first 20,000 sounds.";

    /** The upload inbox's folder below the library folder, and the collection its sounds form. */
    static constexpr const char* inboxName = "Wi-Fi Imports";

    /** Re-reads every root (see roots). When stopRequested says so the reading ends early and the
        list holds what was read until then. */
    void read (const std::function<bool()>& stopRequested = nullptr);

    /** The same with one root. */
    void read (const juce::File& root);

    /** The same with these roots in order, recognising factory sounds with the given table. */
    void readRoots (const juce::Array<juce::File>& roots, const ZureFactoryNames::Table& factoryNames,
                    const std::function<bool()>& stopRequested = nullptr);

    /** Indices into entries, ascending, of the entries whose category and source equal the given
        ones (an empty one matches all) and whose search text holds every whitespace-separated word
        of the text, in any case. */
    std::vector<int> find (const juce::String& text, const juce::String& category, const juce::String& source) const;

    /** The folder named by ZURE_DRUMS_TEST_SAMPLE_LIBRARY when it is set and not empty; else the
        user's sample library folder. Its "Wi-Fi Imports" sub-folder is the upload inbox. Pure path
        computation; creates nothing. */
    static juce::File directory();

    /** The upload inbox: directory()'s inboxName sub-folder. Creates nothing. */
    static juce::File inbox();

    /** The machine-wide sample library folder. */
    static juce::File sharedDirectory();

    /** The test folder alone when ZURE_DRUMS_TEST_SAMPLE_LIBRARY is set and not empty; else the
        user's folder, then the machine-wide one. */
    static juce::Array<juce::File> roots();

    std::vector<Entry> entries;

    /** The last problem met while reading, or the cap notice; empty when all went well. */
    juce::String message;
};
