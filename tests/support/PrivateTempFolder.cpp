/*
 * Swaps TMPDIR for a new, uniquely named folder and puts the old setting back before deleting that
 * folder with its contents.
 */
#include "support/PrivateTempFolder.h"

#include <cstdlib>

PrivateTempFolder::PrivateTempFolder()
{
    const auto* current = std::getenv ("TMPDIR");
    hadPrevious = current != nullptr;
    // An unset variable and an empty one are told apart, so that the destructor can unset it again
    // instead of leaving it empty.
    previous = hadPrevious ? juce::String (current) : juce::String();

    // The parent folder is looked up before TMPDIR changes, so the new folder lies in the previous
    // temporary folder.
    folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zure-private-tmp-" + juce::Uuid().toString());
    folder.createDirectory();
    setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
}

PrivateTempFolder::~PrivateTempFolder()
{
    if (hadPrevious)
        setenv ("TMPDIR", previous.toRawUTF8(), 1);
    else
        unsetenv ("TMPDIR");
    folder.deleteRecursively();
}

juce::StringArray PrivateTempFolder::leftovers() const
{
    juce::StringArray names;
    // The search is not recursive: a subfolder is listed by name, its contents are not.
    for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (child.getFileName());
    names.sort (false);
    return names;
}
