/*
 * Resets the per-voice playback state and decides for each voice whether its high-quality cache
 * may be read.
 */
#include "engine/samplevoices/SampleVoices.h"

void SampleVoices::prepare() noexcept
{
    for (auto& mix : hqMix)
        mix = 0.0f;
    for (auto& generation : seenGenerations)
        generation = 0;
    for (auto& seen : controlsSeen)
        seen.forget();
    reset();
}

void SampleVoices::reset() noexcept
{
    for (auto& channel : rights)
        channel = RightChannel();
}

void SampleVoices::pickHighQualityCache (int voice, const HighQualitySample* cache, const DrumSample* sample,
                                         bool silent) noexcept
{
    const bool matches = cache != nullptr && sample != nullptr && cache->source.get() == sample && cache->trim == plans[voice].trim;
    hqInUse[voice] = matches ? cache : nullptr;

    // Without a matching cache there is nothing to blend in; a silent voice with high quality off
    // drops its mix at once.
    if (! matches || (! hqEnabled[voice] && silent))
        hqMix[voice] = 0.0f;
}
