/*
 * Installs, reads back and resets the wavetables of single voices through the processor. Tables
 * are compared by pointer, and a generation number for each voice shows whether a change was
 * noticed by the store. A watch records the parameter writes, gestures and state notices that
 * these calls cause.
 */
#include "Plugin.h"

#include "support/ProcessorWatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct ProcessorWavetables : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();

    float plain (int voice, const char* field) const
    {
        // The raw value is in the parameter's own units, not the host's 0 to 1.
        return radir->parameters.getRawParameterValue (Radir::id (voice, field))->load();
    }

    void set (int voice, const char* field, float value)
    {
        auto* parameter = radir->parameters.getParameter (Radir::id (voice, field));
        // The host side takes normalised values, so the plain value is converted first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static std::shared_ptr<const zevividoz::CustomTable> table (const char* name)
    {
        zevividoz::CustomTable::Cycle cycle;
        // Any finite cycle would do, as the tests compare table pointers and not samples.
        for (int i = 0; i < zevividoz::CustomTable::cycleLength; ++i)
            cycle[(size_t) i] = (float) std::sin (0.01 * i * i);
        return zevividoz::CustomTable::fromCycles ({ cycle }, name);
    }

    uint64_t generation (int voice)
    {
        // The number is copied while the tables are held, and release follows before the return so
        // that each acquire is paired.
        const auto g = radir->tableStore.acquire().generations[voice];
        radir->tableStore.release();
        return g;
    }
};
} // namespace

TEST_F (ProcessorWavetables, installsAndReadsBackOneVoicesTable)
{
    const auto growl = table ("Growl");
    ProcessorWatch watch (*radir);

    radir->setTable (2, growl);
    EXPECT_EQ (radir->tableSnapshot (2), growl);
    EXPECT_EQ (generation (2), 1u);
    // The direct neighbours and both ends of the kit must be untouched.
    for (int v : { 0, 1, 3, 11 })
    {
        EXPECT_EQ (radir->tableSnapshot (v), nullptr);
        EXPECT_EQ (generation (v), 0u);
    }

    radir->setTable (2, nullptr);
    EXPECT_EQ (radir->tableSnapshot (2), nullptr);
    // Removing a table counts as a change too, so the number rises and does not return to 0.
    EXPECT_EQ (generation (2), 2u);

    // Voices outside the kit are ignored.
    radir->setTable (12, growl);
    radir->setTable (-1, growl);
    EXPECT_EQ (radir->tableSnapshot (12), nullptr);
    EXPECT_EQ (watch.stateNotices, 0) << "a table change is not announced to the host";
}

TEST_F (ProcessorWavetables, resetReturnsTheBuiltInShapeWithItsControlsAtZero)
{
    radir->setTable (3, table ("Drawn cycle"));
    // The controls start away from zero, so finding zero later proves the reset wrote them.
    set (3, "scan", 0.5f);
    set (3, "sweep", -0.4f);
    set (3, "fold", 0.7f);
    set (3, "wave", 2.0f);

    // Created after the set-up, so it records only what the resets write.
    ProcessorWatch watch (*radir);
    radir->resetWavetable (12);
    EXPECT_TRUE (watch.writes.empty());

    radir->resetWavetable (3);
    EXPECT_EQ (radir->tableSnapshot (3), nullptr);
    for (const char* field : { "scan", "sweep", "fold", "wave" })
        EXPECT_EQ (plain (3, field), 0.0f) << field;
    // The order of the gestures is compared as well, and each one must also be ended.
    EXPECT_EQ (watch.gestures, (std::vector<juce::String> { "v3_scan", "v3_sweep", "v3_fold", "v3_wave" }));
    EXPECT_EQ (watch.gestureEnds, 4);
}
