#pragma once

#include "ParameterTableGolden.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace parameterTable
{
/** What the host sees of a live parameter, in the golden table's terms. */
Entry observe (const juce::AudioProcessorParameter&);

/** The text the host must show at a plain value, by the golden entry's kind and generation. */
juce::String expectedText (const Entry& golden, float plain);

/** Whether two plain values agree within the relative tolerance of the comparison. */
bool nearlyEqual (float expected, float actual);

/** Collects mismatches as one test failure each, but lists at most a few per field so that
    a shifted block shows up as a short, readable report rather than thousands of lines. */
class MismatchReport
{
public:
    explicit MismatchReport (int listedPerField = 20) : shownPerField (listedPerField) {}
    ~MismatchReport();

    void add (int index, const juce::String& id, const juce::String& field,
              const juce::String& expected, const juce::String& actual);

    template <typename Value>
    void compare (int index, const juce::String& id, const juce::String& field,
                  const Value& expected, const Value& actual)
    {
        if (! (expected == actual))
            add (index, id, field, juce::String (expected), juce::String (actual));
    }

private:
    int shownPerField;
    std::map<juce::String, int> counts;
};
} // namespace parameterTable
