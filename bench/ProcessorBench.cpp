#include "Plugin.h"

#include <benchmark/benchmark.h>

static void processorConstruction (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto radir = std::make_unique<Radir>();
        benchmark::DoNotOptimize (radir.get());
    }
}
BENCHMARK (processorConstruction)->Unit (benchmark::kMillisecond);

static void hostStateSave (benchmark::State& state)
{
    Radir radir;
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        radir.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
}
BENCHMARK (hostStateSave)->Unit (benchmark::kMillisecond);

static void hostStateRestore (benchmark::State& state)
{
    Radir radir;
    juce::MemoryBlock block;
    radir.getStateInformation (block);

    for (auto _ : state)
        radir.setStateInformation (block.getData(), (int) block.getSize());
}
BENCHMARK (hostStateRestore)->Unit (benchmark::kMillisecond);
