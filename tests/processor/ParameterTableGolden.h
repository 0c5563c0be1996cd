#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The host-facing parameter list as the stored-state contract fixes it, built without the
    production layout code so that the two can be compared. */
namespace parameterTable
{
constexpr int totalParameters = 19554;
constexpr int numVoices = 12;

enum class Kind { floating, choice, onOff, integer, unknown };

juce::String kindName (Kind);

/** One parameter as the host sees it. Defaults and range ends are plain values; a choice's
    default is its index, an on/off default is 0 or 1. */
struct Entry
{
    juce::String id;
    juce::String name;
    Kind kind = Kind::unknown;
    float start = 0.0f;
    float end = 1.0f;
    float skew = 1.0f;
    float interval = 0.0f;
    bool symmetricSkew = false;
    float defaultValue = 0.0f;
    int version = 0;
    juce::StringArray choices;
};

/** One generation's appended run of parameters. */
struct Block
{
    int first;
    int count;
    int version;
};

/** The generations' blocks in host order. */
const std::vector<Block>& generationBlocks();

struct Golden
{
    std::vector<Entry> entries;      // host order
    juce::StringArray placementFaults; // an index filled twice, out of range or never filled
};

/** Every parameter placed at the index its family's position formula gives. */
const Golden& golden();

/** Text of a first-generation float: three decimals below 100 in magnitude, else the
    shortest general form with at most six significant digits. */
juce::String firstGenerationText (double value);

/** The framework's text of a continuous float without a text function of its own. */
juce::String plainFloatText (double value);
} // namespace parameterTable
