#include "Plugin.h"

void Radir::enableSharedUserPresets (const juce::File& folder)
{
    const juce::ScopedLock lock (stateLock);
    library = std::make_unique<UserPresetLibrary> (folder);
}

bool Radir::refreshUserPresets (bool)
{
    return true;
}
