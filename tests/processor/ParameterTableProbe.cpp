/*
 * Turns a live parameter into a golden-table Entry, works out the text an entry should show, and
 * reports differences as test failures. MismatchReport counts per field name, lists the first few,
 * and adds the totals when it is destroyed, so it should live inside the test it reports on.
 */
#include "ParameterTableProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace parameterTable
{
namespace
{
// The four JUCE classes are siblings, so the order of the casts does not matter; another class
// gives unknown.
Kind kindOf (const juce::AudioProcessorParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterFloat*> (&parameter) != nullptr)
        return Kind::floating;
    if (dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr)
        return Kind::choice;
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return Kind::onOff;
    if (dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr)
        return Kind::integer;
    return Kind::unknown;
}
} // namespace

Entry observe (const juce::AudioProcessorParameter& parameter)
{
    Entry entry;
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter))
        entry.id = withId->paramID;

    entry.name = parameter.getName (1000);
    entry.kind = kindOf (parameter);
    entry.version = parameter.getVersionHint();

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        entry.choices = choice->choices;

    if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&parameter))
    {
        const auto& range = ranged->getNormalisableRange();
        entry.start = range.start;
        entry.end = range.end;
        entry.skew = range.skew;
        entry.interval = range.interval;
        entry.symmetricSkew = range.symmetricSkew;
        // The default is reported normalised and converted to a plain value, as the golden table
        // states it.
        entry.defaultValue = ranged->convertFrom0to1 (parameter.getDefaultValue());

        // The conversion can leave a small fraction, so indices, integers and switches are rounded
        // to the whole number they stand for.
        if (entry.kind != Kind::floating)
            entry.defaultValue = (float) juce::roundToInt (entry.defaultValue);
    }

    return entry;
}

juce::String expectedText (const Entry& golden, float plain)
{
    switch (golden.kind)
    {
        // Only version 1 has the short form: 0.8 gives "0.800" there and "0.8000000" in later
        // versions.
        case Kind::floating: return golden.version == 1 ? firstGenerationText (plain) : plainFloatText (plain);
        case Kind::choice:   return golden.choices[juce::roundToInt (plain)];
        case Kind::onOff:    return plain >= 0.5f ? "On" : "Off";
        case Kind::integer:  return juce::String (juce::roundToInt (plain));
        case Kind::unknown:  break;
    }
    return {};
}

bool nearlyEqual (float expected, float actual)
{
    // The tolerance grows with the larger value, about 0.018 at 18000; the tiny constant covers
    // values around zero.
    const auto scale = std::max (std::abs ((double) expected), std::abs ((double) actual));
    return std::abs ((double) expected - (double) actual) <= 1.0e-6 * scale + 1.0e-12;
}

MismatchReport::~MismatchReport()
{
    // With 25 mismatches and a limit of 20, this adds one failure stating the total of 25.
    for (const auto& [field, count] : counts)
        if (count > shownPerField)
            ADD_FAILURE() << field << ": " << count << " mismatches in all, only the first "
                          << shownPerField << " are listed";
}

void MismatchReport::add (int index, const juce::String& id, const juce::String& field,
                          const juce::String& expected, const juce::String& actual)
{
    // A field's count starts at zero on first use and keeps rising past the limit, which the
    // destructor relies on.
    if (++counts[field] <= shownPerField)
        ADD_FAILURE() << "index " << index << " \"" << id << "\": " << field << " expected \""
                      << expected << "\", got \"" << actual << "\"";
}
} // namespace parameterTable
