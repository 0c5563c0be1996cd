#pragma once

#include <juce_core/juce_core.h>

/** A home folder of a fresh account for the object's lifetime: HOME points at a new empty folder
    (no Music, no Documents, no desktop settings) and XDG_CONFIG_HOME is unset. Both come back as
    they were afterwards. */
struct FreshHome
{
    FreshHome();
    ~FreshHome();

    juce::File folder;

    /** Writes the desktop's user-dirs file with these lines below ~/.config. */
    void userDirs (const juce::String& lines) const;

private:
    struct Saved
    {
        const char* name;
        bool was;
        juce::String value;
    };
    Saved home, config;

    JUCE_DECLARE_NON_COPYABLE (FreshHome)
};
