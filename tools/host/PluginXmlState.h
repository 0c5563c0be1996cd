#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>

// The plug-in's own state, when the plug-in writes it as the framework's binary XML, taken out of
// the VST3 component state that the hosting layer wraps around it, so that checks can read and
// change what the plug-in saved.
class PluginXmlState
{
public:
    // Takes the instance's current state; throws HostError when it holds no such XML.
    explicit PluginXmlState (juce::AudioProcessor& instance);

    juce::XmlElement& xml() { return *plugin; }

    // Hands the state, with any changes, back to the instance as a host restore would.
    void restoreInto (juce::AudioProcessor& instance) const;

private:
    std::unique_ptr<juce::XmlElement> hosted, plugin;
    juce::XmlElement* component = nullptr;
    juce::MemoryBlock trailer; // what the plug-in's wrapper stores after the XML
};

// Appends the child elements of the XML file's root to the root of the plug-in's state and restores it.
void appendToPluginState (juce::AudioProcessor& instance, const juce::File& xmlFile, std::ostream& out);

// Prints the root attributes of the plug-in's state, the number of each kind of child and every child
// that is not a "PARAM", one line each with its first inner element; attribute values longer than 64
// characters are shown as their SHA-256 and length.
void printPluginState (juce::AudioProcessor& instance, std::ostream& out);
