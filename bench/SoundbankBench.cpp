#include "BenchKits.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr int presets = 99;

/** A folder of its own for one benchmark, removed afterwards. */
struct ScratchFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("zure-bench-soundbank-" + juce::Uuid().toString());
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
};

/** Every User slot holds a kit with every parameter set and four half-second stereo
    samples of its own (about 1 MB of tree per preset, 100 MB for the bank). */
void fillSlots (Radir& radir)
{
    benchKits::arrangeKit (radir);
    for (int slot = 0; slot < presets; ++slot)
    {
        for (int v = 0; v < 4; ++v)
        {
            juce::AudioBuffer<float> audio (2, 24000);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    audio.setSample (c, i, 0.5f * std::sin (0.001f * (float) ((slot + 1) * (v + 1) * (i + 1)) + (float) c));
            juce::String error;
            radir.setSample (v, DrumSample::create (std::move (audio), 48000.0, "slot" + juce::String (slot) + ".wav", error));
        }
        radir.banks[(size_t) slot] = radir.kitTree();
    }
}

void report (benchmark::State& state, juce::int64 bankBytes, juce::uint64 unpackedBytes)
{
    state.SetBytesProcessed (state.iterations() * bankBytes);
    state.counters["bank_MB"] = (double) bankBytes / 1e6;
    state.counters["unpacked_MB/s"] = benchmark::Counter ((double) unpackedBytes * (double) state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

juce::uint64 unpackedBytes (const Radir& radir)
{
    juce::uint64 total = 0;
    for (const auto& kit : radir.banks)
        if (kit.isValid())
            total += Radir::portablePresetBytes (kit);
    return total;
}
} // namespace

// Export of 99 presets with samples: each compressed into the staging folder, read back and
// checked, then stored in the archive, which is checked before it replaces the target.
static void soundbankExport (benchmark::State& state)
{
    ScratchFolder scratch;
    Radir radir;
    fillSlots (radir);
    const auto target = scratch.folder.getChildFile ("Bench.zodiruri");

    for (auto _ : state)
    {
        juce::String error;
        int count = 0;
        if (! radir.exportUserSoundbank (target, error, count) || count != presets)
            state.SkipWithError (error.toRawUTF8());
    }
    report (state, target.getSize(), unpackedBytes (radir));
}
BENCHMARK (soundbankExport)->Unit (benchmark::kMillisecond)->Iterations (3);

// Import of that bank into empty slots: each preset inflated, checked, completed and staged, then
// all read back into the slots.
static void soundbankImport (benchmark::State& state)
{
    ScratchFolder scratch;
    const auto bank = scratch.folder.getChildFile ("Bench.zodiruri");
    juce::uint64 unpacked = 0;
    {
        Radir source;
        fillSlots (source);
        unpacked = unpackedBytes (source);
        juce::String error;
        int count = 0;
        if (! source.exportUserSoundbank (bank, error, count))
            state.SkipWithError (error.toRawUTF8());
    }

    Radir radir;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (auto& slot : radir.banks)
            slot = {};
        state.ResumeTiming();

        juce::String error;
        int first = -1;
        if (radir.importUserSoundbank (bank, error, first) != presets)
            state.SkipWithError (error.toRawUTF8());
    }
    report (state, bank.getSize(), unpacked);
}
BENCHMARK (soundbankImport)->Unit (benchmark::kMillisecond)->Iterations (3);
