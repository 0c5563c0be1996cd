/*
 * Gives a test a uniquely named folder path and deletes whatever is there at the end. The
 * constructor only picks the path and creates nothing on disk. save() passes a tree from kit() to
 * the library, names() reads the library's slots in memory, and fileNames() looks at the disk
 * itself.
 */
#include "support/UserLibraryFolder.h"

UserLibraryFolder::UserLibraryFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("zure-user-library-" + juce::Uuid().toString()))
{
}

UserLibraryFolder::~UserLibraryFolder()
{
    folder.deleteRecursively();
}

juce::StringArray UserLibraryFolder::fileNames() const
{
    juce::StringArray names;
    // Subfolders are neither listed nor searched.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.add (file.getFileName());
    // The sort is case-sensitive and makes the result independent of the order in which the file
    // system lists files.
    names.sort (false);
    return names;
}

juce::ValueTree UserLibraryFolder::kit (const juce::String& name, double value)
{
    juce::ValueTree tree ("ZURE_DRUMS");
    tree.setProperty ("formatVersion", 12, nullptr);
    tree.setProperty ("kitName", name, nullptr);
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "swing", nullptr);
    param.setProperty ("value", value, nullptr);
    tree.appendChild (param, nullptr);
    return tree;
}

juce::String UserLibraryFolder::save (UserPresetLibrary& library, int& slot, const juce::String& name)
{
    // A slot outside the range, such as -1, goes with an empty id instead of an index beyond the
    // array. The id is copied before the write.
    const auto expected = juce::isPositiveAndBelow (slot, UserPresetLibrary::numSlots) ? library.ids[(size_t) slot] : juce::String();
    return library.write (slot, kit (name), expected, {}).getErrorMessage();
}

juce::StringArray UserLibraryFolder::names (const UserPresetLibrary& library)
{
    juce::StringArray names;
    for (const auto& stub : library.slots)
        names.add (stub.getProperty ("kitName").toString());
    return names;
}
