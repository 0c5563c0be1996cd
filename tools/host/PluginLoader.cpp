/*
 * Turns a VST3 bundle on disk into an instance that is ready to process audio. A scan of the
 * bundle yields a description, the format manager builds an instance from it, and the instance
 * then gets its buses, rate and block size. The scan and the creation both rely on the one format
 * registered in the constructor. Failed checks throw HostError, so callers never get a null
 * instance.
 */
#include "PluginLoader.h"

#include "HostErrors.h"

PluginLoader::PluginLoader()
{
    // The manager takes ownership of the format. It has to be the first one added, because
    // describeBundle fetches it by index 0.
    formats.addFormat (new juce::VST3PluginFormat());
}

juce::PluginDescription PluginLoader::describeBundle (const juce::File& bundleOrLink)
{
    // The library inside a bundle is named after the bundle, so a link under another name has to
    // be followed to the real bundle before it can be loaded.
    const auto bundle = bundleOrLink.isSymbolicLink() ? bundleOrLink.getLinkedTarget() : bundleOrLink;

    if (! bundle.exists())
        throw HostError ("bundle not found: " + bundle.getFullPathName().toStdString());

    auto& format = *formats.getFormat (0);

    if (! format.fileMightContainThisPluginType (bundle.getFullPathName()))
        throw HostError ("not a VST3 bundle: " + bundle.getFullPathName().toStdString());

    juce::KnownPluginList knownPlugins;
    juce::OwnedArray<juce::PluginDescription> types;
    // The checks above throw before the timer starts, so a wrong path leaves the previous figure
    // in place.
    const auto scanStart = juce::Time::getMillisecondCounterHiRes();
    knownPlugins.scanAndAddFile (bundle.getFullPathName(), false, types, format);
    lastScanMilliseconds = juce::Time::getMillisecondCounterHiRes() - scanStart;

    if (types.isEmpty())
        throw HostError ("no plug-in types found in " + bundle.getFullPathName().toStdString());

    // Returned by value, because types owns the descriptions and deletes them when the function
    // ends.
    return *types.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::createPreparedInstance (const juce::PluginDescription& description,
                                                                                 double sampleRate, int blockSize)
{
    auto instance = createInstance (description, sampleRate, blockSize);
    prepare (*instance, sampleRate, blockSize);
    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::createInstance (const juce::PluginDescription& description,
                                                                         double sampleRate, int blockSize)
{
    juce::String error;
    auto instance = formats.createPluginInstance (description, sampleRate, blockSize, error);

    if (instance == nullptr)
        throw HostError ("could not instantiate " + description.name.toStdString()
                         + (error.isNotEmpty() ? ": " + error.toStdString() : std::string()));
    return instance;
}

void PluginLoader::prepare (juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
{
    // Plug-ins may start with auxiliary buses disabled; a host that renders everything turns them on.
    instance.enableAllBuses();
    // Stored before prepareToPlay, so that the processor already reports this rate and block size
    // while it prepares.
    instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);
}
