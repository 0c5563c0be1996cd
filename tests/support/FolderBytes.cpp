/*
 * Reads each file whole into a map sorted by relative path; folders themselves make no entry.
 */
#include "support/FolderBytes.h"

std::map<juce::String, juce::MemoryBlock> folderBytes (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        files[file.getRelativePathFrom (folder)] = bytes;
    }
    return files;
}
