#include "Plugin.h"

#include <benchmark/benchmark.h>

// One factory preset load with every parameter write it makes; loads alternate between a
// 32-step and a 16-step preset so that the pattern clear always has steps to change.
static void factoryPresetLoad (benchmark::State& state)
{
    Radir radir;
    int preset = 0;
    for (auto _ : state)
    {
        radir.loadFactoryPreset (preset, true, true);
        preset = preset == 0 ? 33 : 0;
    }
}
BENCHMARK (factoryPresetLoad)->Unit (benchmark::kMillisecond);
