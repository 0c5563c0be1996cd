#include "Plugin.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
/** A kit whose every parameter is away from its default, so that a restore changes them all. */
void arrangeKit (Radir& radir)
{
    int ordinal = 0;
    for (auto* parameter : radir.learnParameters)
        parameter->setValueNotifyingHost (0.1f + 0.8f * std::fmod ((float) ordinal++ * 0.618034f, 1.0f));
}

/** Twelve one-second stereo samples, one per voice. */
void arrangeSamples (Radir& radir)
{
    for (int v = 0; v < numVoices; ++v)
    {
        juce::AudioBuffer<float> audio (2, 48000);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, 0.5f * std::sin (0.01f * (float) ((v + 1) * (i + 1)) + (float) c));

        juce::String error;
        radir.setSample (v, DrumSample::create (std::move (audio), 48000.0, "voice" + juce::String (v) + ".wav", error));
    }
}

juce::MemoryBlock saved (Radir& radir)
{
    juce::MemoryBlock block;
    radir.getStateInformation (block);
    return block;
}
} // namespace

static void hostStateSave (benchmark::State& state)
{
    Radir radir;
    arrangeKit (radir);
    if (state.range (0) != 0)
        arrangeSamples (radir);
    for (auto _ : state)
        benchmark::DoNotOptimize (saved (radir).getSize());
}
BENCHMARK (hostStateSave)->ArgName ("samples")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

static void hostStateRestore (benchmark::State& state)
{
    Radir source, radir;
    arrangeKit (source);
    if (state.range (0) != 0)
        arrangeSamples (source);
    const auto block = saved (source);

    for (auto _ : state)
        radir.setStateInformation (block.getData(), (int) block.getSize());
}
BENCHMARK (hostStateRestore)->ArgName ("samples")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// What a host does when it duplicates a track: save one instance and restore another from it.
static void hostStateSaveAndRestore (benchmark::State& state)
{
    Radir source, radir;
    arrangeKit (source);
    if (state.range (0) != 0)
        arrangeSamples (source);

    for (auto _ : state)
    {
        const auto block = saved (source);
        radir.setStateInformation (block.getData(), (int) block.getSize());
    }
}
BENCHMARK (hostStateSaveAndRestore)->ArgName ("samples")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// A state from outside with many children that no writer of ours makes, all in front of the
// parameters: filtering them must take time in proportion to their number.
static void hostStateRestoreUnknownChildren (benchmark::State& state)
{
    Radir source, radir;
    arrangeKit (source);
    const auto bytes = saved (source);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    auto tree = juce::ValueTree::fromXml (*xml);
    for (int i = 0; i < (int) state.range (0); ++i)
        tree.addChild (juce::ValueTree ("Unknown"), 0, nullptr);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), block);

    for (auto _ : state)
        radir.setStateInformation (block.getData(), (int) block.getSize());
}
BENCHMARK (hostStateRestoreUnknownChildren)->ArgName ("children")->Arg (100000)->Arg (1600000)->Unit (benchmark::kMillisecond);
