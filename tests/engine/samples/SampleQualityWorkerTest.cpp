#include "engine/samples/SampleQualityWorker.h"
#include "engine/stores/SampleStore.h"

#include "support/DestroyPromptly.h"
#include "support/Eventually.h"
#include "support/TestSamples.h"

#include <gtest/gtest.h>

// The test thread plays the audio thread's part: it feeds the worker what each voice plays and
// takes the published sets as a block would.

class SampleQualityWorkerTest : public ::testing::Test
{
protected:
    using Cache = std::shared_ptr<const HighQualitySample>;

    /** What a block tells the worker about one voice. */
    void feed (int voice, const std::shared_ptr<const DrumSample>& sample, DrumSample::Trim trim, bool wants)
    {
        const auto v = (size_t) voice;
        worker->playing[v].exchange (sample.get());
        worker->trims[v].exchange (trim.word());
        worker->wanted[v].exchange (sample != nullptr && wants ? 1 : 0);
    }

    /** The newest published set, taken and let go as a block would. */
    SampleQualityWorker::Set latest()
    {
        const auto set = worker->acquire();
        worker->release();
        return set;
    }

    /** Waits until the worker publishes a cache for the voice. */
    Cache cacheFor (int voice)
    {
        Cache cache;
        EXPECT_TRUE (eventually ([&] { return (cache = latest()[(size_t) voice]) != nullptr; }));
        return cache;
    }

    SampleStore store;
    std::unique_ptr<SampleQualityWorker> worker = std::make_unique<SampleQualityWorker> (store);
};

TEST_F (SampleQualityWorkerTest, runsOnItsOwnLowPriorityThread)
{
    EXPECT_EQ (worker->getThreadName(), "ZURE DRUMS sample quality");
    EXPECT_TRUE (worker->isThreadRunning());
    EXPECT_EQ (worker->getPriority(), juce::Thread::Priority::low);
}

TEST_F (SampleQualityWorkerTest, buildsTheRegionAVoiceWantsAndDropsItWhenTheVoiceNoLongerDoes)
{
    const auto sample = testSamples::make (2, 48000, [] (int f) { return (float) (f % 300) / 600.0f; });
    store.replace (2, sample);
    const DrumSample::Trim trim { 100, 40000 };
    feed (2, sample, trim, true);

    std::weak_ptr<const HighQualitySample> built = cacheFor (2);
    {
        const auto cache = built.lock();
        ASSERT_NE (cache, nullptr);
        EXPECT_EQ (cache->source, sample);
        EXPECT_EQ (cache->trim, trim);
        EXPECT_EQ (cache->levelLength (0), 39900);
    }

    {
        const auto set = latest();
        for (int v = 0; v < numVoices; ++v)
            if (v != 2)
            {
                EXPECT_EQ (set[(size_t) v], nullptr) << v;
            }
    }

    // Once no voice wants it, the cache leaves the set and its memory is given back, although
    // nothing else is wanted any more.
    feed (2, sample, trim, false);
    EXPECT_TRUE (eventually ([&] { latest(); return built.expired(); }));
}

TEST_F (SampleQualityWorkerTest, voicesPlayingTheSameSampleAndRegionShareOneCache)
{
    const auto sample = testSamples::make (1, 30000, [] (int f) { return (float) (f % 77) / 100.0f; });
    store.publish ({ sample, nullptr, nullptr, nullptr, nullptr, sample, nullptr, nullptr, nullptr, nullptr, nullptr, sample });
    feed (0, sample, { 0, 30000 }, true);
    feed (5, sample, { 0, 30000 }, true);
    feed (11, sample, { 0, 20000 }, true);

    EXPECT_TRUE (eventually ([&] {
        const auto set = latest();
        return set[0] != nullptr && set[5] != nullptr && set[11] != nullptr;
    }));

    const auto set = latest();
    EXPECT_EQ (set[0], set[5]);
    EXPECT_NE (set[0], set[11]);
    EXPECT_EQ (set[11]->trim, (DrumSample::Trim { 0, 20000 }));
}

TEST_F (SampleQualityWorkerTest, aVoiceWhoseRegionOrSampleDoesNotFitGetsNothing)
{
    // Voice 0's region runs past its sample (the audio thread still plays an older, longer one);
    // voice 1 wants a cache but the store has no sample for it; voice 2 is fine. All three are
    // looked at in the pass that builds voice 2's cache.
    const auto sample = testSamples::make (1, 10000, [] (int f) { return (float) (f % 50) / 100.0f; });
    const auto older = testSamples::make (1, 20000, [] (int) { return 0.5f; });
    store.publish ({ sample, nullptr, sample });
    feed (0, older, { 0, 20000 }, true);
    feed (1, sample, { 0, 10000 }, true);
    feed (2, sample, { 0, 10000 }, true);

    ASSERT_NE (cacheFor (2), nullptr);
    const auto set = latest();
    EXPECT_EQ (set[0], nullptr);
    EXPECT_EQ (set[1], nullptr);
}

TEST_F (SampleQualityWorkerTest, aRegionChangeDuringALongBuildCancelsItAndTheNextCacheHasTheNewRegion)
{
    const auto sample = testSamples::longest();
    store.replace (0, sample);
    const DrumSample::Trim first { 0, sample->frames() }, second { 0, sample->frames() - 1000 };
    feed (0, sample, first, true);

    // Gives the worker time to start on the first region, whose build takes far longer than this;
    // the checks below hold however far it got.
    juce::Thread::sleep (150);
    feed (0, sample, second, true);

    bool sawFirst = false;
    EXPECT_TRUE (eventually ([&] {
        const auto cache = latest()[0];
        sawFirst = sawFirst || (cache != nullptr && cache->trim == first);
        return cache != nullptr && cache->trim == second;
    }));
    EXPECT_FALSE (sawFirst) << "the build for the old region was finished and published";
}

TEST_F (SampleQualityWorkerTest, destructionDuringALongBuildReturnsPromptly)
{
    const auto sample = testSamples::longest();
    store.replace (0, sample);
    feed (0, sample, { 0, sample->frames() }, true);

    juce::Thread::sleep (200); // lets the build start; the check is the bounded wait below
    EXPECT_TRUE (destroyPromptly (std::move (worker)));
}
