#include "support/OtherProcess.h"

#include <gtest/gtest.h>

namespace otherProcess
{
std::unique_ptr<juce::ChildProcess> start (const juce::String& testName, const juce::String& role,
                                           const juce::StringArray& settings)
{
    // env(1) sets the child's variables without touching this process's own, and drops the
    // sharding that ctest gave the parent, which could otherwise assign the test elsewhere.
    juce::StringArray arguments { "env", "-u", "GTEST_TOTAL_SHARDS", "-u", "GTEST_SHARD_INDEX",
                                  juce::String (roleVariable) + "=" + role };
    arguments.addArray (settings);
    arguments.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    arguments.add ("--gtest_filter=" + testName);

    auto child = std::make_unique<juce::ChildProcess>();
    if (! child->start (arguments))
        return nullptr;
    return child;
}

juce::String role()
{
    return juce::SystemStats::getEnvironmentVariable (roleVariable, {});
}

bool finishedCleanly (juce::ChildProcess& child, juce::String& output)
{
    output = child.readAllProcessOutput();
    const bool finished = child.waitForProcessToFinish (30000);
    EXPECT_TRUE (finished) << output;
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    return finished && child.getExitCode() == 0;
}
} // namespace otherProcess
