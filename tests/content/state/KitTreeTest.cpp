/*
 * Takes kits through the processor and back: kitTree() gives a snapshot, applyKit() loads one,
 * loadInit() empties everything, and the tests compare parameters, session flags and voice content
 * around those calls. Each test starts from its own Radir, held by the fixture together with a
 * probe that sets and reads parameters by ID. The order within a test matters: state is arranged
 * first, then the snapshot or the old values are taken, and only then is a kit applied, because
 * that call overwrites what the comparison needs.
 */
#include "Plugin.h"
#include "support/Near.h"
#include "support/PerformanceProbe.h"
#include "support/QueuedEvent.h"
#include "support/VoiceContent.h"
#include "support/WriteLog.h"

#include <gtest/gtest.h>

namespace
{
struct KitTree : ::testing::Test
{
    // Must stay above the probe: members are constructed in declaration order, and the probe is
    // handed *radir.
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    PerformanceProbe probe { *radir };

    // A property that is not set comes back as a void var, which reads as 0 or as empty text, so
    // absence needs hasProperty().
    juce::var root (const char* property) const { return radir->parameters.state.getProperty (property); }

    /** A session in the middle of work: step entry, a take that could be undone, requests waiting. */
    void arrangeSession() const
    {
        // The flags and indices differ from what a kit load leaves, such as cursor 5 against 0 and
        // hearStep 3 against -1, so that a reset that did not take place is noticed.
        radir->stepEntry = true;
        radir->stepCursor = 5;
        radir->hearStep = 3;
        radir->stepEntryChanged = false;
        radir->editAudition = 7;
        radir->takeUndoAvailable = true;
        radir->lastTakeId = 4;
        // Two entries far apart, so that clearing only the front part of the backup would leave
        // the second one marked as saved.
        radir->takeBackup[2][9] = { 1.0f, 0.5f, true };
        radir->takeBackup[11][255] = { 1.0f, 0.7f, true };
        radir->kitReset = false;
        probe.set ("record", 1.0f);
        probe.set ("run", 1.0f);
    }

    std::vector<float> plainValues() const
    {
        // Values follow the order of learnParameters, so index i means the same parameter in two
        // separate calls and the vectors can be compared directly.
        std::vector<float> values;
        for (auto* parameter : radir->learnParameters)
            values.push_back (probe.get (parameter->paramID));
        return values;
    }
};
} // namespace

TEST_F (KitTree, listsEveryParameterInHostOrderWithTheKitsProperties)
{
    probe.set ("bpm", 97.5f);
    probe.set ("v11_s255pitch", -7.0f);
    // The live tree says 7, yet the snapshot must say 12: kitTree() writes its own format number,
    // while the name and the known bars are carried over.
    radir->parameters.state.setProperty ("formatVersion", 7, nullptr);
    radir->parameters.state.setProperty ("kitName", "Mine", nullptr);
    radir->parameters.state.setProperty ("patternKnownBars", 3, nullptr);

    const auto kit = radir->kitTree();

    EXPECT_TRUE (kit.hasType ("ZURE_DRUMS"));
    EXPECT_EQ ((int) kit.getProperty ("formatVersion"), 12);
    EXPECT_EQ (kit.getProperty ("kitName").toString(), "Mine");
    EXPECT_EQ ((int) kit.getProperty ("patternKnownBars"), 3);
    // Stops the test on a mismatch, since the loop below uses the child index to read
    // learnParameters.
    ASSERT_EQ (kit.getNumChildren(), (int) radir->learnParameters.size());

    for (int i = 0; i < kit.getNumChildren(); ++i)
    {
        const auto param = kit.getChild (i);
        const auto& id = radir->learnParameters[(size_t) i]->paramID;
        ASSERT_TRUE (param.hasType ("PARAM"));
        ASSERT_EQ (param.getProperty ("id").toString(), id) << i;

        // The live value, in the form that a restore gives back exactly.
        const auto* parameter = radir->learnParameters[(size_t) i];
        const float value = param.getProperty ("value");
        // Near equality is enough against the live value, but the check after it is exact:
        // converting the stored number to 0..1 and back must land on the same float, so that
        // repeated saves and restores do not drift.
        ASSERT_TRUE (nearlyEqual (value, probe.get (id))) << id;
        ASSERT_EQ (parameter->convertFrom0to1 (parameter->convertTo0to1 (value)), value) << id;
    }
}

TEST_F (KitTree, applyingAKitStartsAFreshTakeAndStepEntryState)
{
    arrangeSession();
    // Compared as a difference later, so the test does not depend on how often the counter moved
    // before.
    const auto generation = radir->patternGeneration.load();
    // Taken after arrangeSession(), so the kit itself holds record and run at 1. Record at 0
    // afterwards therefore shows that applyKit() overrides the kit's value.
    auto kit = radir->kitTree();
    kit.getChildWithProperty ("id", "bpm").setProperty ("value", 88.0, nullptr);

    // Created only now, so that the writes made while arranging the session are not counted.
    WriteLog log (*radir);
    radir->applyKit (kit);

    EXPECT_FALSE (radir->stepEntry.load());
    EXPECT_EQ (radir->stepCursor.load(), 0);
    EXPECT_EQ (radir->hearStep.load(), -1);
    EXPECT_TRUE (radir->stepEntryChanged.load());
    EXPECT_EQ (radir->editAudition.load(), -1);
    EXPECT_EQ (radir->patternGeneration.load(), generation + 1);
    EXPECT_FALSE (radir->takeUndoAvailable.load());
    EXPECT_EQ (radir->lastTakeId, 0);
    EXPECT_FALSE (radir->takeBackup[2][9].saved);
    EXPECT_FALSE (radir->takeBackup[11][255].saved);
    EXPECT_TRUE (radir->kitReset.load());

    EXPECT_EQ (probe.get ("bpm"), 88.0f);
    EXPECT_EQ (probe.get ("record"), 0.0f);
    // One write in total: the kit's 1 must not be sent first and then followed by the 0.
    EXPECT_EQ (log.bare ("record"), 1);
    EXPECT_EQ (log.gestured ("record"), 0);
    EXPECT_EQ (probe.get ("run"), 1.0f) << "a kit load leaves the transport as the kit says";
}

TEST_F (KitTree, theLiveStateKeepsOnlyParameterValuesOfAnAppliedKit)
{
    probe.set ("swing", 0.25f);
    auto kit = radir->kitTree();
    for (const char* type : { "Sample", "Table", "Bank", "Mapping", "EditorView", "Unknown" })
        kit.appendChild (juce::ValueTree (type), nullptr);
    // The kit now says nothing about swing, so the parameter must stay at the 0.25 set above.
    kit.removeChild (kit.getChildWithProperty ("id", "swing"), nullptr);
    // A ValueTree variable is only a reference to shared data. Without this deep copy the later
    // comparison would hold the kit against itself and could not fail.
    const auto applied = kit.createCopy();

    radir->applyKit (kit);

    // The kit is only read, and no child of it travels into the live state or a later save.
    EXPECT_TRUE (kit.isEquivalentTo (applied));
    // copyState() brings the current parameter values into the tree before copying it, so this is
    // what a save would start from.
    const auto live = radir->parameters.copyState();
    EXPECT_EQ (live.getNumChildren(), (int) radir->learnParameters.size());
    for (const auto& child : live)
        ASSERT_TRUE (child.hasType ("PARAM"));
    for (const auto& child : radir->kitTree())
        ASSERT_TRUE (child.hasType ("PARAM")) << child.getType().toString();
    EXPECT_EQ (probe.get ("swing"), 0.25f);
}

// A kit may hold many unknown children in front of its parameters: applying it must cost time in
// proportion to its children, so it reads them in one pass and changes nothing in the kit.
TEST_F (KitTree, unknownChildrenInFrontOfTheParametersAreReadPast)
{
    // Counts removals, insertions and property changes, so that a reader which takes children out
    // of the kit as it goes is caught by the count.
    struct ChangeWatch : juce::ValueTree::Listener
    {
        int changes = 0;
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { ++changes; }
        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { ++changes; }
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
    };

    probe.set ("swing", 0.25f);
    auto kit = radir->kitTree();
    kit.getChildWithProperty ("id", "swing").setProperty ("value", 0.5, nullptr);
    // Each child goes in at index 0, so swing ends up behind all 3000. Half of them are PARAM
    // children without id or value, which must be passed over just like the unknown types.
    for (int i = 0; i < 3000; ++i)
        kit.addChild (juce::ValueTree (i % 2 == 0 ? "Unknown" : "PARAM"), 0, nullptr);

    ChangeWatch watch;
    // Attached after the kit is built, so that only changes made by applyKit() count.
    kit.addListener (&watch);
    radir->applyKit (kit);
    // The watch is destroyed before the kit, which must not be left with a pointer to it.
    kit.removeListener (&watch);

    EXPECT_EQ (watch.changes, 0);
    EXPECT_EQ (probe.get ("swing"), 0.5f);
}

TEST_F (KitTree, aTreeOfAnotherTypeChangesNothing)
{
    arrangeSession();
    const auto before = plainValues();
    const auto generation = radir->patternGeneration.load();

    // Covers both ways to be wrong: a tree that is not valid at all, and a valid one of a foreign
    // type.
    for (const auto& tree : { juce::ValueTree(), juce::ValueTree ("OTHER") })
        radir->applyKit (tree);

    EXPECT_EQ (plainValues(), before);
    EXPECT_EQ (radir->patternGeneration.load(), generation);
    EXPECT_TRUE (radir->stepEntry.load());
    EXPECT_FALSE (radir->kitReset.load());
    EXPECT_TRUE (radir->parameters.state.hasType ("ZURE_DRUMS"));
}

TEST_F (KitTree, loadEmptyGivesTheInitKitAndUndoBringsTheOldOneBack)
{
    // Moves every seventh parameter by its normalised value, so that the check for defaults below
    // has something to undo across the whole list.
    for (size_t i = 0; i < radir->learnParameters.size(); i += 7)
        radir->learnParameters[i]->setValueNotifyingHost (0.73f);
    for (const char* step : { "v0_s0on", "v0_s4on", "v3_s14on", "v11_s255on", "v5_s100on" })
        probe.set (step, 1.0f);
    probe.set ("run", 1.0f);
    radir->parameters.state.setProperty ("kitName", "Mine", nullptr);
    radir->parameters.state.setProperty ("patternKnownBars", 3, nullptr);
    radir->parameters.state.setProperty ("formatVersion", 5, nullptr);
    // From here to the step positions, each runtime value is put away from its resting value, 0,
    // false or -1, which loadInit() must bring back.
    radir->auditionTriggers[4] = 1;
    radir->stepCommand = 2;
    radir->triggerStepRequest = true;
    radir->learnTarget = 17;
    radir->learnedTarget = 18;
    radir->transportStep = 9;
    radir->currentStep = 9;
    radir->midiMap[12] = 3;
    radir->setTable (4, voiceContent::table (1, 0.2f));
    radir->setSample (9, voiceContent::sample (2, 100, 0.2f));
    // An event still waiting belongs to the old kit, so loadInit() must leave the queue empty.
    queueOneEvent (*radir);

    // Must come before loadInit(). It carries the table and the sample as well as the parameters,
    // which is why both can return at the end.
    const auto snapshot = radir->kitTree();
    const auto before = plainValues();
    radir->loadInit();

    EXPECT_EQ (radir->performanceFifo.getNumReady(), 0);
    for (const auto* parameter : radir->learnParameters)
    {
        const auto& id = parameter->paramID;
        // Step switches are expected off whatever their default. "v0_s4on" meets both conditions,
        // while "v11_s255pitch" fails the second and is held to its default.
        const bool stepSwitch = id.contains ("_s") && id.endsWith ("on");
        const auto expected = stepSwitch ? 0.0f : parameter->convertFrom0to1 (parameter->getDefaultValue());
        ASSERT_TRUE (nearlyEqual (probe.get (id), expected)) << id << ": " << probe.get (id);
    }
    EXPECT_EQ (root ("kitName").toString(), "INIT");
    EXPECT_EQ ((int) root ("formatVersion"), 12);
    // The property has to be gone, not set to 0, and root() could not tell these apart.
    EXPECT_FALSE (radir->parameters.state.hasProperty ("patternKnownBars"));
    EXPECT_EQ (radir->auditionTriggers[4].load(), 0);
    EXPECT_EQ (radir->stepCommand.load(), 0);
    EXPECT_FALSE (radir->triggerStepRequest.load());
    EXPECT_EQ (radir->learnTarget.load(), -1);
    EXPECT_EQ (radir->learnedTarget.load(), -1);
    EXPECT_EQ (radir->transportStep.load(), 0);
    EXPECT_EQ (radir->currentStep.load(), -1);
    EXPECT_EQ (radir->midiMap[12].load(), 3) << "assignments belong to the instance, not to the kit";
    EXPECT_TRUE (radir->kitReset.load());
    EXPECT_EQ (radir->tableSnapshot (4), nullptr);
    EXPECT_EQ (radir->sampleSnapshot (9), nullptr);

    // "Undo load" hands the snapshot back.
    radir->applyKit (snapshot.createCopy());
    const auto restored = plainValues();
    for (size_t i = 0; i < before.size(); ++i)
    {
        // Left out because applyKit() switches record off whatever the snapshot holds.
        if (radir->learnParameters[i]->paramID != "record")
        {
            ASSERT_TRUE (nearlyEqual (restored[i], before[i])) << radir->learnParameters[i]->paramID << ": " << restored[i];
        }
    }
    EXPECT_EQ (root ("kitName").toString(), "Mine");
    EXPECT_EQ ((int) root ("patternKnownBars"), 3);
    EXPECT_NE (radir->tableSnapshot (4), nullptr);
    EXPECT_NE (radir->sampleSnapshot (9), nullptr);
}
