#include "PerformanceCases.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

/** Times one block of 512 samples of an arranged processor; reports the time per sample. */
void runBlocks (benchmark::State& state, Radir& radir)
{
    radir.setRateAndBufferSizeDetails (sampleRate, blockSize);
    radir.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    // Past the first bar, so that the voices have started and settled.
    for (int i = 0; i < 200; ++i)
        radir.processBlock (buffer, midi);

    for (auto _ : state)
    {
        radir.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["perSample"] = benchmark::Counter ((double) blockSize,
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

// The cases of the instruction counts (bench/callgrind-cases), timed here.
static void audioBlock (benchmark::State& state)
{
    const auto c = performanceCases::all[(size_t) state.range (0)];
    state.SetLabel (performanceCases::name (c));
    Radir radir;
    performanceCases::arrange (radir, c);
    runBlocks (state, radir);
}
BENCHMARK (audioBlock)->DenseRange (0, (int) performanceCases::all.size() - 1)->Unit (benchmark::kMicrosecond);
