/*
 * Picks a folder at run time: a relative override counts from the current working directory, an
 * absolute one stands alone.
 */
#include "content/files/FolderOverride.h"

juce::File folderOrOverride (const char* variable, const juce::File& standard)
{
    const auto overridden = juce::SystemStats::getEnvironmentVariable (variable, {});
    return overridden.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (overridden) : standard;
}
