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
    for (auto _ : state)
        benchmark::DoNotOptimize (saved (radir).getSize());
}
BENCHMARK (hostStateSave)->Unit (benchmark::kMillisecond);

static void hostStateRestore (benchmark::State& state)
{
    Radir source, radir;
    arrangeKit (source);
    const auto block = saved (source);

    for (auto _ : state)
        radir.setStateInformation (block.getData(), (int) block.getSize());
}
BENCHMARK (hostStateRestore)->Unit (benchmark::kMillisecond);

// What a host does when it duplicates a track: save one instance and restore another from it.
static void hostStateSaveAndRestore (benchmark::State& state)
{
    Radir source, radir;
    arrangeKit (source);

    for (auto _ : state)
    {
        const auto block = saved (source);
        radir.setStateInformation (block.getData(), (int) block.getSize());
    }
}
BENCHMARK (hostStateSaveAndRestore)->Unit (benchmark::kMillisecond);
