/*
 * Writes small WAV files, imports them as wavetables and checks either the exact refusal message
 * or the resulting cycles. The fixture supplies the folder, the writing and the import, and the
 * tests differ in the audio they feed in. They cover unsuitable files and frame sizes, the size
 * limit, frame detection with resampling, channel mixing, and files whose header and data
 * disagree. Accepted audio is a sine with whole cycles in each frame, so the expected table can be
 * calculated.
 */
#include "engine/wavetables/CustomTable.h"

#include "support/CraftedAudioFiles.h"
#include "support/Promptly.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testAudio::Format;
using zevividoz::CustomTable;

namespace
{
// One message serves for a frame size out of range, too many frames and a partial frame left over,
// so many cases share it.
const juce::String cyclesMessage ("Use complete cycles: 32-2048 samples per frame, at most 256 frames. Choose the matching frame size.");

/** The largest distance of a stored cycle from a sine of the given harmonic and amplitude. */
float distanceFromSine (const CustomTable::Cycle& cycle, int harmonic, float amplitude)
{
    // Samples are compared at equal positions, so a shift in phase counts as an error just as a
    // wrong level does.
    float largest = 0.0f;
    for (int i = 0; i < CustomTable::cycleLength; ++i)
    {
        const double expected = amplitude * std::sin (juce::MathConstants<double>::twoPi * harmonic * i / CustomTable::cycleLength);
        largest = juce::jmax (largest, (float) std::abs (cycle[(size_t) i] - expected));
    }
    return largest;
}

// Gives each test its own folder and the two steps they share: writing audio as a WAV at 48 kHz
// and importing it.
struct CustomTableImport : ::testing::Test
{
    testAudio::Folder folder;

    juce::File wav (const juce::String& name, const juce::AudioBuffer<float>& audio, int bits = 32)
    {
        const auto file = folder.file (name);
        // ASSERT_TRUE cannot be used here, as it returns nothing from a function that must return
        // a file.
        EXPECT_TRUE (testAudio::write (file, audio, 48000.0, Format::wav, bits));
        return file;
    }

    std::unique_ptr<CustomTable> import (const juce::File& file, int frameSize, juce::String& error)
    {
        // A known text goes in first, so a refusal that sets no message shows up as a mismatch
        // instead of passing with an older one.
        error = "untouched";
        return CustomTable::importWav (file, frameSize, error);
    }
};
} // namespace

TEST_F (CustomTableImport, refusesEachFaultWithItsSentence)
{
    folder.file ("notes.wav").replaceWithText ("RIFF? No.");
    folder.file ("a folder.wav").createDirectory();
    // 1024 samples would make a valid cycle, so only the format is left to refuse.
    testAudio::write (folder.file ("loop.aiff"), testAudio::sine (1, 1024, 1.0 / 1024), 48000.0, Format::aiff);
    auto withNaN = testAudio::sine (2, 2048, 1.0 / 2048);
    // The length of 2048 also suits automatic detection, and the bad value sits in the second
    // channel, so a check of the first alone would miss it.
    withNaN.setSample (1, 1500, std::numeric_limits<float>::quiet_NaN());

    struct Case
    {
        const char* what;
        juce::File file;
        int frameSize;
        juce::String message;
    };
    // Each row breaks one rule and keeps the others. 1 << 20 samples are 512 frames of 2048,
    // written with 16 bits to stay near 2 MB, far below the size limit. 2000 samples divide evenly
    // by 1000, and 1000 lies within 32 to 2048, so there the frame size itself is refused. 257 *
    // 32 samples are whole frames, but one too many.
    const Case cases[] = {
        { "missing file", folder.file ("missing.wav"), 0, "WAV file cannot be opened." },
        { "a folder", folder.file ("a folder.wav"), 0, "WAV file cannot be opened." },
        { "text named .wav", folder.file ("notes.wav"), 0, "Choose a readable PCM or float WAV file." },
        { "AIFF data", folder.file ("loop.aiff"), 0, "Choose a readable PCM or float WAV file." },
        { "3000 samples, automatic", wav ("a.wav", testAudio::sine (1, 3000, 0.01)), 0, cyclesMessage },
        { "512 frames of 2048", wav ("b.wav", testAudio::sine (1, 1 << 20, 0.01), 16), 0, cyclesMessage },
        { "frame size 16", wav ("c.wav", testAudio::sine (1, 1024, 0.01)), 16, cyclesMessage },
        { "frame size 4096", wav ("d.wav", testAudio::sine (1, 4096, 0.01)), 4096, cyclesMessage },
        { "frame size 1000", wav ("e.wav", testAudio::sine (1, 2000, 0.01)), 1000, cyclesMessage },
        { "257 frames", wav ("f.wav", testAudio::sine (1, 257 * 32, 0.01)), 32, cyclesMessage },
        { "shorter than a frame", wav ("g.wav", testAudio::sine (1, 100, 0.01)), 128, cyclesMessage },
        { "not a whole number of frames", wav ("h.wav", testAudio::sine (1, 1000, 0.01)), 256, cyclesMessage },
        { "NaN in the right channel", wav ("i.wav", withNaN), 0, "WAV contains invalid samples." },
    };

    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_EQ (import (c.file, c.frameSize, error), nullptr) << c.what;
        EXPECT_EQ (error, c.message) << c.what;
    }
}

TEST_F (CustomTableImport, refusesFilesAbove32Megabytes)
{
    // A valid WAV padded with an unknown chunk to exactly 32 MiB is read; one byte more is not.
    const auto file = wav ("big.wav", testAudio::sine (1, 1024, 1.0 / 1024));
    {
        // The stream opens at the end of the existing file, so its position is the file's size.
        // The inner scope closes it, which writes everything out before the size is checked.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        // The 8 bytes are the chunk's own header, four for its name and four for its length. A
        // file of 4,000 bytes would get 33,550,424 bytes of padding and end at exactly 33,554,432.
        const juce::int64 padding = 33'554'432 - out.getPosition() - 8;
        out.write ("JUNK", 4);
        out.writeInt ((int) padding);
        juce::MemoryBlock zeros ((size_t) padding, true);
        out.write (zeros.getData(), zeros.getSize());
    }
    // The test on both sides of the limit means nothing unless the file is exactly this long.
    ASSERT_EQ (file.getSize(), 33'554'432);

    juce::String error;
    EXPECT_NE (import (file, 0, error), nullptr) << error;

    file.appendData ("x", 1);
    EXPECT_EQ (import (file, 0, error), nullptr);
    EXPECT_EQ (error, "WAV exceeds 32 MB.");
}

// Cycles of other lengths are resampled to 1024 samples, keeping harmonic and level.
TEST_F (CustomTableImport, findsTheFrameSizeAndResamplesEachCycle)
{
    struct Case
    {
        const char* what;
        int frames, frameSize;
        double cyclesPerFrame;
        size_t tableFrames;
        int harmonic;
    };
    // The third number is in cycles per sample, so times the frame length it gives the harmonic:
    // 7.0 / 64 over 64 samples is harmonic 7. With frame size 0, 8192 samples split into four
    // frames of 2048; the same number of samples with an explicit 32 gives 256 frames.
    const Case cases[] = {
        { "256 samples, automatic", 256, 0, 1.0 / 256, 1, 1 },
        { "1024 samples, automatic", 1024, 0, 3.0 / 1024, 1, 3 },
        { "2048 samples, automatic", 2048, 0, 5.0 / 2048, 1, 5 },
        { "8192 samples, automatic", 8192, 0, 2.0 / 2048, 4, 2 },
        { "256 frames of 32", 256 * 32, 32, 1.0 / 32, 256, 1 },
        { "4 frames of 64", 256, 64, 7.0 / 64, 4, 7 },
    };

    for (const auto& c : cases)
    {
        juce::String error;
        const auto table = import (wav (juce::String ("cycle ") + c.what + ".wav", testAudio::sine (1, c.frames, c.cyclesPerFrame, 0.5f)),
                                   c.frameSize, error);
        // The checks below read through the pointer, so a refused import must end the test here.
        ASSERT_NE (table, nullptr) << c.what << ": " << error;
        // The table takes the file's name without its extension.
        EXPECT_EQ (table->name, juce::String ("cycle ") + c.what);
        ASSERT_EQ (table->frames.size(), c.tableFrames) << c.what;
        // Each frame holds whole cycles and so starts at phase zero, which lets one sine serve for
        // all of them. An amplitude of 0.5 stays below the peak at which cycles are scaled down.
        for (const auto& cycle : table->cycles)
            ASSERT_LT (distanceFromSine (cycle, c.harmonic, 0.5f), 2.0e-4f) << c.what;
    }
}

TEST_F (CustomTableImport, mixesTheFirstTwoChannels)
{
    // Left a sine, right silent: the mix is the sine at half level.
    juce::AudioBuffer<float> stereo (2, 1024);
    // A new buffer's samples are not initialised, so the right channel is silent only after this.
    stereo.clear();
    stereo.copyFrom (0, 0, testAudio::sine (1, 1024, 1.0 / 1024, 0.8f), 0, 0, 1024);

    // Channels beyond the second are ignored, however loud.
    juce::AudioBuffer<float> four (4, 512);
    // The first two channels are alike, so their mean keeps 0.6. Averaging all four would give
    // harmonic 2 at 0.3 with harmonic 9 at 0.45 on top.
    for (int ch = 0; ch < 4; ++ch)
        four.copyFrom (ch, 0, testAudio::sine (1, 512, ch < 2 ? 2.0 / 512 : 9.0 / 512, ch < 2 ? 0.6f : 0.9f), 0, 0, 512);

    juce::String error;
    const auto fromStereo = import (wav ("stereo.wav", stereo), 0, error);
    ASSERT_NE (fromStereo, nullptr) << error;
    // 0.8 and silence average to 0.4. A cycle of 1024 samples needs no resampling, so the
    // tolerance is tighter than for the 512 below.
    EXPECT_LT (distanceFromSine (fromStereo->cycles[0], 1, 0.4f), 1.0e-5f);

    const auto fromFour = import (wav ("four.wav", four), 0, error);
    ASSERT_NE (fromFour, nullptr) << error;
    EXPECT_LT (distanceFromSine (fromFour->cycles[0], 2, 0.6f), 2.0e-4f);
}

// The framework's WAV reader loops for ever on a frame wider than its buffer and fills what a file
// lacks with zeros. Such files must come back at once with a reason, and never as a table.
TEST_F (CustomTableImport, refusesWavFilesItCannotDecodeInsteadOfHangingOrPaddingWithSilence)
{
    auto crafted = [&] (const char* name, const juce::MemoryBlock& bytes) {
        const auto file = folder.file (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    };
    // 2048 samples of 16 bits take 4096 bytes, so losing 1000 bytes cuts into the audio while the
    // header still promises all of it.
    const auto truncated = wav ("truncated.wav", testAudio::sine (1, 2048, 1.0 / 2048), 16);
    craftedAudio::truncate (truncated, (size_t) truncated.getSize() - 1000);

    struct Case
    {
        const char* what;
        juce::File file;
        juce::String message;
    };
    const Case cases[] = {
        { "frames wider than the reader's buffer", crafted ("wide.wav", craftedAudio::wav (2000, 32, 32)), "Choose a readable PCM or float WAV file." },
        { "12-bit samples", crafted ("12-bit.wav", craftedAudio::wav (1, 12, 1024)), "Choose a readable PCM or float WAV file." },
        { "16-bit floats", crafted ("16-bit float.wav", craftedAudio::wav (1, 16, 1024, -1, 3)), "Choose a readable PCM or float WAV file." },
        { "less data than the header claims", crafted ("short.wav", craftedAudio::wav (1, 16, 2048, 100)), "Unable to decode WAV." },
        { "cut off in the middle", truncated, "Unable to decode WAV." },
    };

    for (const auto& c : cases)
    {
        // The import runs under a time limit. The file is captured by value and the message is
        // returned with the result, so an import that outlasts the limit refers to nothing on this
        // test's stack.
        const auto outcome = runPromptly ([file = c.file] {
            juce::String error;
            const bool imported = CustomTable::importWav (file, 0, error) != nullptr;
            return std::make_pair (imported, error);
        });
        // An empty outcome must stop the test, since the next lines read its contents.
        ASSERT_TRUE (outcome.has_value()) << c.what << ": the import never returned";
        EXPECT_FALSE (outcome->first) << c.what;
        EXPECT_EQ (outcome->second, c.message) << c.what;
    }
}
