#include "content/UserPresetLibrary.h"

juce::File UserPresetLibrary::defaultDirectory()
{
    const auto overridden = juce::SystemStats::getEnvironmentVariable ("ZURE_DRUMS_TEST_PRESET_LIBRARY", {});
    if (overridden.isNotEmpty())
        return juce::File (overridden);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("Vozi Vorev/ZURE DRUMS/User Presets");
}
