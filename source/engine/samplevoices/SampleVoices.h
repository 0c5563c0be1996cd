#pragma once

#include "engine/ChangeCount.h"
#include "engine/MachineSize.h"
#include "engine/samples/DrumSample.h"
#include "engine/samples/HighQualitySample.h"
#include "engine/samples/SampleVoicePlan.h"

#include <cstdint>

/** The sampled side of the twelve voices: each voice's block copy of its sample parameters and
    the plan worked out from them, the right channel's filter and declick state, the sample
    generation it last saw, and which high-quality cache it reads and how far it has crossed over
    to it. Audio thread only (prepare while no block runs). */
class SampleVoices
{
public:
    /** The sample parameters of a voice, in the order of Radir::sampleFields. */
    static constexpr int numFields = 9;

    /** The right channel's filter and declick state of a voice in sample mode. */
    struct RightChannel
    {
        double filterState[2] {};
        float lowpassState = 0.0f;
        float lastOutput = 0.0f;
        float fadeFrom = 0.0f;
    };

    /** Every voice back on the plain reader, its right channel at rest and no sample seen. */
    void prepare() noexcept;

    /** The engine reset: every right channel at rest. */
    void reset() noexcept;

    /** True when the voice's sample parameters changed since they were last copied (or were never
        copied since prepare): they must then be copied again, after this call. */
    bool controlsMoved (int voice, const ChangeCount& changes) noexcept { return controlsSeen[voice].moved (changes); }

    /** The voice's block copy of its sample parameters, numFields of them. */
    float* controls (int voice) noexcept { return controlRows[voice]; }
    const float* controls (int voice) const noexcept { return controlRows[voice]; }

    SampleVoicePlan& plan (int voice) noexcept { return plans[voice]; }
    const SampleVoicePlan& plan (int voice) const noexcept { return plans[voice]; }

    RightChannel& right (int voice) noexcept { return rights[voice]; }
    const RightChannel& right (int voice) const noexcept { return rights[voice]; }

    /** Clears the right channel's filter, as a hit or a new sound source does. */
    void clearRightFilter (int voice) noexcept
    {
        auto& channel = rights[voice];
        channel.filterState[0] = channel.filterState[1] = 0.0;
        channel.lowpassState = 0.0f;
    }

    /** Notes the generation of the voice's sample; true when it differs from the one seen last. */
    bool seeGeneration (int voice, std::uint64_t generation) noexcept
    {
        const bool changed = generation != seenGenerations[voice];
        seenGenerations[voice] = generation;
        return changed;
    }
    std::uint64_t seenGeneration (int voice) const noexcept { return seenGenerations[voice]; }

    //==============================================================================
    // High quality
    /** The block's reading of the voice's high-quality switch. */
    void enableHighQuality (int voice, bool on) noexcept { hqEnabled[voice] = on; }

    /** Takes the worker's cache for the voice when it is for the very sample object and region
        the voice plays. A voice switched off while silent starts its next hit on the plain reader. */
    void pickHighQualityCache (int voice, const HighQualitySample* cache, const DrumSample* sample, bool silent) noexcept;

    /** The voice wants a cache built: it has a sample and plays or fades out of the cache. */
    bool wantsHighQuality (int voice, const DrumSample* sample) const noexcept
    {
        return sample != nullptr && (hqEnabled[voice] || hqMix[voice] > 0.0f);
    }

    /** The voice has a sample and its switch on, but no cache that matches. */
    bool missesHighQuality (int voice, const DrumSample* sample) const noexcept
    {
        return sample != nullptr && hqEnabled[voice] && hqInUse[voice] == nullptr;
    }

    const HighQualitySample* highQualityInUse (int voice) const noexcept { return hqInUse[voice]; }
    float highQualityMix (int voice) const noexcept { return hqMix[voice]; }

    /** Moves the crossfade between the readers one sample towards the cache while the voice has
        one and its switch on, else towards the plain reader; it takes steps samples end to end. */
    void moveHighQualityMix (int voice, int steps) noexcept
    {
        const float target = hqInUse[voice] != nullptr && hqEnabled[voice] ? 1.0f : 0.0f;
        float& mix = hqMix[voice];
        if (mix != target)
        {
            const float step = 1.0f / (float) steps;
            mix = target > mix ? juce::jmin (target, mix + step) : juce::jmax (target, mix - step);
        }
    }

    /** The stereo frame at a source position: the band-limited reader, or the high-quality levels
        as far as the voice has crossed over to them. */
    DrumSample::StereoFrame readFrame (int voice, const DrumSample& sample, double position, double speed,
                                       const DrumSample::ReadSpeed& readSpeed) const noexcept
    {
        const HighQualitySample* cache = hqInUse[voice];
        const float mix = hqMix[voice];
        if (cache != nullptr && mix >= 1.0f)
            return cache->read (position, speed);

        const auto trim = plans[voice].trim;
        auto frame = sample.read (position, readSpeed, trim.start, trim.end);

        if (cache != nullptr && mix > 0.0f)
        {
            const auto high = cache->read (position, speed);
            frame.left += mix * (high.left - frame.left);
            frame.right += mix * (high.right - frame.right);
        }
        return frame;
    }

private:
    float controlRows[numVoices][numFields] {};
    ChangeCount::Seen controlsSeen[numVoices] {};
    SampleVoicePlan plans[numVoices] {};
    RightChannel rights[numVoices] {};
    std::uint64_t seenGenerations[numVoices] {};
    bool hqEnabled[numVoices] {};
    const HighQualitySample* hqInUse[numVoices] {};
    float hqMix[numVoices] {};
};
