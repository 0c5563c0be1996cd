#include "processor/ParameterGroupShortcut.h"

// The VST3 module links with --wrap for the framework's group search (see
// cmake/ZureVst3Module.cmake): every call to it lands here, takes the shortcut where it applies and
// the framework's search otherwise. Nothing else references this file, so only that link takes it
// in. A member function returning a class by value is called as a free function taking the object
// first, which lets these stand in for it.

using Groups = juce::Array<const juce::AudioProcessorParameterGroup*>;

Groups frameworkGroupsForParameter (const juce::AudioProcessorParameterGroup* tree, juce::AudioProcessorParameter* parameter)
    __asm__ ("__real__ZNK4juce28AudioProcessorParameterGroup21getGroupsForParameterEPNS_23AudioProcessorParameterE");

Groups groupsForParameter (const juce::AudioProcessorParameterGroup* tree, juce::AudioProcessorParameter* parameter)
    __asm__ ("__wrap__ZNK4juce28AudioProcessorParameterGroup21getGroupsForParameterEPNS_23AudioProcessorParameterE");

Groups groupsForParameter (const juce::AudioProcessorParameterGroup* tree, juce::AudioProcessorParameter* parameter)
{
    if (auto groups = shortcutGroupsForParameter (*tree, parameter))
        return std::move (*groups);
    return frameworkGroupsForParameter (tree, parameter);
}
