#pragma once

#include "content/library/UserPresetLibrary.h"

/** A fresh User library folder for one test, removed afterwards, with what the tests of the
    library need to look at it from outside. */
struct UserLibraryFolder
{
    UserLibraryFolder();
    ~UserLibraryFolder();

    juce::File folder;

    juce::File index() const { return folder.getChildFile ("Library.xml"); }
    juce::String indexText() const { return index().loadFileAsString(); }

    /** Names of every file in the folder, hidden ones included, sorted. */
    juce::StringArray fileNames() const;

    /** A small kit tree with a name and one parameter value. */
    static juce::ValueTree kit (const juce::String& name, double value = 0.5);

    /** Writes a kit into the slot with the id the library last saw there; the failure text or "". */
    static juce::String save (UserPresetLibrary& library, int& slot, const juce::String& name);

    /** Names of the 99 stubs, "" for a free slot. */
    static juce::StringArray names (const UserPresetLibrary& library);

    JUCE_DECLARE_NON_COPYABLE (UserLibraryFolder)
};
