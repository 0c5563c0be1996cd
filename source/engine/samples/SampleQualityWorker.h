#pragma once

#include "engine/samples/DrumSample.h"
#include "engine/stores/HandOver.h"
#include "engine/samples/HighQualitySample.h"
#include "engine/MachineSize.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class SampleStore;

/** Builds the high-quality caches of the voices that ask for them, on a low-priority thread of
    its own, and hands them to the audio thread as immutable sets.

    Each block the audio thread tells the worker, per voice, which sample it plays, which region
    and whether it wants high quality. The worker builds a cache for every voice that wants one
    (sharing one cache between voices that play the same sample and region), drops the cache of a
    voice that no longer wants one, and gives up a build as soon as its voice changes its mind. */
class SampleQualityWorker : private juce::Thread
{
public:
    /** The cache of each voice; null = none. */
    using Set = std::array<std::shared_ptr<const HighQualitySample>, numVoices>;

    explicit SampleQualityWorker (SampleStore& sampleStore);
    ~SampleQualityWorker() override;

    using juce::Thread::getPriority;
    using juce::Thread::getThreadName;
    using juce::Thread::isThreadRunning;

    /** Audio thread, block start: the newest set, used for the whole block. */
    const Set& acquire() noexcept { return *sets.acquire(); }

    /** Audio thread: the set of the current block, null outside a block. */
    const Set* held() const noexcept { return sets.held(); }

    /** Audio thread, block end: the worker may free the set from now on. */
    void release() noexcept { sets.release(); }

    /** Audio thread in offline rendering only, between release and the next acquire or with the
        block's set held: wakes the worker and waits until a pass that started after this call has
        built and published what the voices want now. Returns at once when the worker has stopped. */
    void waitForPass();

private:
    void run() override;

    /** One look at every voice; publishes when a cache was built, shared or dropped. */
    void pass();

    bool anyVoiceWants() const noexcept;
    bool holdsAnyCache() const noexcept;

    SampleStore& store;

public:
    // Written by the audio thread each block by exchange, read by the worker.

    /** The region each voice plays, as DrumSample::Trim::word(). */
    std::array<std::atomic<uint64_t>, numVoices> trims {};
    /** 1 = the voice has a sample and wants high quality, or still fades out of its cache. */
    std::array<std::atomic<uint8_t>, numVoices> wanted {};
    /** The sample each voice plays now; null = none. */
    std::array<std::atomic<const DrumSample*>, numVoices> playing {};

private:
    HandOver<Set> sets { std::make_unique<Set>() };

    // Passes asked for by waitForPass, and the last of them that a finished pass had seen.
    std::atomic<uint64_t> passesAsked { 0 }, passesAnswered { 0 };
    juce::WaitableEvent passFinished;

    // Worker thread only: voices that did not want a cache at the previous pass.
    std::array<bool, numVoices> unwantedBefore {};
};
