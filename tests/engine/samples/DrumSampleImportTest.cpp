#include "engine/samples/DrumSample.h"

#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <limits>

using testAudio::Format;

namespace
{
const juce::String unreadableMessage ("Could not read this audio file. Choose WAV, AIFF or FLAC.");
const juce::String limitsMessage ("Use a mono or stereo sample of up to 60 seconds, at 8-192 kHz.");
const juce::String invalidValuesMessage ("The sample contains invalid audio values.");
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

        juce::String error = "untouched";
        const auto sample = DrumSample::import (file, error);
        ASSERT_NE (sample, nullptr) << c.fileName << ": " << error;
        EXPECT_EQ (error, juce::String());
        EXPECT_EQ (sample->name, c.fileName);
        EXPECT_EQ (sample->rate, c.rate);
        EXPECT_EQ (sample->channels(), c.channels);
        EXPECT_EQ (sample->frames(), c.frames);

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
        if (w.spike != 0.0f)
            audio.setSample (w.channels - 1, w.frames / 2, w.spike);
        ASSERT_TRUE (testAudio::write (folder.file (w.fileName), audio, w.rate, Format::wav, 32)) << w.fileName;
    }

    struct Case
    {
        const char* fileName;
        juce::String message;
    };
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
        EXPECT_EQ (DrumSample::import (folder.file (c.fileName), error), nullptr) << c.fileName;
        EXPECT_EQ (error, c.message) << c.fileName;
    }
}
