#include "BaselineRatios.h"
#include "BenchKits.h"
#include "content/formats/CompressedTree.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>

#include <sys/resource.h>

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

/** Every User slot holds a kit with every parameter set and four half-second stereo samples of
    its own (about 1 MB of tree per preset, 100 MB for the bank). With a library folder the slots
    are User presets in that shared library, as the plug-in keeps them; without, the processor
    keeps them itself. */
void fillSlots (Radir& radir, const juce::File& library = {}, int count = presets)
{
    if (library != juce::File())
        radir.enableSharedUserPresets (library);

    benchKits::arrangeKit (radir);
    for (int slot = 0; slot < count; ++slot)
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

        if (library != juce::File())
            radir.saveUserPreset (-1, "Slot " + juce::String (slot));
        else
            radir.banks[(size_t) slot] = radir.kitTree();
    }
}

void report (benchmark::State& state, juce::int64 bankBytes, juce::uint64 unpackedBytes)
{
    state.SetBytesProcessed (state.iterations() * bankBytes);
    state.counters["bank_MB"] = (double) bankBytes / 1e6;
    state.counters["unpacked_MB/s"] = benchmark::Counter ((double) unpackedBytes * (double) state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

/** Every preset of the bank inflated once, its bytes kept, in bank order. */
std::vector<juce::MemoryBlock> unpackedPresets (const juce::File& bank)
{
    std::vector<juce::MemoryBlock> unpacked;
    juce::ZipFile zip (bank);
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        if (! zip.getEntry (i)->filename.endsWith (".radizeved"))
            continue;
        std::unique_ptr<juce::InputStream> stored (zip.createStreamForEntry (i));
        juce::GZIPDecompressorInputStream zlib (stored.get(), false, juce::GZIPDecompressorInputStream::zlibFormat);
        unpacked.emplace_back();
        zlib.readIntoMemoryBlock (unpacked.back());
    }
    return unpacked;
}

juce::uint64 totalSize (const std::vector<juce::MemoryBlock>& blocks)
{
    juce::uint64 total = 0;
    for (const auto& block : blocks)
        total += block.getSize();
    return total;
}

/** The plain baseline of an import: the archive tested by unzip, then every preset entry inflated
    by zlib, its output thrown away. */
bool testAndInflate (const juce::File& bank)
{
    if (! BaselineRatios::runProgram ({ "unzip", "-tqq", bank.getFullPathName() }))
        return false;

    juce::ZipFile zip (bank);
    std::vector<unsigned char> output (65536);
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        if (! zip.getEntry (i)->filename.endsWith (".radizeved"))
            continue;

        juce::MemoryBlock packed;
        std::unique_ptr<juce::InputStream> (zip.createStreamForEntry (i))->readIntoMemoryBlock (packed);

        z_stream stream {};
        if (inflateInit (&stream) != Z_OK)
            return false;
        stream.next_in = static_cast<Bytef*> (packed.getData());
        stream.avail_in = (uInt) packed.getSize();
        int result = Z_OK;
        while (result == Z_OK)
        {
            stream.next_out = output.data();
            stream.avail_out = (uInt) output.size();
            result = inflate (&stream, Z_NO_FLUSH);
        }
        inflateEnd (&stream);
        if (result != Z_STREAM_END)
            return false;
    }
    return true;
}

/** The CPU time of every thread of this process so far, user and system: the work an operation
    spread over the cores does, which a busy machine does not change as it changes the wall time. */
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + 1e-6 * (double) t.tv_usec; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

/** The plain baseline of an export: zip at level 6 of the presets' unpacked trees, one file each. */
bool zipUnpacked (const juce::File& unpackedFolder, const juce::File& archive)
{
    archive.deleteFile();
    return BaselineRatios::runProgram ({ "zip", "-6", "-qrj", archive.getFullPathName(), unpackedFolder.getFullPathName() });
}
} // namespace

/** Deletes every kit from the processor's slots as a musician would before an import, so that
    the file bytes kept for them and the kits themselves go now: emptied behind the processor's
    back, the slots would leave them to the import, which then frees last round's 99 kits while
    it is timed (a round took three times as long as the first). */
void emptySlots (Radir& radir)
{
    for (int slot = 0; slot < (int) radir.banks.size(); ++slot)
        radir.deleteBank (slot);
}

/** Before each export from the processor's slots, the slots change as the processor changes
    them, so that what it lets go of an earlier kit goes then, as it would, and not inside the
    export: without kept bytes, the host restores the state saved after filling them (every slot
    gets a kit of its own made anew, so nothing written before is known to hold it); with them,
    every tenth slot is saved over with the kit being played, as a musician's edits after an
    import give it, and the others stay as the import left them. */
void prepareSlots (Radir& radir, bool kept, int round, const juce::MemoryBlock& restored)
{
    if (! kept)
    {
        radir.setStateInformation (restored.getData(), (int) restored.getSize());
        return;
    }

    for (size_t slot = 0; slot < radir.banks.size(); slot += 10)
        if (radir.banks[slot].isValid())
            radir.saveUserPreset ((int) slot, "Edit " + juce::String (round));
}

// Export of 99 presets with samples, beside zip -6 of the same presets unpacked: each preset made
// ready (its slot file checked, or its kit compressed or its kept bytes checked), staged and put
// into the archive, which is checked before it replaces the target. "shared" 1 keeps the presets
// in a User library, as the plug-in does; 0 in the processor, where "kept" 0 has every kit
// compressed, and 1 has the slots filled by importing the bank, a tenth of them edited.
static void soundbankExport (benchmark::State& state)
{
    ScratchFolder scratch;
    Radir radir;
    const bool shared = state.range (0) != 0, kept = state.range (1) != 0;
    fillSlots (radir, shared ? scratch.folder.getChildFile ("library") : juce::File());
    juce::MemoryBlock restored;
    if (! shared)
        radir.getStateInformation (restored);
    const auto target = scratch.folder.getChildFile ("Bench.zodiruri");

    // The unpacked presets for the baseline, each a file of its own.
    juce::String error;
    int count = 0;
    if (! radir.exportUserSoundbank (target, error, count))
        state.SkipWithError (error.toRawUTF8());
    const auto unpacked = unpackedPresets (target);
    const auto unpackedFolder = scratch.folder.getChildFile ("unpacked");
    unpackedFolder.createDirectory();
    for (size_t i = 0; i < unpacked.size(); ++i)
        unpackedFolder.getChildFile ("preset-" + juce::String ((int) i)).replaceWithData (unpacked[i].getData(), unpacked[i].getSize());

    if (kept)
    {
        const auto bank = scratch.folder.getChildFile ("Imported.zodiruri");
        target.copyFileTo (bank);
        for (auto& slot : radir.banks)
            slot = {};
        int first = -1;
        if (radir.importUserSoundbank (bank, error, first) != presets)
            state.SkipWithError (error.toRawUTF8());
    }

    BaselineRatios ratios;
    int round = 0;
    double processSeconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (! shared)
            prepareSlots (radir, kept, round++, restored);
        state.ResumeTiming();

        const auto before = processCpuSeconds();
        const auto ours = BaselineRatios::seconds ([&]
        {
            if (! radir.exportUserSoundbank (target, error, count, Radir::ReplaceOther::replace) || count != presets)
                state.SkipWithError (error.toRawUTF8());
        });
        processSeconds += processCpuSeconds() - before;

        state.PauseTiming();
        bool zipped = true;
        const auto baseline = BaselineRatios::seconds ([&] { zipped = zipUnpacked (unpackedFolder, scratch.folder.getChildFile ("baseline.zip")); });
        if (! zipped)
            state.SkipWithError ("zip failed");
        ratios.add (ours, baseline);
        state.ResumeTiming();
    }
    report (state, target.getSize(), totalSize (unpacked));
    ratios.report (state);
    state.counters["cpu_s"] = processSeconds / (double) state.iterations();
}
BENCHMARK (soundbankExport)->ArgNames ({ "shared", "kept" })->Args ({ 0, 0 })->Args ({ 0, 1 })->Args ({ 1, 0 })->Unit (benchmark::kMillisecond)->Iterations (3);

// Import of that bank into empty slots, beside unzip -t of the bank and a zlib inflate of each
// preset: each preset inflated, checked, completed and staged, then all put into the slots (a new
// User library each time with "shared" 1, the processor's own slots with 0).
static void soundbankImport (benchmark::State& state)
{
    ScratchFolder scratch;
    const bool shared = state.range (0) != 0;
    const auto bank = scratch.folder.getChildFile ("Bench.zodiruri");
    {
        Radir source;
        fillSlots (source);
        juce::String error;
        int count = 0;
        if (! source.exportUserSoundbank (bank, error, count))
            state.SkipWithError (error.toRawUTF8());
    }
    const auto unpacked = totalSize (unpackedPresets (bank));

    Radir radir;
    BaselineRatios ratios;
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (shared)
            radir.enableSharedUserPresets (scratch.folder.getChildFile ("library" + juce::String (round++)));
        else
            emptySlots (radir);
        state.ResumeTiming();

        const auto ours = BaselineRatios::seconds ([&]
        {
            juce::String error;
            int first = -1;
            if (radir.importUserSoundbank (bank, error, first) != presets)
                state.SkipWithError (error.toRawUTF8());
        });

        state.PauseTiming();
        bool tested = true;
        const auto baseline = BaselineRatios::seconds ([&] { tested = testAndInflate (bank); });
        if (! tested)
            state.SkipWithError ("unzip -t or inflate failed");
        ratios.add (ours, baseline);
        state.ResumeTiming();
    }
    report (state, bank.getSize(), unpacked);
    ratios.report (state);
}
BENCHMARK (soundbankImport)->ArgName ("shared")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (3);

// One preset of that bank read as an import reads it: inflated, and read by the checked tree reader.
// bench/callgrind-files counts its instructions.
static void soundbankPresetRead (benchmark::State& state)
{
    Radir radir;
    fillSlots (radir, {}, 1);
    juce::MemoryOutputStream file;
    if (! compressedTree::write (radir.banks[0], file))
        state.SkipWithError ("compressing failed");

    for (auto _ : state)
    {
        juce::MemoryInputStream in (file.getData(), file.getDataSize(), false);
        juce::String error;
        juce::uint64 unpacked = 0;
        if (! Radir::readPortableKit (in, error, unpacked).isValid())
            state.SkipWithError (error.toRawUTF8());
    }
}
BENCHMARK (soundbankPresetRead)->Unit (benchmark::kMillisecond)->Iterations (5);
