#include "Plugin.h"
#include "engine/voice/DrumModels.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 4096;
constexpr double increment = 110.0 / 48000.0;

/** A cheap stand-in for the voice's white noise, so the benchmark measures only the models. */
float nextNoise (juce::uint32& state)
{
    state = state * 1664525u + 1013904223u;
    return (float) (state >> 8) / 8388608.0f - 1.0f;
}
} // namespace

// Per output sample: the synth oscillator of one wave (0 built-in wavetable, 1 sine, 2 triangle,
// 3 saw, 4 pulse) at 110 Hz.
static void oscillatorPerSample (benchmark::State& state)
{
    const int wave = (int) state.range (0);
    double phase = 0.0;

    for (auto _ : state)
        for (int i = 0; i < blockSize; ++i)
        {
            benchmark::DoNotOptimize (Radir::oscillator (phase, increment, wave, 0.6f, nullptr));
            phase += increment;
            if (phase >= 1.0)
                phase -= 1.0;
        }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (oscillatorPerSample)->DenseRange (0, 4);

// Per output sample: one drum model (1..4) for one voice (0 kick, 1 snare, 2 clap, 3 hat, 7 perc).
static void drumModelPerSample (benchmark::State& state)
{
    const int model = (int) state.range (0);
    const int voice = (int) state.range (1);
    const double secondsPerSample = 1.0 / 48000.0;
    juce::uint32 seed = 42;

    for (auto _ : state)
    {
        double cycles = 0.0, time = 0.0;
        float previous = 0.0f;
        for (int i = 0; i < blockSize; ++i)
        {
            const float noise = nextNoise (seed);
            benchmark::DoNotOptimize (drumModels::render (model, voice, cycles, time, noise, previous, 0.5f, 0.5f, increment));
            previous = noise;
            cycles += increment;
            time += secondsPerSample;
        }
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (drumModelPerSample)->ArgsProduct ({ { 1, 2, 3, 4 }, { 0, 1, 2, 3, 7 } });
