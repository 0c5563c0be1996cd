#include "Plugin.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

void setPlain (Radir& radir, const char* id, float value)
{
    auto* parameter = radir.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Times one block of 512 samples with the internal transport running; reports the time per sample. */
void runBlocks (benchmark::State& state, Radir& radir)
{
    radir.setRateAndBufferSizeDetails (sampleRate, blockSize);
    radir.prepareToPlay (sampleRate, blockSize);
    setPlain (radir, "run", 1.0f);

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

static void audioBlockNoVoiceSounding (benchmark::State& state)
{
    Radir radir; // a new instance starts with an empty pattern
    runBlocks (state, radir);
}
BENCHMARK (audioBlockNoVoiceSounding)->Unit (benchmark::kMicrosecond);

static void audioBlockDefaultBeat (benchmark::State& state)
{
    Radir radir;
    for (auto* parameter : radir.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    runBlocks (state, radir);
}
BENCHMARK (audioBlockDefaultBeat)->Unit (benchmark::kMicrosecond);
