#include "engine/samples/SampleQualityWorker.h"

#include "engine/samples/StretchedKernel.h"
#include "engine/stores/SampleStore.h"

#include <new>

namespace
{
constexpr int idleWaitMs = 100;
constexpr int passWaitMs = 30;
} // namespace

SampleQualityWorker::SampleQualityWorker (SampleStore& sampleStore)
    : juce::Thread ("ZURE DRUMS sample quality"), store (sampleStore)
{
    // Built here (with the kernel it is made from) so that the audio thread never has to build it
    // on its first read.
    StretchedKernel::get();
    startThread (juce::Thread::Priority::low);
}

SampleQualityWorker::~SampleQualityWorker()
{
    // A running build asks after the exit flag every 1,024 frames, so this returns promptly.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

bool SampleQualityWorker::anyVoiceWants() const noexcept
{
    for (const auto& wish : wanted)
        if (wish.load() == 1)
            return true;
    return false;
}

bool SampleQualityWorker::holdsAnyCache() const noexcept
{
    for (const auto& cache : sets.current())
        if (cache != nullptr)
            return true;
    return false;
}

void SampleQualityWorker::waitForPass()
{
    const uint64_t ticket = passesAsked.fetch_add (1) + 1;
    notify();

    // In slices, so that a worker told to exit cannot hold the block for good.
    while (passesAnswered.load() < ticket && isThreadRunning() && ! threadShouldExit())
        passFinished.wait (passWaitMs);
}

void SampleQualityWorker::run()
{
    while (! threadShouldExit())
    {
        // A pass answers every wait that was asked for before it looked at the voices.
        const uint64_t asked = passesAsked.load();

        // Passes continue while a cache is held, so that the caches of voices that stopped
        // wanting one are dropped even when no voice wants one any more.
        const bool busy = anyVoiceWants() || holdsAnyCache();

        if (busy)
        {
            try
            {
                pass();
            }
            catch (const std::bad_alloc&)
            {
                // Out of memory for a long region: no cache this time; the next pass tries again.
            }
        }

        sets.collect();
        passesAnswered.store (asked);
        passFinished.signal();
        wait (busy ? passWaitMs : idleWaitMs);
    }
}

void SampleQualityWorker::pass()
{
    const auto samples = store.snapshot();
    Set working = sets.current();
    bool changed = false;

    for (int v = 0; v < numVoices; ++v)
    {
        if (threadShouldExit())
            return;

        const auto voice = (size_t) v;
        if (wanted[voice].load() != 1)
        {
            // One pass of grace lets the audio thread finish its crossfade back to the plain
            // reader with the cache it still holds.
            if (working[voice] != nullptr && unwantedBefore[voice])
            {
                working[voice] = nullptr;
                changed = true;
            }
            unwantedBefore[voice] = true;
            continue;
        }
        unwantedBefore[voice] = false;

        // The audio thread may still play an older sample whose region does not fit this one.
        const auto& sample = samples[voice];
        const auto trim = DrumSample::Trim::fromWord (trims[voice].load());
        if (sample == nullptr || trim.start < 0 || trim.start >= trim.end || trim.end > sample->frames())
            continue;

        auto covers = [&] (const std::shared_ptr<const HighQualitySample>& cache) {
            return cache != nullptr && cache->source == sample && cache->trim == trim;
        };

        if (covers (working[voice]))
            continue;

        // Another voice that plays the same sample and region lends its cache.
        bool shared = false;
        for (const auto& other : working)
        {
            if (covers (other))
            {
                working[voice] = other;
                shared = true;
                break;
            }
        }

        if (! shared)
        {
            const uint64_t trimWord = trim.word();
            const DrumSample* source = sample.get();
            auto cache = HighQualitySample::build (sample, trim, [&] {
                return threadShouldExit() || wanted[voice].load() != 1 || trims[voice].load() != trimWord
                    || playing[voice].load() != source;
            });

            if (cache == nullptr)
                continue;

            working[voice] = std::move (cache);
        }

        changed = true;
    }

    if (changed)
        sets.publish (std::make_unique<Set> (std::move (working)));
}
