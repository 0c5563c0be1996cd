#pragma once

#include <juce_core/juce_core.h>

/** Points the system temporary folder (TMPDIR) at a fresh folder for the object's lifetime, so
    that a test sees exactly what the code under test leaves there, whatever else runs on the
    machine. */
struct PrivateTempFolder
{
    PrivateTempFolder();
    ~PrivateTempFolder();

    juce::File folder;

    /** Names of everything left in the folder, sorted. */
    juce::StringArray leftovers() const;

private:
    juce::String previous;
    bool hadPrevious = false;

    JUCE_DECLARE_NON_COPYABLE (PrivateTempFolder)
};
