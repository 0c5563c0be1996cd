#include "Plugin.h"

void Radir::getStateInformation (juce::MemoryBlock& destData)
{
    flushPerformance();

    const juce::ScopedLock lock (stateLock);
    auto state = parameters.copyState();

    juce::ValueTree view ("EditorView");
    view.setProperty ("width", editorWidth.load(), nullptr);
    view.setProperty ("height", editorHeight.load(), nullptr);
    state.appendChild (view, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void Radir::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;

    const juce::ScopedLock lock (stateLock);
    auto state = juce::ValueTree::fromXml (*xml);
    const auto view = state.getChildWithName ("EditorView");
    if (view.isValid())
    {
        editorWidth.store ((int) view.getProperty ("width", 0));
        editorHeight.store ((int) view.getProperty ("height", 0));
        state.removeChild (view, nullptr);
    }

    parameters.replaceState (state);
}
