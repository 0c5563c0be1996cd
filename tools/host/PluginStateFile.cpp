/*
 * Moves a processor's state to and from disk as raw bytes, and throws HostError when the state is
 * empty or the file cannot be read or written.
 */
#include "PluginStateFile.h"

#include "HostErrors.h"

void savePluginState (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // Stopping here protects an existing file: replaceWithData deletes its target when given zero
    // bytes.
    if (state.isEmpty())
        throw HostError ("the plug-in returned an empty state");

    if (! file.replaceWithData (state.getData(), state.getSize()))
        throw HostError ("could not write " + file.getFullPathName().toStdString());
}

void loadPluginState (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock state;

    if (! file.existsAsFile() || ! file.loadFileAsData (state))
        throw HostError ("could not read " + file.getFullPathName().toStdString());

    if (state.isEmpty())
        throw HostError ("state file is empty: " + file.getFullPathName().toStdString());

    processor.setStateInformation (state.getData(), (int) state.getSize());
}
