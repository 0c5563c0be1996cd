/*
 * Pins down what a newly built processor presents to the host and to its own engine: its initial
 * state, the cached parameter pointers with their fallbacks, the answers to host queries, the
 * accepted bus layouts, the hashed parameter IDs and the default key map. Each test gets its own
 * instance from the fixture, and no audio is processed. The pointer tests come in two steps: first
 * that the pointers are bound at all, then that sample positions lead to the right ID, since the
 * engine's tables are not in host order.
 */
#include "Plugin.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
struct ProcessorFrame : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();

    // Gives the value in the parameter's own range, not normalised. The ID must exist: for an
    // unknown one the lookup returns null and the load crashes instead of failing the test.
    float plain (const juce::String& parameterID) const
    {
        return radir->parameters.getRawParameterValue (parameterID)->load();
    }
};

// An empty list leaves that side without a bus, which is not the same as one bus with the
// disabled() set; the cases below try both for the output.
juce::AudioProcessor::BusesLayout layoutWith (std::initializer_list<juce::AudioChannelSet> inputs,
                                              std::initializer_list<juce::AudioChannelSet> outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    for (const auto& set : inputs)
        layout.inputBuses.add (set);
    for (const auto& set : outputs)
        layout.outputBuses.add (set);
    return layout;
}
} // namespace

TEST_F (ProcessorFrame, newInstanceStartsWithAnEmptyPatternAndTheInitKit)
{
    EXPECT_EQ (radir->getParameters().size(), 19554);
    EXPECT_EQ (radir->parameters.state.getType().toString(), "ZURE_DRUMS");
    EXPECT_EQ (radir->parameters.state.getProperty ("kitName").toString(), "INIT");

    // The defaults keep a basic beat, but none of it may sound in a new instance.
    EXPECT_EQ (radir->parameters.getParameter ("v0_s4on")->getDefaultValue(), 1.0f);
    // Eight voices and 16 steps are enough here, because the default beat lies in voices 0, 1 and
    // 3 and within the first 16 steps.
    for (int v = 0; v < 8; ++v)
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ (plain (Radir::id (v, "s" + juce::String (s) + "on")), 0.0f) << v << " " << s;

    EXPECT_FALSE (radir->freshStandaloneStart);
    // Other code relies on these starting values: events stamped with generation 0 count as stale
    // from the outset, and -1 cannot be mistaken for a step.
    EXPECT_EQ (radir->patternGeneration.load(), 1);
    EXPECT_EQ (radir->currentStep.load(), -1);
    EXPECT_EQ (radir->hostBpm.load(), 120.0f);
    EXPECT_EQ (radir->pianoEvents.epoch.load(), 1u);
    // The full buffer size; one slot stays free, so 8191 events fit.
    EXPECT_EQ (radir->performanceFifo.getTotalSize(), 8192);
}

TEST_F (ProcessorFrame, everyCachedValuePointerIsBound)
{
    auto& r = *radir;
    // Written out by hand, so a newly cached value is covered only once it is added here.
    for (const auto& raw : { r.runValue, r.syncValue, r.bpmValue, r.swingValue, r.masterValue, r.delayValue,
                           r.feedbackValue, r.barsValue, r.resolutionValue, r.kitSaturationValue, r.kitDriveValue,
                           r.kitTrimValue, r.kitBypassValue, r.kitHighpassValue, r.kitLowpassValue, r.kitWidthValue,
                           r.kitTremoloValue, r.kitTremoloRateValue, r.countInValue, r.metronomeValue,
                           r.clickLevelValue, r.humanizeValue, r.humanizeTimeValue, r.humanizeVelocityValue,
                           r.recordValue })
        EXPECT_NE (raw.value, nullptr);

    // Takes tables of different lengths and gives one answer for each, which keeps a failure from
    // printing a line for every missing pointer.
    auto allBound = [] (const auto& table) {
        for (const auto& raw : table)
            if (raw.value == nullptr)
                return false;
        return true;
    };

    for (int v = 0; v < numVoices; ++v)
    {
        EXPECT_TRUE (allBound (r.soundValues[v]));
        EXPECT_TRUE (allBound (r.effectValues[v]));
        EXPECT_TRUE (allBound (r.modulationValues[v]));
        EXPECT_TRUE (allBound (r.sampleValues[v]));
        EXPECT_NE (r.soloValues[v].value, nullptr);
        EXPECT_NE (r.hqValues[v].value, nullptr);
        for (int s = 0; s < maxSteps; ++s)
            EXPECT_TRUE (allBound (r.stepValues[v][s]));
    }

    // One row more than there are voices: row 12 holds the kit's extended effects.
    for (int row = 0; row <= numVoices; ++row)
        EXPECT_TRUE (allBound (r.extendedEffectValues[row]));
    EXPECT_TRUE (allBound (r.kitEffectValues));
}

TEST_F (ProcessorFrame, cachedPointersFollowTheEngineOrder)
{
    // Step pointers are read as on, prob, vel, pitch, gate, accent, unlike their creation order.
    EXPECT_EQ (radir->stepValues[3][17][Radir::stepProb].value, radir->parameters.getRawParameterValue ("v3_s17prob"));
    EXPECT_EQ (radir->stepValues[11][255][Radir::stepVel].value, radir->parameters.getRawParameterValue ("v11_s255vel"));
    // The character fields share this table with the sound fields, although they are separate
    // groups among the parameters.
    EXPECT_EQ (radir->soundValues[4][sfSnap].value, radir->parameters.getRawParameterValue ("v4_snap"));
    // Each LFO takes seven places, so the second starts at 7, and Division is field 5 within it: 7
    // + 5 = 12.
    EXPECT_EQ (radir->modulationValues[2][7 + 5].value, radir->parameters.getRawParameterValue ("v2_mod2Division"));
    // Start is at 1 here, while in host order five switches come before it.
    EXPECT_EQ (radir->sampleValues[5][1].value, radir->parameters.getRawParameterValue ("v5_sampleStart"));
    EXPECT_EQ (radir->extendedEffectValues[12][19].value, radir->parameters.getRawParameterValue ("kit_fxReverbFreeze"));
    EXPECT_EQ (radir->kitEffectValues[10].value, radir->parameters.getRawParameterValue ("kit_fxDelayTime"));

    // Each carries its parameter's default, which stands in for a value that is not finite.
    EXPECT_EQ (radir->stepValues[0][4][Radir::stepOn].fallback, 1.0f);
    // Steps 4 and 5 of voice 0 lie on and off the default beat. The fallback follows the
    // parameter's default, not the current value, which is 0 for both in a new instance.
    EXPECT_EQ (radir->stepValues[0][5][Radir::stepOn].fallback, 0.0f);
    // Voice 11 is the one voice whose model default is not 0, so a fallback taken from the wrong
    // voice would show.
    EXPECT_EQ (radir->soundValues[11][sfModel].fallback, 1.0f);
    EXPECT_FLOAT_EQ (radir->soundValues[4][sfDecay].fallback, 0.45f);
    EXPECT_EQ (radir->bpmValue.fallback, 120.0f);
    EXPECT_EQ (radir->sampleValues[5][2].fallback, 1.0f) << "sampleEnd";
    EXPECT_FLOAT_EQ (radir->kitLowpassValue.fallback, 20000.0f);
}

TEST_F (ProcessorFrame, hostFacingAnswers)
{
    EXPECT_EQ (radir->getName(), "ZURE DRUMS");
    EXPECT_EQ (radir->getTailLengthSeconds(), 110.0);
    EXPECT_TRUE (radir->acceptsMidi());
    EXPECT_FALSE (radir->producesMidi());
    EXPECT_FALSE (radir->isMidiEffect());
    EXPECT_TRUE (radir->hasEditor());
    EXPECT_EQ (radir->getNumPrograms(), 1);

    // The name does not depend on the index, so negative and too large ones get the same answer.
    for (int index : { -7, 0, 1, 99 })
        EXPECT_EQ (radir->getProgramName (index), "Kit");

    // Both calls are accepted without effect: the program stays 0 and keeps its name.
    radir->setCurrentProgram (3);
    radir->changeProgramName (0, "Other");
    EXPECT_EQ (radir->getCurrentProgram(), 0);
    EXPECT_EQ (radir->getProgramName (0), "Kit");

    EXPECT_EQ (radir->getBusCount (true), 0);
    // getBus() returns null for a missing bus, so the test must stop here before the lines below
    // use it.
    ASSERT_EQ (radir->getBusCount (false), 1);
    EXPECT_EQ (radir->getBus (false, 0)->getName(), "Stereo");
    EXPECT_EQ (radir->getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST_F (ProcessorFrame, acceptsOnlyAStereoMainOutput)
{
    using Set = juce::AudioChannelSet;
    struct Case { juce::AudioProcessor::BusesLayout layout; bool accepted; const char* what; };

    // An input bus does not lead to a refusal, in stereo or mono, even though the processor itself
    // has none. Only the main output decides, and it has to exist, be enabled and be stereo.
    const Case cases[] = {
        { layoutWith ({}, { Set::stereo() }), true, "stereo output" },
        { layoutWith ({ Set::stereo() }, { Set::stereo() }), true, "stereo output with an input" },
        { layoutWith ({ Set::mono() }, { Set::stereo() }), true, "stereo output with a mono input" },
        { layoutWith ({}, { Set::mono() }), false, "mono output" },
        { layoutWith ({}, { Set::create5point1() }), false, "surround output" },
        { layoutWith ({ Set::stereo() }, {}), false, "no output bus" },
        { layoutWith ({}, { Set::disabled() }), false, "disabled output" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (radir->isBusesLayoutSupported (c.layout), c.accepted) << c.what;
}

TEST_F (ProcessorFrame, hostParameterHashesAreDistinctAndClearOfTheWrapperRanges)
{
    // The VST3 wrapper identifies parameters by the hash of their string ID (sign bit cleared),
    // next to its own bypass, program and MIDI controller IDs.
    constexpr juce::uint32 bypass = 0x62797073, program = 0x70727374, midiControllers = 0x6d636d00;
    // Makes a block of 2080 IDs from midiControllers on; the check below leaves out its upper end.
    constexpr juce::uint32 numMidiControllers = 16 * 130;

    std::set<juce::uint32> seen;
    for (auto* parameter : radir->getParameters())
    {
        auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        // Without this type there is no paramID to hash.
        ASSERT_NE (withID, nullptr);
        // The sign bit is cleared before comparing, because two IDs whose hashes differ in that
        // bit alone would collide in the wrapper.
        const auto hash = (juce::uint32) withID->paramID.hashCode() & 0x7fffffffu;

        // insert() reports false for a hash already in the set, so the message names the second of
        // two colliding parameters.
        EXPECT_TRUE (seen.insert (hash).second) << withID->paramID;
        EXPECT_NE (hash, bypass) << withID->paramID;
        EXPECT_NE (hash, program) << withID->paramID;
        EXPECT_FALSE (hash >= midiControllers && hash < midiControllers + numMidiControllers) << withID->paramID;
    }
    EXPECT_EQ (seen.size(), 19554u);
}

TEST_F (ProcessorFrame, defaultKeysPlayTheTwelveDrums)
{
    // Learn targets number the parameters first and the drum hits straight after them, so the
    // first hit equals the parameter count.
    const int firstHit = (int) radir->learnParameters.size();
    EXPECT_EQ (firstHit, 19554);

    // The position in the string is the voice: 'A' plays voice 0 with target 19554, and 'E' plays
    // voice 11 with 19565. The map is indexed by the character code.
    const char keys[] = "ASFGHLJ;DKWE";
    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ (radir->keyMap[(size_t) keys[v]].load(), firstHit + v) << keys[v];

    // Counting the whole map finds an extra key that the loop above would not look at. A negative
    // entry means that no target is assigned.
    int mapped = 0;
    for (const auto& entry : radir->keyMap)
        mapped += entry.load() >= 0 ? 1 : 0;
    EXPECT_EQ (mapped, numVoices);

    for (const auto& entry : radir->midiMap)
        EXPECT_EQ (entry.load(), -1);
}
