#include "content/dice/SoundDiceWorker.h"

#include "content/presets/ZureFactoryNames.h"
#include "engine/voice/DrumModels.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <set>
#include <vector>

namespace soundDice
{
namespace
{
constexpr float silentPeak = 0.000001f;

/** Within the per-sample limits, and within the budget together with what the roll already holds. */
bool fits (juce::int64 channels, juce::int64 frames, double rate, juce::int64 budgetUsed)
{
    const auto channelSamples = channels * frames;
    return channels >= 1 && channels <= 2 && frames >= 2 && (double) frames <= maxSeconds * rate
           && channelSamples <= maxChannelSamples && budgetUsed + channelSamples * (juce::int64) sizeof (float) <= budgetBytes;
}

juce::int64 bytesOf (const DrumSample& sample)
{
    return (juce::int64) sample.channels() * sample.frames() * (juce::int64) sizeof (float);
}

/** The file's sample, or null when its header or its decoded audio breaks a limit or it is
    silent. The header is checked first, so an oversized file is never decoded; a sample within
    the limits decodes in a few milliseconds. */
std::shared_ptr<const DrumSample> load (juce::AudioFormatManager& formats, const juce::File& file, juce::int64 budgetUsed)
{
    {
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr || reader->sampleRate < DrumSample::minRate || reader->sampleRate > DrumSample::maxRate
            || ! fits (reader->numChannels, reader->lengthInSamples, reader->sampleRate, budgetUsed))
            return nullptr;
    }

    juce::String error;
    auto sample = DrumSample::import (file, ZureFactoryNames::restoredName, error);

    // The file may have changed since its header was read.
    if (sample == nullptr || sample->peak < silentPeak
        || ! fits (sample->channels(), sample->frames(), sample->rate, budgetUsed))
        return nullptr;

    return sample;
}
} // namespace

bool suitable (int voice, const SampleLibrary::Entry& entry)
{
    if (! std::isfinite (entry.duration) || entry.duration <= 0.0 || entry.duration > maxSeconds
        || ! juce::isPositiveAndBelow (voice, numVoices))
        return false;

    const auto category = entry.category.toLowerCase();

    // The two hats share a drum class but not their sounds; the sub kick keeps its synthesis.
    if (voice == 3)
        return category == "closed hat";
    if (voice == 4)
        return category == "open hat";
    if (voice == 11)
        return false;

    switch (drumModels::classOf (voice))
    {
        case drumModels::DrumClass::kick:  return category == "kick";
        case drumModels::DrumClass::snare: return category == "snare" || category == "snare and clap";
        case drumModels::DrumClass::clap:  return category == "clap";
        case drumModels::DrumClass::tom:   return category == "tom";
        case drumModels::DrumClass::perc:
            return category == "percussion" || category == "rim" || category == "shaker and tambourine"
                   || (category == "texture and fx" && entry.duration <= 2.0);
        case drumModels::DrumClass::hat:   break;
    }
    return false;
}

juce::uint64 splitMix64 (juce::uint64 seed) noexcept
{
    auto z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

juce::Random randomFor (juce::int64 seed) noexcept
{
    return juce::Random ((juce::int64) splitMix64 ((juce::uint64) seed));
}

Worker::Worker (Samples currentSamples, juce::int64 rollSeed)
    : juce::Thread ("Drum sound dice"), current (std::move (currentSamples)), seed (rollSeed)
{
}

Worker::~Worker()
{
    signalThreadShouldExit();
    stopThread (-1);
}

void Worker::run()
{
    const auto shouldStop = [this] { return threadShouldExit(); };

    SampleLibrary library;
    library.read (shouldStop);
    result = prepare (library, current, seed, shouldStop);
    done.store (true, std::memory_order_release);
}

Prepared Worker::prepare (const SampleLibrary& library, const Samples& current, juce::int64 seed,
                          const std::function<bool()>& shouldStop)
{
    Prepared result;
    result.seed = seed;

    auto random = randomFor (seed);
    std::set<juce::String> picked;
    juce::int64 budgetUsed = 0;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const int voice : drawOrder)
    {
        if (shouldStop())
            return result;

        std::vector<int> candidates;
        for (size_t i = 0; i < library.entries.size(); ++i)
            if (suitable (voice, library.entries[i]))
                candidates.push_back ((int) i);

        const auto* playing = current[(size_t) voice].get();

        for (int attempt = 0; attempt < maxAttempts && ! candidates.empty(); ++attempt)
        {
            const auto k = (size_t) random.nextInt ((int) candidates.size());
            const auto& entry = library.entries[(size_t) candidates[k]];
            candidates.erase (candidates.begin() + (std::ptrdiff_t) k);

            if (picked.count (entry.id) != 0)
                continue;

            // A new sound rather than the one the voice plays, unless nothing else is left.
            if (playing != nullptr && playing->name == entry.file.getFileName() && ! candidates.empty())
                continue;

            if (shouldStop())
                return result;

            if (auto sample = load (formats, entry.file, budgetUsed))
            {
                budgetUsed += bytesOf (*sample);
                picked.insert (entry.id);
                result.samples[(size_t) voice] = std::move (sample);
                break;
            }
        }
    }

    // One tom sample plays as low, mid and high tom.
    result.samples[5] = result.samples[9];
    result.samples[6] = result.samples[9];
    return result;
}
} // namespace soundDice
