/*
 * Checks how MIDI and key assignments are stored in a state tree, read back and removed. Both
 * tables hold target numbers, with -1 for an empty slot. addMappings() appends one Mapping child
 * per assignment under the target's saved text, and readMappings() empties both tables before it
 * fills them from such children, so a state replaces the assignments and does not merge with them.
 */
#include "Plugin.h"
#include "support/PerformanceProbe.h"

#include <gtest/gtest.h>

namespace
{
// Every test changes the tables and so gets its own processor, which starts with the twelve
// default keys and no MIDI assignment.
struct Mappings : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    PerformanceProbe probe { *radir };

    // The index is a var so that tests can pass text, fractions or binary data, as a damaged state
    // might hold.
    static juce::ValueTree mapping (const char* source, const juce::var& index, const juce::String& target)
    {
        juce::ValueTree child ("Mapping");
        child.setProperty (source, index, nullptr);
        child.setProperty ("target", target, nullptr);
        return child;
    }

    // Counting the whole table shows that no slot other than the expected one was filled.
    int assignedMidi() const
    {
        int count = 0;
        for (const auto& entry : radir->midiMap)
            count += entry.load() >= 0 ? 1 : 0;
        return count;
    }

    int assignedKeys() const
    {
        int count = 0;
        for (const auto& entry : radir->keyMap)
            count += entry.load() >= 0 ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F (Mappings, storedFormListsMidiByIndexThenKeysByCode)
{
    // Assigned out of order on purpose: the stored order must follow the index, not the time of
    // assignment.
    radir->midiMap[300] = probe.target ("swing");
    radir->midiMap[5] = probe.hit (1);
    radir->midiMap[4095] = probe.action (Radir::Action::stop);
    radir->midiMap[700] = probe.action (Radir::Action::stop) + 1; // names nothing, so it is not stored
    radir->keyMap['1'] = probe.action (Radir::Action::restart);

    juce::ValueTree state ("ZURE_DRUMS");
    // A child that is already there has to stay in front, which is why the mappings are read from
    // i + 1 below.
    state.appendChild (juce::ValueTree ("PARAM"), nullptr);
    radir->addMappings (state);

    struct Expected
    {
        const char* source;
        int index;
        juce::String target;
    };
    // Three MIDI entries, then the twelve default keys and '1'. Keys follow their character codes,
    // so '1' (49) and ';' (59) come before 'A' (65).
    const Expected expected[] = {
        { "midi", 5, "@hit:1" },   { "midi", 300, "swing" },  { "midi", 4095, "@action:4" }, { "key", '1', "@action:0" },
        { "key", ';', "@hit:7" },  { "key", 'A', "@hit:0" },  { "key", 'D', "@hit:8" },      { "key", 'E', "@hit:11" },
        { "key", 'F', "@hit:2" },  { "key", 'G', "@hit:3" },  { "key", 'H', "@hit:4" },      { "key", 'J', "@hit:6" },
        { "key", 'K', "@hit:9" },  { "key", 'L', "@hit:5" },  { "key", 'S', "@hit:1" },      { "key", 'W', "@hit:10" },
    };

    ASSERT_EQ (state.getNumChildren(), 1 + (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        const auto child = state.getChild (i + 1);
        const auto& e = expected[i];
        EXPECT_TRUE (child.hasType ("Mapping")) << i;
        // Just one source and the target: a MIDI mapping carries no key property, and the reverse.
        EXPECT_EQ (child.getNumProperties(), 2) << i;
        EXPECT_EQ ((int) child.getProperty (e.source, -1), e.index) << i;
        EXPECT_EQ (child.getProperty ("target").toString(), e.target) << i;
    }
}

TEST_F (Mappings, readingReplacesEveryAssignmentAndSurvivesTheRoundTrip)
{
    radir->midiMap[17] = probe.target ("v2_level");
    radir->midiMap[128 + 60] = probe.hit (4);
    // A default key that was cleared must stay cleared after the round trip, although the other
    // processor starts with it assigned.
    radir->keyMap['A'] = -1;
    radir->keyMap['9'] = probe.action (Radir::Action::nextStep);

    juce::ValueTree state ("ZURE_DRUMS");
    radir->addMappings (state);
    const auto restored = juce::ValueTree::fromXml (state.toXmlString()); // properties come back as text

    Radir other;
    // Slot 99 is not in the state and must be emptied by the read, and a learn that is still
    // waiting must be ended.
    other.midiMap[99] = 3;
    other.learnTarget = 12;
    other.readMappings (restored);

    for (size_t i = 0; i < radir->midiMap.size(); ++i)
        EXPECT_EQ (other.midiMap[i].load(), radir->midiMap[i].load()) << i;
    for (size_t i = 0; i < radir->keyMap.size(); ++i)
        EXPECT_EQ (other.keyMap[i].load(), radir->keyMap[i].load()) << i;
    EXPECT_EQ (other.learnTarget.load(), -1);

    // A state without mappings leaves none, not even the default keys.
    radir->readMappings (juce::ValueTree ("ZURE_DRUMS"));
    EXPECT_EQ (assignedMidi(), 0);
    EXPECT_EQ (assignedKeys(), 0);
}

TEST_F (Mappings, storedValuesOutsideTheTablesAssignNothing)
{
    const int p = probe.parameters();
    struct Case
    {
        const char* source;
        juce::var index;
        juce::String target;
        int assignedAt; // -1: nothing assigned
    };
    // An index counts only if it is a whole number inside its table. The text "4095" passes, while
    // 3.5 and "12abc" are refused, not cut to 3 and 12, and huge values must not wrap round to a
    // valid slot. Keys 32 and 127 are refused, as they are when typed.
    const Case cases[] = {
        { "midi", 4096, "@hit:0", -1 },
        { "midi", -1, "@hit:0", -1 },
        { "midi", 1.0e20, "@hit:0", -1 },
        { "midi", std::numeric_limits<double>::quiet_NaN(), "@hit:0", -1 },
        { "midi", 3.5, "@hit:0", -1 },
        { "midi", "12abc", "@hit:0", -1 },
        { "midi", "", "@hit:0", -1 },
        { "midi", "99999999999999999999", "@hit:0", -1 },
        { "midi", juce::var (juce::MemoryBlock (4)), "@hit:0", -1 },
        { "midi", 12, "@hit:12", -1 },
        { "midi", 12, "no such parameter", -1 },
        { "midi", 12, {}, -1 },
        { "midi", "4095", "@hit:0", 4095 },
        { "midi", (juce::int64) 0, "@action:4", 0 },
        { "key", 32, "@hit:0", -1 },
        { "key", 127, "@hit:0", -1 },
        { "key", 33, "@hit:0", 33 },
        { "key", 'a', "@hit:0", 'a' }, // kept as stored, not folded
    };

    for (const auto& c : cases)
    {
        juce::ValueTree state ("ZURE_DRUMS");
        state.appendChild (mapping (c.source, c.index, c.target), nullptr);
        // No clean-up between cases is needed, because each read drops what the case before
        // assigned.
        radir->readMappings (state);

        const bool midi = juce::String (c.source) == "midi";
        const auto where = ::testing::Message() << c.source << " " << c.index.toString() << " -> " << c.target;
        EXPECT_EQ (assignedMidi(), midi && c.assignedAt >= 0 ? 1 : 0) << where;
        EXPECT_EQ (assignedKeys(), ! midi && c.assignedAt >= 0 ? 1 : 0) << where;
        if (c.assignedAt >= 0)
        {
            // The pointers have the same type whichever table is meant, so one lookup serves both.
            const auto& table = midi ? radir->midiMap.data() : radir->keyMap.data();
            EXPECT_EQ (table[c.assignedAt].load(), radir->targetIndex (c.target)) << where;
            // Hits and actions start at p. This rules out that the check above passed only because
            // both sides were -1.
            EXPECT_GE (radir->targetIndex (c.target), p) << where;
        }
    }
}

TEST_F (Mappings, oneChildMayCarryBothSourcesAndLaterChildrenWin)
{
    auto both = mapping ("midi", 40, "@hit:2");
    both.setProperty ("key", 'X', nullptr);

    juce::ValueTree state ("ZURE_DRUMS");
    state.appendChild (both, nullptr);
    // The second child takes over MIDI 40 but has no key, so 'X' keeps the target of the first.
    state.appendChild (mapping ("midi", 40, "@hit:5"), nullptr);
    // Its properties would be valid, so only the type of the child can keep it from being read.
    state.appendChild (juce::ValueTree ("NotAMapping").setProperty ("midi", 41, nullptr).setProperty ("target", "@hit:1", nullptr), nullptr);
    radir->readMappings (state);

    EXPECT_EQ (radir->midiMap[40].load(), probe.hit (5));
    EXPECT_EQ (radir->keyMap['X'].load(), probe.hit (2));
    EXPECT_EQ (radir->midiMap[41].load(), -1);
}

TEST_F (Mappings, unmappingATargetRemovesEverySourceOfIt)
{
    const int target = probe.target ("delay");
    // One target may have many sources: three MIDI slots here, and a key below in place of its
    // default hit.
    for (const int index : { 3, 256 + 7, 4095 })
        radir->midiMap[(size_t) index] = target;
    radir->midiMap[10] = probe.hit (0);
    radir->keyMap['A'] = target;
    radir->learnTarget = target;

    radir->unmapTarget (target);

    // Slot 10 belongs to another target and is the only MIDI assignment left.
    EXPECT_EQ (assignedMidi(), 1);
    EXPECT_EQ (radir->midiMap[10].load(), probe.hit (0));
    // Twelve default keys less 'A'. Its default hit does not come back.
    EXPECT_EQ (assignedKeys(), 11);
    EXPECT_EQ (radir->keyMap['A'].load(), -1);
    EXPECT_EQ (radir->learnTarget.load(), -1);

    // A learn that waits for a different target goes on; unmapping ends it only for the target
    // being removed.
    radir->learnTarget = probe.hit (3);
    radir->unmapTarget (target);
    EXPECT_EQ (radir->learnTarget.load(), probe.hit (3));
}
