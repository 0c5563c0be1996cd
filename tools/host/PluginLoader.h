#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Finds and instantiates plug-ins the way a DAW does: scan the bundle for its plug-in types,
// create an instance from a description, lay out its buses and prepare it for processing.
class PluginLoader
{
public:
    PluginLoader();

    // The first plug-in type the bundle declares.
    juce::PluginDescription describeBundle (const juce::File& bundle);

    // Wall time of the last describeBundle: the library's first load, with the instance the scan
    // creates to query it.
    double scanMilliseconds() const { return lastScanMilliseconds; }

    std::unique_ptr<juce::AudioPluginInstance> createPreparedInstance (const juce::PluginDescription& description,
                                                                       double sampleRate, int blockSize);

    /** The two halves of createPreparedInstance, for a caller that looks at each. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance (const juce::PluginDescription& description,
                                                               double sampleRate, int blockSize);
    static void prepare (juce::AudioPluginInstance& instance, double sampleRate, int blockSize);

private:
    juce::AudioPluginFormatManager formats;
    double lastScanMilliseconds = 0.0;
};
