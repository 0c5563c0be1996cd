/*
 * Times building and destroying a processor, as each instance is destroyed within its own
 * iteration.
 */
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
