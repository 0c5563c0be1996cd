/*
 * Gives the process an empty home folder while the object lives, then restores the two environment
 * variables and deletes the folder.
 */
#include "support/FreshHome.h"

#include <cstdlib>

FreshHome::FreshHome()
{
    for (auto* saved : { &home, &config })
    {
        saved->name = saved == &home ? "HOME" : "XDG_CONFIG_HOME";
        const char* current = std::getenv (saved->name);
        // Remembers unset apart from empty, so the destructor can restore either.
        saved->was = current != nullptr;
        saved->value = saved->was ? juce::String::fromUTF8 (current) : juce::String();
    }

    // The random name keeps test processes that run at once out of each other's folders.
    folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zure-home-" + juce::Uuid().toString());
    folder.createDirectory();
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    // Programs that follow the XDG rules then fall back to .config under HOME, where userDirs()
    // writes.
    unsetenv ("XDG_CONFIG_HOME");
}

FreshHome::~FreshHome()
{
    for (const auto* saved : { &home, &config })
    {
        if (saved->was)
            setenv (saved->name, saved->value.toRawUTF8(), 1);
        else
            unsetenv (saved->name);
    }
    folder.deleteRecursively();
}

void FreshHome::userDirs (const juce::String& lines) const
{
    const auto file = folder.getChildFile (".config/user-dirs.dirs");
    file.getParentDirectory().createDirectory();
    file.replaceWithText (lines);
}
