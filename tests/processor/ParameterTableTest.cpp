/*
 * Checks the parameter list of a live Radir against a golden table of expected entries, and the
 * golden table against its own rules. The first group of tests reads golden() alone; the second
 * builds a processor, turns its parameters into Entry values with observe() and compares them by
 * position. Because the position counts, one inserted or moved parameter shows up as mismatches
 * from that index on. Differences go into a MismatchReport under index and ID, so a test carries
 * on past the first one.
 */
#include "Plugin.h"
#include "ParameterTableGolden.h"
#include "ParameterTableProbe.h"

#include <gtest/gtest.h>

#include <map>

using namespace parameterTable;

namespace
{
// Integer entries are compared by their ends alone. Whatever is left out here is left out of
// rangeText() too, so a reported pair of texts shows the fields that were compared.
bool sameRange (const Entry& expected, const Entry& actual)
{
    const bool sameEnds = nearlyEqual (expected.start, actual.start) && nearlyEqual (expected.end, actual.end);
    if (expected.kind == Kind::integer)
        return sameEnds;

    return sameEnds && nearlyEqual (expected.skew, actual.skew)
           && actual.interval == expected.interval && actual.symmetricSkew == expected.symmetricSkew;
}

juce::String rangeText (const Entry& entry)
{
    auto text = juce::String (entry.start) + ".." + juce::String (entry.end);
    if (entry.kind == Kind::integer)
        return text;

    text << " skew " << entry.skew << " interval " << entry.interval;
    return entry.symmetricSkew ? text + " symmetric" : text;
}

juce::String attributesText (const juce::AudioProcessorParameter& parameter)
{
    // Label and both flags go into one string, so a single comparison covers all three: a meta
    // parameter gains ", meta" and no longer equals the expected text.
    return "label \"" + parameter.getLabel() + "\""
           + (parameter.isAutomatable() ? ", automatable" : ", not automatable")
           + (parameter.isMetaParameter() ? ", meta" : "");
}

/** Compares one live parameter with its golden entry, field by field. */
void compareParameter (MismatchReport& report, int index, const Entry& expected,
                       const juce::RangedAudioParameter& parameter)
{
    const auto actual = observe (parameter);
    const auto& id = expected.id;

    report.compare (index, id, "id", expected.id, actual.id);
    report.compare (index, id, "name", expected.name, actual.name);
    report.compare (index, id, "version hint", expected.version, actual.version);
    report.compare (index, id, "attributes", juce::String ("label \"\", automatable"), attributesText (parameter));

    // The checks below depend on the kind, so after a wrong kind they would only add follow-on
    // mismatches.
    if (expected.kind != actual.kind)
    {
        report.add (index, id, "kind", kindName (expected.kind), kindName (actual.kind));
        return;
    }

    if ((expected.kind == Kind::floating || expected.kind == Kind::integer) && ! sameRange (expected, actual))
        report.add (index, id, "range", rangeText (expected), rangeText (actual));

    // Joining with "|" checks number, order and wording of the items in one comparison.
    if (expected.kind == Kind::choice)
        report.compare (index, id, "choices", expected.choices.joinIntoString ("|"), actual.choices.joinIntoString ("|"));

    if (! nearlyEqual (expected.defaultValue, actual.defaultValue))
        report.add (index, id, "default", juce::String (expected.defaultValue), juce::String (actual.defaultValue));

    // The text is checked at both ends and at the default. getText() takes the normalised value
    // while expectedText() takes the plain one: for a tempo of 40 to 240, the normalised default
    // 0.4 stands for 120.
    for (const float normalised : { 0.0f, parameter.getDefaultValue(), 1.0f })
        report.compare (index, id, "text", expectedText (expected, parameter.convertFrom0to1 (normalised)),
                        parameter.getText (normalised, 1000));
}

/** Hosts and stored states tell parameters apart by ID, users by display name. */
void expectDistinctIdsAndNames (const std::vector<Entry>& entries)
{
    // emplace() leaves an existing entry alone, so a repeat finds the index of the first holder. A
    // name used three times is reported twice, both times against that first index.
    std::map<juce::String, int> firstWithId, firstWithName;
    MismatchReport report;

    for (int index = 0; index < (int) entries.size(); ++index)
    {
        const auto& entry = entries[(size_t) index];
        const auto id = firstWithId.emplace (entry.id, index);
        const auto name = firstWithName.emplace (entry.name, index);

        if (! id.second)
            report.add (index, entry.id, "distinct ID", "unique", "also at index " + juce::String (id.first->second));
        if (! name.second)
            report.add (index, entry.id, "distinct display name", "unique",
                        "\"" + entry.name + "\" also at index " + juce::String (name.first->second));
    }
}
} // namespace

//==============================================================================
TEST (ParameterTableGolden, placesEveryIndexExactlyOnce)
{
    const auto& faults = golden().placementFaults;
    EXPECT_TRUE (faults.isEmpty()) << faults.joinIntoString ("\n");
}

TEST (ParameterTableGolden, generationBlocksTileTheListAndCarryEachParametersVersion)
{
    const auto& entries = golden().entries;
    int next = 0;
    int lastVersion = 0;
    MismatchReport report;

    for (const auto& block : generationBlocks())
    {
        // next is the index just past the previous block, so a gap and an overlap both fail here.
        // After a block with first 0 and count 10, the following one must start at 10.
        EXPECT_EQ (block.first, next) << "generation " << block.version << " does not follow on";
        EXPECT_GE (block.version, lastVersion) << "generations are appended in order";

        // The second bound keeps a block that is too long from reading past the entries; the check
        // after the loop then reports its excess.
        for (int index = block.first; index < block.first + block.count && index < totalParameters; ++index)
            report.compare (index, entries[(size_t) index].id, "version against its block", block.version,
                            entries[(size_t) index].version);

        next = block.first + block.count;
        lastVersion = block.version;
    }

    EXPECT_EQ (next, totalParameters);
}

TEST (ParameterTableGolden, eachVoiceOwnsTheSameSetAndTheMachineTheRest)
{
    std::map<juce::String, int> perOwner;
    for (const auto& entry : golden().entries)
    {
        // Both conditions are needed: "kit_drive" has an underscore but belongs to the machine,
        // while "v3_s17prob" is counted under "v3".
        const bool perVoice = entry.id.startsWith ("v") && entry.id.containsChar ('_');
        ++perOwner[perVoice ? entry.id.upToFirstOccurrenceOf ("_", false, false) : juce::String ("machine")];
    }

    // Together the counts give the full list: 12 voices of 1624 and 66 for the machine make 19554.
    // Steps take 6 x 256 = 1536 of each voice's share.
    EXPECT_EQ (perOwner["machine"], 66);
    for (int voice = 0; voice < parameterTable::numVoices; ++voice)
        EXPECT_EQ (perOwner["v" + juce::String (voice)], 1624) << "voice " << voice;
}

TEST (ParameterTableGolden, idsAndDisplayNamesAreDistinct)
{
    expectDistinctIdsAndNames (golden().entries);
}

//==============================================================================
TEST (ParameterTable, liveLayoutMatchesTheGoldenTableInHostOrder)
{
    const auto radir = std::make_unique<Radir>();
    const auto& parameters = radir->getParameters();
    const auto& expected = golden().entries;
    // Stops here on a wrong size, since the loop indexes both lists up to totalParameters.
    ASSERT_EQ (parameters.size(), totalParameters);

    MismatchReport report;
    for (int index = 0; index < totalParameters; ++index)
    {
        // The list holds base class pointers, but range and conversion need the ranged type.
        // Another type is reported and the loop goes on with the next index.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        if (ranged == nullptr)
            report.add (index, expected[(size_t) index].id, "kind", kindName (expected[(size_t) index].kind),
                        "not a ranged parameter");
        else
            compareParameter (report, index, expected[(size_t) index], *ranged);
    }
}

TEST (ParameterTable, idsAndDisplayNamesAreDistinct)
{
    const auto radir = std::make_unique<Radir>();
    std::vector<Entry> live;
    for (auto* parameter : radir->getParameters())
        live.push_back (observe (*parameter));

    expectDistinctIdsAndNames (live);
}
