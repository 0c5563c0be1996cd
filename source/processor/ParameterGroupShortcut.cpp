#include "processor/ParameterGroupShortcut.h"

std::optional<juce::Array<const juce::AudioProcessorParameterGroup*>>
    shortcutGroupsForParameter (const juce::AudioProcessorParameterGroup& tree, juce::AudioProcessorParameter* parameter) noexcept
{
    if (parameter == nullptr)
        return std::nullopt;

    // The processor's index of a parameter is its place in the tree's depth-first order, so a
    // parameter of a flat root is the root's child at that index.
    const auto index = parameter->getParameterIndex();
    const auto children = tree.end() - tree.begin();
    if (index < 0 || index >= children || tree.begin()[index]->getParameter() != parameter)
        return std::nullopt;

    return juce::Array<const juce::AudioProcessorParameterGroup*>(); // in the root itself: no group
}
