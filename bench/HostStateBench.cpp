#include "BenchKits.h"

#include <benchmark/benchmark.h>

using benchKits::arrangeKit;
using benchKits::arrangeSamples;

namespace
{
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
