/*
 * Checks how audio becomes a `DrumSample`: which files are accepted, which message each refusal
 * carries, and what name the sample gets. The file tests write real or deliberately broken files
 * into a folder of their own, import them, and expect either a sample with an empty error or a
 * null pointer with the exact message. Imports that could hang or run away go through
 * `runPromptly`, whose empty result means that the import did not come back. The last test
 * compares the ways in, from a buffer, a file or a saved tree, by the name they give.
 */
#include "engine/samples/DrumSample.h"

#include "support/CraftedAudioFiles.h"
#include "support/Promptly.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

using testAudio::Format;

namespace
{
// The tests compare these letter by letter, so a change of wording in the importer has to be made
// here too.
const juce::String unreadableMessage ("Could not read this audio file. Choose WAV, AIFF or FLAC.");
const juce::String limitsMessage ("Use a mono or stereo sample of up to 60 seconds, at 8-192 kHz.");
const juce::String invalidValuesMessage ("The sample contains invalid audio values.");
const juce::String undecodableMessage ("The audio file could not be decoded.");
} // namespace

TEST (DrumSampleImport, readsWavAiffAndFlacWhateverTheExtension)
{
    testAudio::Folder folder;

    struct Case
    {
        Format format;
        int bits, channels, frames;
        double rate;
        const char* fileName;
    };
    // Several names contradict the content, so the format has to be found from the bytes. The last
    // two rows sit on the limits: 2 frames is the shortest length accepted, since one frame is
    // refused below, and 480,000 frames / 8000 Hz is exactly 60 s.
    const Case cases[] = {
        { Format::wav, 16, 1, 1000, 44100, "kick.wav" },
        { Format::wav, 32, 2, 777, 96000, "float.dat" },
        { Format::aiff, 24, 2, 500, 48000, "misnamed.wav" },
        { Format::flac, 16, 2, 4096, 22050, "snare.aiff" },
        { Format::flac, 24, 1, 300, 192000, "no extension" },
        { Format::wav, 16, 1, 2, 8000, "shortest.WAV" },
        { Format::wav, 16, 1, 480000, 8000, "sixty seconds.wav" },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.file (c.fileName);
        const auto audio = testAudio::sine (c.channels, c.frames, 0.01);
        ASSERT_TRUE (testAudio::write (file, audio, c.rate, c.format, c.bits)) << c.fileName;

        // Starting from a text that is not empty shows that a successful import clears the error.
        juce::String error = "untouched";
        const auto sample = DrumSample::import (file, DrumSample::keepName, error);
        ASSERT_NE (sample, nullptr) << c.fileName << ": " << error;
        EXPECT_EQ (error, juce::String());
        EXPECT_EQ (sample->name, c.fileName);
        EXPECT_EQ (sample->rate, c.rate);
        EXPECT_EQ (sample->channels(), c.channels);
        EXPECT_EQ (sample->frames(), c.frames);

        // A 16-bit step is 1/32768, about 3.1e-5, so rounding stays within 1e-4. The 24-bit and
        // 32-bit rows have to come back far closer.
        const float tolerance = c.bits == 16 ? 1.0e-4f : 1.0e-6f;
        for (int ch = 0; ch < c.channels; ++ch)
            for (int f = 0; f < c.frames; f += 37)
                ASSERT_NEAR (sample->audio.getSample (ch, f), audio.getSample (ch, f), tolerance) << c.fileName;
    }
}

TEST (DrumSampleImport, refusesWhatItCannotUseWithItsMessage)
{
    testAudio::Folder folder;

    folder.file ("notes.wav").replaceWithText ("These are not the drums you are looking for.\n");
    folder.file ("empty.wav").create();
    folder.file ("a folder.wav").createDirectory();

    struct Written
    {
        const char* fileName;
        int channels, frames;
        double rate;
        float spike;
    };
    // Each row breaks one rule, some by the smallest possible amount: 7999 and 192,001 Hz lie 1 Hz
    // outside the range, and 480,001 frames are one more than 60 s at 8 kHz.
    const Written written[] = {
        { "three channels.wav", 3, 100, 48000, 0.0f },
        { "too slow.wav", 1, 100, 7999, 0.0f },
        { "too fast.wav", 1, 100, 192001, 0.0f },
        { "one frame.wav", 1, 1, 48000, 0.0f },
        { "over sixty seconds.wav", 1, 480001, 8000, 0.0f },
        { "nan.wav", 2, 100, 48000, std::numeric_limits<float>::quiet_NaN() },
        { "loud.wav", 1, 100, 48000, 40.0f },
    };
    for (const auto& w : written)
    {
        auto audio = testAudio::sine (w.channels, w.frames, 0.01);
        // 0 means no spike; NaN compares unequal to 0 and so is written as well. It goes into the
        // last channel, halfway through, so a check of only the first channel or the first frame
        // would miss it.
        if (w.spike != 0.0f)
            audio.setSample (w.channels - 1, w.frames / 2, w.spike);
        ASSERT_TRUE (testAudio::write (folder.file (w.fileName), audio, w.rate, Format::wav, 32)) << w.fileName;
    }

    struct Case
    {
        const char* fileName;
        juce::String message;
    };
    // `missing.wav` is deliberately never created.
    const Case cases[] = {
        { "notes.wav", unreadableMessage },
        { "empty.wav", unreadableMessage },
        { "a folder.wav", unreadableMessage },
        { "missing.wav", unreadableMessage },
        { "three channels.wav", limitsMessage },
        { "too slow.wav", limitsMessage },
        { "too fast.wav", limitsMessage },
        { "one frame.wav", limitsMessage },
        { "over sixty seconds.wav", limitsMessage },
        { "nan.wav", invalidValuesMessage },
        { "loud.wav", invalidValuesMessage },
    };

    for (const auto& c : cases)
    {
        juce::String error = "untouched";
        EXPECT_EQ (DrumSample::import (folder.file (c.fileName), DrumSample::keepName, error), nullptr) << c.fileName;
        EXPECT_EQ (error, c.message) << c.fileName;
    }
}

// The framework's readers fill what a file lacks with zeros and report success, and loop for ever
// on a frame wider than their buffer. Every such file must come back at once with a reason, and
// never as a sample.
namespace
{
/** A whole file with a metadata chunk of the given tag and claimed length put in before its sound,
    carrying `carried` bytes of it; the outer length is kept true to what the file holds. */
juce::MemoryBlock withChunk (const juce::MemoryBlock& whole, bool bigEndian, const char* tag, uint32_t claimed, int carried)
{
    juce::MemoryOutputStream out;
    // The first 12 bytes are the outer tag, its length and the form type. The new chunk has to
    // follow them directly so that a reader meets it before the sound.
    out.write (whole.getData(), 12);
    out.write (tag, 4);
    bigEndian ? out.writeIntBigEndian ((int) claimed) : out.writeInt ((int) claimed);
    for (int i = 0; i < carried; ++i)
        out.writeByte ('x');
    out.write (static_cast<const char*> (whole.getData()) + 12, whole.getSize() - 12);

    auto bytes = out.getMemoryBlock();
    // The outer length leaves out its own tag and length field, hence the 8. It sits in bytes 4 to
    // 7, lowest byte first for WAV and highest first for AIFF.
    const auto outer = (uint32_t) bytes.getSize() - 8;
    for (int i = 0; i < 4; ++i)
        bytes[(size_t) (4 + i)] = (char) (outer >> (bigEndian ? 24 - 8 * i : 8 * i));
    return bytes;
}
} // namespace

TEST (DrumSampleImport, aMetadataChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeAnythingIsAllocated)
{
    testAudio::Folder folder;
    const auto wav = craftedAudio::wav (1, 16, 1000);
    const auto aiff = craftedAudio::aiff (1, 16, 1000);

    struct Case { const char* name; juce::MemoryBlock bytes; bool imports; };
    // The refused chunks claim far more than they carry. The `LIST` body starts at byte 20, and 20
    // + 0xfffffff0 wraps round to 4 in 32 bits, so a bounds check done in that width would let it
    // pass. The two that fit guard against refusing too much: a chunk of 7 bytes carries 8 because
    // chunks are padded to an even length.
    const Case cases[] = {
        // A broadcast header claiming 1.4 GB made the framework's reader allocate it twice over.
        { "bext of 1.4 GB.wav", withChunk (wav, false, "bext", 1'383'361'319u, 40), false },
        { "list of 4 GB.wav", withChunk (wav, false, "LIST", 0xfffffff0u, 8), false },
        { "comment of 1 GB.aiff", withChunk (aiff, true, "COMT", 1u << 30, 16), false },
        { "odd chunk that fits.wav", withChunk (wav, false, "junk", 7, 8), true },
        { "comment that fits.aiff", withChunk (aiff, true, "COMT", 16, 16), true },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.file (c.name);
        file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
        // The file is captured by value and the error is local, so the import uses nothing of this
        // loop if it should outlast the wait.
        const auto outcome = runPromptly ([file] {
            juce::String error;
            const auto sample = DrumSample::import (file, DrumSample::keepName, error);
            return std::make_pair (sample, error);
        });
        // This has to be an ASSERT, as the lines below read the optional's content.
        ASSERT_TRUE (outcome.has_value()) << c.name << ": the import never returned";
        EXPECT_EQ (outcome->first != nullptr, c.imports) << c.name;
        EXPECT_EQ (outcome->second, c.imports ? juce::String() : unreadableMessage) << c.name;
    }
}

TEST (DrumSampleImport, refusesFilesItCannotDecodeInsteadOfHangingOrPaddingWithSilence)
{
    testAudio::Folder folder;

    auto crafted = [&] (const char* name, const juce::MemoryBlock& bytes) {
        const auto file = folder.file (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    };
    // EXPECT is used because an ASSERT returns without a value, which a lambda returning a file
    // cannot do.
    auto written = [&] (const char* name, Format format, int bits, int frames, int channels = 2) {
        const auto file = folder.file (name);
        EXPECT_TRUE (testAudio::write (file, testAudio::sine (channels, frames, 0.01), 48000, format, bits)) << name;
        return file;
    };
    auto cut = [] (const juce::File& file, size_t bytes) {
        craftedAudio::truncate (file, bytes);
        return file;
    };
    // Flips bits in 64 bytes from the middle on and keeps the file's start and length, so the
    // damage shows only when the sound itself is decoded. The file must hold at least 128 bytes.
    auto damaged = [] (const juce::File& file) {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        for (size_t i = bytes.getSize() / 2; i < bytes.getSize() / 2 + 64; ++i)
            bytes[i] = (char) (bytes[i] ^ 0x5a);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    };

    // The FLAC cuts below take their sizes from this intact file, which is written with the same
    // sound and settings as the files they shorten.
    const auto flac = written ("whole.flac", Format::flac, 16, 20000);
    juce::MemoryBlock flacBytes;
    flac.loadFileAsData (flacBytes);

    // All files are made while this array is filled and share one folder, so each needs its own
    // name. The truncated WAV should hold 20,000 × 2 channels × 2 bytes = 80,000 bytes of sound
    // and is cut to 40,000 bytes in all, header included.
    const juce::File cases[] = {
        // 130 bytes: a stereo frame of 30,000 bits is wider than the reader's buffer.
        crafted ("wide frames.aiff", craftedAudio::aiff (2, 30000, 1000, 76)),
        crafted ("12-bit.wav", craftedAudio::wav (1, 12, 1000)),
        crafted ("16-bit float.wav", craftedAudio::wav (1, 16, 1000, -1, 3)),
        // 120 bytes that claim a minute of stereo.
        crafted ("claims a minute.wav", craftedAudio::wav (2, 16, 2'880'000, 76)),
        cut (written ("truncated.wav", Format::wav, 16, 20000), 40000),
        cut (written ("truncated.aiff", Format::aiff, 24, 20000), 40000),
        cut (written ("truncated.flac", Format::flac, 16, 20000), flacBytes.getSize() / 2),
        cut (written ("header only.flac", Format::flac, 16, 20000), craftedAudio::flacHeaderBytes (flacBytes)),
        damaged (written ("damaged.flac", Format::flac, 16, 20000)),
        damaged (written ("damaged.ogg", Format::ogg, 16, 240000)),
    };

    for (const auto& file : cases)
    {
        const auto outcome = runPromptly ([file] {
            juce::String error;
            const auto sample = DrumSample::import (file, DrumSample::keepName, error);
            return std::make_pair (sample, error);
        });
        ASSERT_TRUE (outcome.has_value()) << file.getFileName() << ": the import never returned";
        EXPECT_EQ (outcome->first, nullptr) << file.getFileName();
        EXPECT_EQ (outcome->second, undecodableMessage) << file.getFileName();
    }

    // A pipe (or a device) has no end that a decoder could wait for; it is not even opened.
    const auto pipe = folder.file ("pipe.wav");
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here, so an import that tried would never return.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto fromPipe = runPromptly ([pipe] {
        juce::String error;
        return std::make_pair (DrumSample::import (pipe, DrumSample::keepName, error), error);
    });
    ASSERT_TRUE (fromPipe.has_value()) << "the import of a pipe never returned";
    EXPECT_EQ (fromPipe->first, nullptr);
    EXPECT_EQ (fromPipe->second, unreadableMessage);

    // The whole files they were made from import as ever.
    for (auto format : { Format::flac, Format::ogg })
    {
        // The name has no extension and serves both formats in turn.
        const auto file = written ("whole", format, 16, 20000);
        juce::String error;
        const auto sample = DrumSample::import (file, DrumSample::keepName, error);
        ASSERT_NE (sample, nullptr) << error;
        // Ogg is lossy, so the length is compared and not the sample values.
        EXPECT_EQ (sample->frames(), 20000);
    }
}

TEST (DrumSampleImport, everyWayInNamesTheSampleThroughTheCallersNaming)
{
    // Renames a sound it recognises by its audio (a first frame of 0.25) and leaves others alone,
    // as a caller's table of known sounds does.
    const DrumSample::Naming naming = [] (const juce::String& name, const juce::AudioBuffer<float>& audio) {
        // Exact comparison is fine here: 0.25 has an exact float value, and the files are written
        // with 32 bits.
        return audio.getSample (0, 0) == 0.25f ? "Known " + name : name;
    };
    const auto audio = [] (float first) {
        juce::AudioBuffer<float> buffer (1, 64);
        buffer.clear();
        buffer.setSample (0, 0, first);
        return buffer;
    };

    testAudio::Folder folder;
    const auto known = folder.file ("hit.wav"), unknown = folder.file ("other.wav");
    ASSERT_TRUE (testAudio::write (known, audio (0.25f), 48000.0, Format::wav, 32));
    ASSERT_TRUE (testAudio::write (unknown, audio (0.5f), 48000.0, Format::wav, 32));

    juce::String error;
    // The tree is made from a sample created without a naming, so it holds plain "hit.wav", and a
    // "Known" prefix can only come from `fromTree`.
    const auto tree = [&] (float first) { return DrumSample::create (audio (first), 48000.0, "hit.wav", error)->tree (0); };
    // Each way in is tried with a sound the naming knows and one it does not. The rows without a
    // naming, or with `keepName`, show that the known sound then keeps its name. All rows share
    // `error`, so it holds only the last outcome.
    const std::pair<std::shared_ptr<const DrumSample>, juce::String> cases[] = {
        { DrumSample::create (audio (0.25f), 48000.0, "hit.wav", error, naming), "Known hit.wav" },
        { DrumSample::create (audio (0.5f), 48000.0, "hit.wav", error, naming), "hit.wav" },
        { DrumSample::create (audio (0.25f), 48000.0, "hit.wav", error), "hit.wav" },
        { DrumSample::import (known, naming, error), "Known hit.wav" },
        { DrumSample::import (unknown, naming, error), "other.wav" },
        { DrumSample::import (known, DrumSample::keepName, error), "hit.wav" },
        { DrumSample::fromTree (tree (0.25f), naming, error), "Known hit.wav" },
        { DrumSample::fromTree (tree (0.5f), naming, error), "hit.wav" },
    };
    for (const auto& [sample, expected] : cases)
    {
        ASSERT_NE (sample, nullptr);
        EXPECT_EQ (sample->name, expected);
    }
}
