/*
 * Times reading sample folders into a SampleLibrary, rolling sounds from a library already read,
 * and reading catalogues that have to be refused. GeneratedLibrary and HostileLibrary write real
 * folder trees in their constructors and delete them in their destructors. Both are held in
 * function-level statics, so the disk work happens once, on first use and before the timing loop,
 * and the trees go when the program exits. The scan and the roll share the generated tree.
 */
#include "content/samples/SampleCatalogue.h"
#include "content/samples/SampleLibrary.h"
#include "content/dice/SoundDiceWorker.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
constexpr int packs = 20;
// Integer division, so maxEntries has to be a multiple of packs for the library to be filled
// exactly.
constexpr int soundsPerPack = SampleLibrary::maxEntries / packs;

const char* const categories[] = { "Kick", "Snare", "Clap", "Closed Hat", "Open Hat", "Tom", "Percussion", "Snare and Clap", "FX" };

/** A tiny mono WAV: decoding it costs next to nothing, so a roll measures choosing, not decoding. */
juce::MemoryBlock tinyWav()
{
    juce::MemoryBlock bytes;
    auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 44100.0, 1, 16, {}, 0));
    // The writer now owns the stream and deletes it, so the unique_ptr must let go to avoid a
    // second delete.
    stream.release();

    juce::AudioBuffer<float> audio (1, 64);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, 0.5f * std::sin (0.3f * (float) i));
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    // Destroying the writer completes the WAV header and closes the stream; bytes is not ready to
    // return before that.
    writer.reset();
    return bytes;
}

/** 20 packs of 1,000 sounds each, every record pointing at a real file; made once per run. */
struct GeneratedLibrary
{
    GeneratedLibrary()
    {
        root.createDirectory();
        const auto wav = tinyWav();

        for (int p = 0; p < packs; ++p)
        {
            const auto pack = root.getChildFile ("Pack " + juce::String (p));
            juce::Array<juce::var> records;
            for (int s = 0; s < soundsPerPack; ++s)
            {
                const auto file = "Hits/Sound " + juce::String (s) + ".wav";
                pack.getChildFile (file).getParentDirectory().createDirectory();
                pack.getChildFile (file).replaceWithData (wav.getData(), wav.getSize());

                auto record = std::make_unique<juce::DynamicObject>();
                record->setProperty ("file", file);
                record->setProperty ("name", "Pack " + juce::String (p) + " sound " + juce::String (s));
                // Shifts by one from pack to pack: sound 0 is a Kick in pack 0 and a Snare in pack
                // 1, and sound 8 of pack 1 wraps round to Kick.
                record->setProperty ("category", categories[(p + s) % (int) std::size (categories)]);
                record->setProperty ("source", "Pack " + juce::String (p));
                // A made-up length, 0.25 s for sound 0 and 0.35 s for sound 100; the file itself
                // holds only 64 samples.
                record->setProperty ("duration", 0.25 + 0.001 * s);
                record->setProperty ("channels", 1);
                record->setProperty ("aliases", "generated one-shot");
                // DynamicObject is reference counted, so the var takes over its lifetime once the
                // unique_ptr releases it.
                records.add (juce::var (record.release()));
            }
            SampleCatalogue::write (pack.getChildFile (SampleCatalogue::fileName), records);
        }
    }

    ~GeneratedLibrary() { root.deleteRecursively(); }

    // createTempFile only picks an unused name in the temporary folder; the constructor makes the
    // directory.
    juce::File root { juce::File::createTempFile ("zure-bench-library") };
};

const GeneratedLibrary& generated()
{
    static const GeneratedLibrary library;
    return library;
}

/** Catalogues that must be refused quickly: 8 MiB of nesting, 8 MiB of one long string, a size
    far beyond the limit, and folder links that loop. */
struct HostileLibrary
{
    HostileLibrary()
    {
        root.createDirectory();
        const auto write = [this] (const char* folder, const std::string& bytes) {
            root.getChildFile (folder).createDirectory();
            root.getChildFile (folder).getChildFile (SampleCatalogue::fileName).replaceWithData (bytes.data(), bytes.size());
        };

        const auto limit = (size_t) SampleCatalogue::maxBytes;
        write ("Deep", std::string (limit, '['));
        // The text around the filler is 38 characters, so the file ends 2 bytes below maxBytes and
        // is not over the size limit.
        write ("Long string", "{\"version\": 1, \"samples\": [], \"x\": \"" + std::string (limit - 40, 'a') + "\"}");
        write ("Huge", "{}");
        // Stretches the file just written to 2^40 bytes, or 1 TiB, which takes hardly any disk
        // space where sparse files are supported. The literal name has to match
        // SampleCatalogue::fileName.
        std::filesystem::resize_file (root.getChildFile ("Huge/Library.json").getFullPathName().toStdString(), 1ll << 40);
        // Each link leads back to the root, so following them multiplies the paths by eight per
        // level: 512 at the third.
        for (int i = 0; i < 8; ++i)
            std::filesystem::create_symlink (root.getFullPathName().toStdString(),
                                             root.getChildFile ("Loop " + juce::String (i)).getFullPathName().toStdString());
    }

    // Links are not followed by default, so they are removed without descending into the root
    // again.
    ~HostileLibrary() { root.deleteRecursively(); }

    juce::File root { juce::File::createTempFile ("zure-bench-hostile") };
};
} // namespace

static void sampleLibraryScan (benchmark::State& state)
{
    const auto& library = generated();
    for (auto _ : state)
    {
        SampleLibrary scanned;
        // Each iteration fills a new, empty library, and destroying it is part of the measured
        // time.
        scanned.readRoots ({ library.root }, ZureFactoryNames::builtIn());
        benchmark::DoNotOptimize (scanned.entries.size());
    }
    // The constant upper limit, not the number of entries the scan found.
    state.counters["sounds"] = SampleLibrary::maxEntries;
}
BENCHMARK (sampleLibraryScan)->Unit (benchmark::kMillisecond);

static void soundRollOverScannedLibrary (benchmark::State& state)
{
    SampleLibrary scanned;
    scanned.readRoots ({ generated().root }, ZureFactoryNames::builtIn());

    juce::int64 seed = 1;
    for (auto _ : state)
    {
        // The seed rises with each iteration, so the rolls vary but every run starts the same
        // sequence from 1.
        const auto prepared = soundDice::Worker::prepare (scanned, {}, seed++, [] { return false; });
        benchmark::DoNotOptimize (prepared.samples[0].get());
    }
}
BENCHMARK (soundRollOverScannedLibrary)->Unit (benchmark::kMillisecond);

static void hostileLibraryRead (benchmark::State& state)
{
    // The benchmark library may call this function several times while it settles the iteration
    // count; the static keeps the tree from being rebuilt.
    static const HostileLibrary hostile;
    for (auto _ : state)
    {
        SampleLibrary scanned;
        scanned.readRoots ({ hostile.root }, ZureFactoryNames::builtIn());
        benchmark::DoNotOptimize (scanned.message.length());
    }
}
BENCHMARK (hostileLibraryRead)->Unit (benchmark::kMillisecond);
