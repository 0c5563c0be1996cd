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

// The same load followed by the first 512-sample block at 48 kHz, which takes the engine reset the
// load asked for.
static void factoryPresetLoadAndFirstBlock (benchmark::State& state)
{
    Radir radir;
    radir.prepareToPlay (48000.0, 512);
    auto* run = radir.parameters.getParameter ("run");
    run->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int preset = 0;
    for (auto _ : state)
    {
        radir.loadFactoryPreset (preset, true, true);
        radir.processBlock (buffer, midi);
        preset = preset == 0 ? 33 : 0;
    }
}
BENCHMARK (factoryPresetLoadAndFirstBlock)->Unit (benchmark::kMillisecond);
