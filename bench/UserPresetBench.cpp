#include "BaselineRatios.h"
#include "BenchKits.h"

#include <benchmark/benchmark.h>

namespace
{
/** A User library folder of its own for one benchmark, removed afterwards. */
struct ScratchFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("zure-bench-library-" + juce::Uuid().toString());
    ~ScratchFolder() { folder.deleteRecursively(); }
};

/** An instance on the folder whose kit has every parameter set and, when asked, twelve samples. */
std::unique_ptr<Radir> arrangedInstance (const juce::File& folder, bool withSamples)
{
    auto radir = std::make_unique<Radir>();
    radir->enableSharedUserPresets (folder);
    benchKits::arrangeKit (*radir);
    if (withSamples)
        benchKits::arrangeSamples (*radir);
    return radir;
}
} // namespace

// Replacing a slot: the kit tree, the compressed file written and synced, the index published.
static void userPresetSave (benchmark::State& state)
{
    ScratchFolder scratch;
    auto radir = arrangedInstance (scratch.folder, state.range (0) != 0);

    for (auto _ : state)
        if (radir->saveUserPreset (0, "Bench") != 0)
            state.SkipWithError (radir->libraryStatus.toRawUTF8());
}
BENCHMARK (userPresetSave)->ArgName ("samples")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// Loading a slot: the index checked, the file inflated and read by the checked reader, the kit
// applied; beside the framework's plain read of the same file (its zlib stream and its value tree
// reader, which checks nothing) and the same apply.
static void userPresetLoad (benchmark::State& state)
{
    ScratchFolder scratch;
    auto radir = arrangedInstance (scratch.folder, state.range (0) != 0);
    radir->saveUserPreset (0, "Bench");
    const auto file = radir->library->presetFile (radir->library->ids[0]);

    BaselineRatios ratios;
    for (auto _ : state)
    {
        const auto ours = BaselineRatios::seconds ([&]
        {
            if (! radir->loadBank (0))
                state.SkipWithError (radir->libraryStatus.toRawUTF8());
        });

        state.PauseTiming();
        const auto baseline = BaselineRatios::seconds ([&]
        {
            juce::FileInputStream in (file);
            juce::GZIPDecompressorInputStream zlib (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
            const juce::ScopedLock lock (radir->stateLock);
            radir->applyKit (juce::ValueTree::readFromStream (zlib));
        });
        ratios.add (ours, baseline);
        state.ResumeTiming();
    }
    ratios.report (state);
}
BENCHMARK (userPresetLoad)->ArgName ("samples")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// A refresh of a library with all 99 slots used. "reread" 1 is an instance that has not seen this
// revision yet and checks every entry and its file; 0 is the usual case of an unchanged index.
static void userLibraryRefresh (benchmark::State& state)
{
    ScratchFolder scratch;
    UserPresetLibrary library (scratch.folder);
    juce::ValueTree kit ("ZURE_DRUMS");
    for (int slot = 0; slot < UserPresetLibrary::numSlots; ++slot)
    {
        int target = slot;
        kit.setProperty ("kitName", "Preset " + juce::String (slot), nullptr);
        library.write (target, kit.createCopy(), {}, {});
    }

    const bool reread = state.range (0) != 0;
    for (auto _ : state)
    {
        if (reread)
            library.revision = {};
        if (library.refresh().failed())
            state.SkipWithError ("refresh failed");
    }
}
BENCHMARK (userLibraryRefresh)->ArgName ("reread")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
