#include "Plugin.h"
#include "processor/ParameterGroupShortcut.h"
#include "support/InertProcessor.h"

#include <gtest/gtest.h>

namespace
{
/** A processor with parameters in its root and in a group: a, then group g with b and c, then d. */
struct MixedTreeProcessor : InertProcessor
{
    MixedTreeProcessor()
    {
        addParameter (new juce::AudioParameterFloat ({ "a", 1 }, "a", 0.0f, 1.0f, 0.0f));
        auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("g", "g", "|");
        group->addChild (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "b", 1 }, "b", 0.0f, 1.0f, 0.0f),
                         std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "c", 1 }, "c", 0.0f, 1.0f, 0.0f));
        addParameterGroup (std::move (group));
        addParameter (new juce::AudioParameterFloat ({ "d", 1 }, "d", 0.0f, 1.0f, 0.0f));
    }
};
} // namespace

TEST (ParameterGroupShortcut, answersAsTheFrameworkForTheProcessorsParameters)
{
    Radir radir;
    const auto& tree = radir.getParameterTree();
    const auto& parameters = radir.getParameters();
    ASSERT_EQ (parameters.size(), numParameters);

    // The framework's answer costs a walk of the tree each; a spread of them stands for the rest.
    for (int i = 0; i < parameters.size(); i += i < 16 || i > parameters.size() - 16 ? 1 : 97)
    {
        const auto shortcut = shortcutGroupsForParameter (tree, parameters[i]);
        ASSERT_TRUE (shortcut.has_value()) << i;
        EXPECT_EQ (*shortcut, tree.getGroupsForParameter (parameters[i])) << i;
    }
}

TEST (ParameterGroupShortcut, leavesGroupedTreesToTheFramework)
{
    MixedTreeProcessor processor;
    const auto& tree = processor.getParameterTree();
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 4);

    const auto first = shortcutGroupsForParameter (tree, parameters[0]);
    ASSERT_TRUE (first.has_value());
    EXPECT_TRUE (first->isEmpty());

    // Inside the group, and in the root behind it: not where the shortcut looks.
    for (int i : { 1, 2, 3 })
        EXPECT_FALSE (shortcutGroupsForParameter (tree, parameters[i]).has_value()) << i;
    EXPECT_FALSE (shortcutGroupsForParameter (tree, nullptr).has_value());

    juce::AudioParameterFloat stranger ({ "s", 1 }, "s", 0.0f, 1.0f, 0.0f);
    EXPECT_FALSE (shortcutGroupsForParameter (tree, &stranger).has_value());
}
