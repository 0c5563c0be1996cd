#include "support/EngineFixture.h"
#include "support/Eventually.h"
#include "support/RealtimeGuard.h"
#include "support/TestAudioFiles.h"
#include "support/TestSamples.h"

// Blocks run while the quality worker builds and publishes caches and the preview loader
// publishes packets; only processBlock runs under the guard, the publishing happens on the
// workers' own threads.

using QualityAndPreviewRealtime = EngineFixture;

TEST_F (QualityAndPreviewRealtime, blocksAllocateFreeAndLockNothingWhileCachesAndPreviewsArePublished)
{
    testAudio::Folder folder;
    juce::File files[2] = { folder.file ("a.wav"), folder.file ("b.wav") };
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE (testAudio::write (files[i], testAudio::sine (2, 24000, 0.01 * (i + 1)), 44100.0, testAudio::Format::wav));

    const auto sample = testSamples::make (2, 48000, [] (int f) { return (float) std::sin (0.05 * f) * 0.5f; }, 44100.0);
    for (int v = 0; v < 4; ++v)
    {
        radir->setSample (v, sample);
        set (Radir::id (v, "sampleEnabled"), v % 2 == 0 ? 1.0f : 0.0f);
        set (Radir::id (v, "sampleHQ"), 1.0f);
        set (Radir::id (v, "tune"), 5.0f * (float) v);
    }
    prepare();

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    size_t allocations = 0, frees = 0, locks = 0;
    int cachesUsed = 0, auditions = 0, block = 0;
    const float ends[] = { 0.9f, 0.6f, 0.75f };

    const bool done = eventually ([&] {
        // Message-thread work between blocks: each cache in use is made stale by a new region,
        // each finished audition is followed by another.
        if (radir->sampleVoices().highQualityInUse (0) != nullptr)
            set (Radir::id (0, "sampleEnd"), ends[cachesUsed++ % 3]);
        if (radir->preview.completed.load() >= radir->preview.requested.load())
            radir->preview.request (files[auditions++ % 2], 0);
        if (block++ % 8 == 0)
            for (int v = 0; v < 4; ++v)
                radir->auditionTriggers[(size_t) v] = 1;

        {
            RealtimeGuard guard;
            radir->processBlock (buffer, midi);
            allocations += guard.allocations();
            frees += guard.frees();
            locks += guard.locks();
        }
        return cachesUsed >= 4 && auditions >= 4;
    });

    EXPECT_TRUE (done) << cachesUsed << " caches used, " << auditions << " auditions";
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
    EXPECT_EQ (locks, 0u);
}
