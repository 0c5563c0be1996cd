#include "Plugin.h"
#include "processor/ParameterIndex.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string_view idOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.paramID.toRawUTF8();
}
} // namespace

TEST (ParameterIndex, findsEveryParameterOfTheProcessorByItsID)
{
    Radir radir;
    const ParameterIndex index (radir.learnParameters);
    ASSERT_EQ (radir.learnParameters.size(), (size_t) numParameters);

    for (auto* parameter : radir.learnParameters)
    {
        ASSERT_EQ (index.find (idOf (*parameter)), parameter) << parameter->paramID;
        ASSERT_EQ (index.find (idOf (*parameter)), radir.parameters.getParameter (parameter->paramID));
    }
}

TEST (ParameterIndex, findsNothingForIDsThatNameNoParameter)
{
    Radir radir;
    const ParameterIndex index (radir.learnParameters);

    // Prefixes and extensions of real IDs, other cases, and IDs past the last voice and step.
    for (const char* unknown : { "", "v1_s1", "v1_s1onn", "v1_s1o", "V1_s1on", "v12_s0on", "v0_s256on", "kit_",
                                 "bpm ", " bpm", "Bpm", "v0_" })
        EXPECT_EQ (index.find (unknown), nullptr) << unknown;

    // The lookups compare the bytes they are given, not up to a terminating zero.
    const std::string withTail = "bpmXYZ";
    EXPECT_EQ (index.find (std::string_view (withTail).substr (0, 3)), radir.parameters.getParameter ("bpm"));
    EXPECT_EQ (index.find (std::string_view ("bpm\0", 4)), nullptr);
}

TEST (ParameterIndex, anEmptyIndexFindsNothing)
{
    const ParameterIndex index ({});
    for (const char* unknown : { "", "bpm", "v0_s0on" })
        EXPECT_EQ (index.find (unknown), nullptr) << unknown;
}
