/*
 * Times processBlock and reports the cost per output sample for three kits: filter and drive on
 * every voice, the same with both LFOs, and an untouched instance that gets no hits. soundingKit
 * sets the parameters through write, then run prepares the processor and renders one block per
 * iteration. All of that setup happens before the benchmark loop, so it is not part of the
 * measured time.
 */
#include "Plugin.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;

// The host call takes a normalised value, so the plain one is converted by the parameter's own
// range first. The id must exist in the layout, because the pointer is used directly.
void write (Radir& radir, const juce::String& id, float plainValue)
{
    auto* parameter = radir.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** Every voice with a resonant filter, drive and a long decay; optionally both LFOs moving. */
void soundingKit (Radir& radir, bool lfos)
{
    for (int v = 0; v < numVoices; ++v)
    {
        // The remainders spread the settings over the kit: voice 7 gets synth 1, wave 2, model 2
        // and filterMode 2. The added 1 keeps filterMode from being 0 on any voice.
        write (radir, Radir::id (v, "synth"), v % 2 ? 1.0f : 0.0f);
        write (radir, Radir::id (v, "wave"), (float) (v % 5));
        write (radir, Radir::id (v, "model"), (float) (v % 5));
        write (radir, Radir::id (v, "filterMode"), (float) (1 + v % 3));
        write (radir, Radir::id (v, "resonance"), 0.6f);
        write (radir, Radir::id (v, "filterEnv"), 0.5f);
        write (radir, Radir::id (v, "drive"), 3.0f);
        write (radir, Radir::id (v, "noiseMix"), 0.2f);
        write (radir, Radir::id (v, "decay"), 2.5f);
        if (lfos)
        {
            write (radir, Radir::id (v, "mod1Target"), 1.0f);
            write (radir, Radir::id (v, "mod1Shape"), 0.0f);
            write (radir, Radir::id (v, "mod1Depth"), 0.2f);
            write (radir, Radir::id (v, "mod2Target"), 2.0f);
            write (radir, Radir::id (v, "mod2Shape"), 1.0f);
            write (radir, Radir::id (v, "mod2Depth"), 0.5f);
        }
    }
}

void run (benchmark::State& state, Radir& radir, bool hits)
{
    radir.setRateAndBufferSizeDetails (48000.0, blockSize);
    radir.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Starts at 0, so the first block already has hits; the next come 94 blocks later, which is 94
    // * 512 = 48128 samples or 1.003 s at 48 kHz.
    int block = 0;
    for (auto _ : state)
    {
        // A fresh hit on every voice about once a second keeps the whole kit sounding.
        if (hits && block++ % 94 == 0)
            for (int v = 0; v < numVoices; ++v)
                radir.trigger (v, 1.0f, 0.0f, 1.0f);
        radir.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Reported as time per output sample.
    state.counters["perSample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

static void twelveVoicesWithFilterAndDrive (benchmark::State& state)
{
    Radir radir;
    soundingKit (radir, false);
    run (state, radir, true);
}
BENCHMARK (twelveVoicesWithFilterAndDrive)->Unit (benchmark::kMicrosecond);

static void twelveVoicesWithFilterDriveAndBothLfos (benchmark::State& state)
{
    Radir radir;
    soundingKit (radir, true);
    run (state, radir, true);
}
BENCHMARK (twelveVoicesWithFilterDriveAndBothLfos)->Unit (benchmark::kMicrosecond);

static void silentKit (benchmark::State& state)
{
    Radir radir;
    run (state, radir, false);
}
BENCHMARK (silentKit)->Unit (benchmark::kMicrosecond);
