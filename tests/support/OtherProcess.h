#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Runs one test of this test binary in a process of its own, for behaviour between processes
    (file locks, shared folders). The test named for the child skips itself unless the variable
    otherProcess::roleVariable is set, so a normal run passes over it.
*/
namespace otherProcess
{
inline constexpr const char* roleVariable = "ZURE_TEST_OTHER_PROCESS";

/** Starts the test binary running only testName, with roleVariable set to role and the given
    further "NAME=value" settings, outside any test sharding. Null when it could not start. */
std::unique_ptr<juce::ChildProcess> start (const juce::String& testName, const juce::String& role,
                                           const juce::StringArray& settings = {});

/** The role this process was started with; empty in the parent. */
juce::String role();

/** Waits for the child and returns its output when it passed; fails the calling test otherwise. */
bool finishedCleanly (juce::ChildProcess& child, juce::String& output);
} // namespace otherProcess
