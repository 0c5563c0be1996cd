#include "Plugin.h"

#include <benchmark/benchmark.h>

static void constructProcessor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        auto radir = std::make_unique<Radir>();
        benchmark::DoNotOptimize (radir.get());
    }
}
BENCHMARK (constructProcessor)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
