/*
 * Exercises how samples and tables pass from the editing side of Radir to its audio side. One test
 * stays on a single thread and inspects the per-voice plans after prepareSampleSet. The other lets
 * an editor thread swap entries while the test's own thread takes the sets with acquireVoiceSets,
 * reads them through held() and lets them go with releaseVoiceSets. Entries may be read only
 * between those two calls, since held() is expected to be null outside them.
 */
#include "Plugin.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
std::shared_ptr<const DrumSample> sampleOf (int frames, float value)
{
    juce::AudioBuffer<float> audio (1, frames);
    std::fill_n (audio.getWritePointer (0), frames, value);
    juce::String error;
    return DrumSample::create (std::move (audio), 48000.0, "x", error);
}

std::shared_ptr<const zevividoz::CustomTable> tableOf (float value)
{
    // The sign of each half matters to the threaded test: a read at phase 0.25 must come out above
    // zero for every table built here.
    zevividoz::CustomTable::Cycle cycle;
    for (int i = 0; i < zevividoz::CustomTable::cycleLength; ++i)
        cycle[(size_t) i] = i < 512 ? value : -value;
    return zevividoz::CustomTable::fromCycles ({ cycle }, "square");
}

struct VoiceSets : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();

    void set (int voice, const char* field, float value)
    {
        // The setter takes a normalised 0 to 1 value, so the plain value first goes through the
        // parameter's own range.
        auto* parameter = radir->parameters.getParameter (Radir::id (voice, field));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
};
} // namespace

TEST_F (VoiceSets, preparationMarksSamplesSeenAndTrimsThem)
{
    // A weak pointer watches the first sample without owning it, so expired() later shows whether
    // the store has dropped it.
    std::weak_ptr<const DrumSample> first;
    {
        auto sample = sampleOf (1000, 0.5f);
        first = sample;
        radir->setSample (5, std::move (sample));
    }
    radir->setSample (5, sampleOf (1000, 0.25f));
    // The start lies beyond the end here; the expected trim still runs upwards, from 249 to 500,
    // while controls() reports both values as they were set.
    set (5, "sampleStart", 0.5f);
    set (5, "sampleEnd", 0.25f);
    // Voice 6 has no sample, so this trim acts as a marker that would change if preparation
    // touched the voice.
    radir->sampleVoices().plan (6).trim = { 7, 9 };

    radir->prepareSampleSet();

    EXPECT_EQ (radir->sampleVoices().seenGeneration (5), 2u);
    EXPECT_EQ (radir->sampleVoices().seenGeneration (6), 0u);
    EXPECT_EQ (radir->sampleVoices().plan (5).trim, (DrumSample::Trim { 249, 500 }));
    EXPECT_EQ (radir->sampleVoices().plan (6).trim, (DrumSample::Trim { 7, 9 })) << "a voice without a sample keeps its trim";
    EXPECT_EQ (radir->sampleVoices().controls (5)[1], 0.5f);
    EXPECT_EQ (radir->sampleVoices().controls (5)[2], 0.25f);

    // The set is let go again, so nothing replaced stays alive for the audio thread.
    EXPECT_EQ (radir->sampleStore.held(), nullptr);
    EXPECT_TRUE (first.expired());
    EXPECT_EQ (radir->sampleStore.retiredCount(), 0u);
}

// The editor keeps installing samples and tables while the audio thread takes and reads the sets
// block after block: the audio thread never allocates, frees or locks, and never reads a freed one.
TEST_F (VoiceSets, audioThreadTakesSetsWithoutAllocatingWhileTheyAreSwapped)
{
    std::vector<std::shared_ptr<const DrumSample>> samples;
    std::vector<std::shared_ptr<const zevividoz::CustomTable>> tables;
    for (int i = 1; i <= 8; ++i)
    {
        samples.push_back (sampleOf (64, 0.1f * (float) i));
        tables.push_back (tableOf (0.1f * (float) i));
    }

    std::atomic<bool> started { false }, done { false };
    std::thread editor ([&] {
        // Waiting for the flag makes the swaps overlap the reading loop and guarantees that the
        // loop runs at least once before done can be set.
        while (! started)
            std::this_thread::yield();
        for (int i = 0; i < 3000; ++i)
        {
            radir->setSample (i % numVoices, samples[(size_t) i % samples.size()]);
            radir->setTable ((i + 5) % numVoices, i % 3 == 0 ? nullptr : tables[(size_t) i % tables.size()]);
        }
        done = true;
    });

    size_t forbidden = 0;
    int wrongValues = 0;
    while (! done)
    {
        started = true;
        // The guard is made before the acquire and read after the release, so both calls are
        // counted together with the reads.
        RealtimeGuard guard;
        radir->acquireVoiceSets();
        for (int v = 0; v < numVoices; ++v)
        {
            // Each sample holds one constant value, so a read from inside it must equal its first
            // frame exactly.
            if (const auto* sample = radir->sampleStore.held()->entries[(size_t) v].get())
                if (sample->read (10.0, 1.0, 0, 64).left != sample->audio.getSample (0, 0))
                    ++wrongValues;
            if (const auto* table = radir->tableStore.held()->entries[(size_t) v].get())
                if (! (table->read (0.25, 0.001, 0.0f) > 0.0f))
                    ++wrongValues;
        }
        radir->releaseVoiceSets();
        forbidden += guard.allocations() + guard.frees() + guard.locks();
    }
    editor.join();

    EXPECT_EQ (forbidden, 0u);
    EXPECT_EQ (wrongValues, 0);
    EXPECT_EQ (radir->sampleStore.held(), nullptr);
    EXPECT_EQ (radir->tableStore.held(), nullptr);
}
