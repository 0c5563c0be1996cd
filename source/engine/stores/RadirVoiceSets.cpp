/*
 * Gives the audio side its table and sample sets for a block, and other callers a shared sample
 * that outlives a set change.
 */
#include "Plugin.h"

std::shared_ptr<const DrumSample> Radir::sampleSnapshot (int voice) const
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return nullptr;

    return sampleStore.snapshot()[(size_t) voice];
}

void Radir::acquireVoiceSets() noexcept
{
    tableStore.acquire();
    sampleStore.acquire();
}

void Radir::releaseVoiceSets() noexcept
{
    sampleStore.release();
    tableStore.release();
}

void Radir::prepareSampleSet() noexcept
{
    // Marking the generations as seen keeps the first block from cutting every voice.
    const auto& set = sampleStore.acquire();
    for (int v = 0; v < numVoices; ++v)
    {
        sampling.seeGeneration (v, set.generations[v]);
        // Read before the release below, because the pointer is borrowed from the acquired set.
        readSampleControls (v, set.entries[(size_t) v].get());
    }
    sampleStore.release();
}
