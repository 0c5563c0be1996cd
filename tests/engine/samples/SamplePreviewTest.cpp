#include "engine/samples/SamplePreview.h"

#include "support/CraftedAudioFiles.h"
#include "support/DestroyPromptly.h"
#include "support/Eventually.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The test thread plays the audio thread's part: it takes the packet at each block start and asks
// for one frame per output sample at 48 kHz, where the 2 ms fade lasts 96 samples.

namespace
{
const juce::String unreadableMessage ("Could not read this audio file. Choose WAV, AIFF or FLAC.");
const juce::String limitsMessage ("Use a mono or stereo sample of up to 60 seconds, at 8-192 kHz.");

constexpr double hostRate = 48000.0;
constexpr int fade = 96;
} // namespace

class SamplePreviewTest : public ::testing::Test
{
protected:
    /** A float WAV of one constant value, so the preview's reader returns it exactly. */
    juce::File constantFile (const juce::String& name, int frames, float value, int channels = 1, double rate = hostRate)
    {
        juce::AudioBuffer<float> audio (channels, frames);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), value, frames);
        const auto file = folder.file (name);
        EXPECT_TRUE (testAudio::write (file, audio, rate, testAudio::Format::wav, 32));
        return file;
    }

    /** Waits until the loader has answered the newest request or stop. */
    void waitUntilIdle()
    {
        ASSERT_TRUE (eventually ([&] { return preview->completed.load() >= preview->requested.load(); }));
    }

    /** Requests a file for voice 0 and waits for its packet. */
    void load (const juce::File& file)
    {
        preview->request (file, 0);
        waitUntilIdle();
    }

    /** Output frames in blocks of 64, each block with the packet taken at its start. */
    std::vector<SamplePreview::Frame> play (int count)
    {
        std::vector<SamplePreview::Frame> out;
        while ((int) out.size() < count)
        {
            const auto read = preview->acquire();
            for (int i = 0; i < 64 && (int) out.size() < count; ++i)
                out.push_back (preview->next (read, hostRate));
            preview->release();
        }
        return out;
    }

    /** The newest packet, taken and let go as a block would. */
    SamplePreview::Packet packet()
    {
        const auto read = preview->acquire();
        auto copy = *read.packet;
        preview->release();
        return copy;
    }

    testAudio::Folder folder;
    std::unique_ptr<SamplePreview> preview = std::make_unique<SamplePreview>();
};

TEST_F (SamplePreviewTest, theLoaderThreadStartsWithTheFirstRequest)
{
    EXPECT_EQ (preview->getThreadName(), "Drum sample preview loader");
    EXPECT_FALSE (preview->isThreadRunning());

    preview->request (constantFile ("a.wav", 100, 0.5f), 0);
    EXPECT_TRUE (preview->isThreadRunning());
}

TEST_F (SamplePreviewTest, everyRequestGetsANumberAndOnlyTheNewestIsAnswered)
{
    const auto first = constantFile ("first.wav", 48000, 0.5f);
    const auto second = constantFile ("second.wav", 4800, 0.5f);

    EXPECT_EQ (preview->request (first, 2), 1);
    EXPECT_EQ (preview->request (second, 4), 2);
    waitUntilIdle();
    EXPECT_EQ (preview->completed.load(), 2);
    EXPECT_EQ (preview->lastError(), juce::String());

    const auto newest = packet();
    EXPECT_EQ (newest.request, 2);
    EXPECT_EQ (newest.voice, 4);
    ASSERT_NE (newest.sample, nullptr);
    EXPECT_EQ (newest.sample->name, "second.wav");
}

TEST_F (SamplePreviewTest, aStopIsAnsweredWithSilenceAlsoBeforeAnyRequest)
{
    // Without a loader the stop answers itself, so the editor does not show a preview as busy.
    preview->stop();
    EXPECT_EQ (preview->requested.load(), 1);
    EXPECT_EQ (preview->completed.load(), 1);
    EXPECT_FALSE (preview->isThreadRunning());

    load (constantFile ("a.wav", 4800, 0.5f));
    preview->stop();
    waitUntilIdle();
    EXPECT_EQ (preview->completed.load(), 3);

    const auto answer = packet();
    EXPECT_EQ (answer.request, 3);
    EXPECT_EQ (answer.sample, nullptr);
    EXPECT_EQ (answer.voice, -1);
}

TEST_F (SamplePreviewTest, filesThatCannotBePlayedReportWhyAndSilenceThePreview)
{
    const auto text = folder.file ("notes.wav");
    text.replaceWithText ("not audio at all");
    const auto folderItself = folder.file ("folder.wav");
    folderItself.createDirectory();

    struct Case { juce::File file; juce::String message; };
    const Case cases[] = {
        { folder.file ("missing.wav"), unreadableMessage },
        { text, unreadableMessage },
        { folderItself, unreadableMessage },
        { constantFile ("three channels.wav", 100, 0.5f, 3), limitsMessage },
        { constantFile ("too slow.wav", 100, 0.5f, 1, 4000.0), limitsMessage },
    };

    for (const auto& c : cases)
    {
        load (constantFile ("good.wav", 4800, 0.5f));
        ASSERT_EQ (preview->lastError(), juce::String());

        const auto number = preview->request (c.file, 0);
        waitUntilIdle();
        EXPECT_EQ (preview->completed.load(), number);
        EXPECT_EQ (preview->lastError(), c.message) << c.file.getFileName();
        EXPECT_EQ (packet().sample, nullptr) << c.file.getFileName();
    }
}

TEST_F (SamplePreviewTest, loudSamplesAreScaledToAQuarterAndQuietOnesPlayAtAQuarterOfTheirLevel)
{
    struct Case { float value; float expected; };
    const Case cases[] = { { 2.0f, 0.25f }, { -3.0f, -0.25f }, { 1.0f, 0.25f }, { 0.1f, 0.025f } };

    for (const auto& c : cases)
    {
        load (constantFile ("level.wav", 4800, c.value, 2));
        const auto out = play (2000);
        for (int k = fade; k < 2000; ++k)
        {
            ASSERT_NEAR (out[(size_t) k].left, c.expected, 1e-6) << c.value << " at " << k;
            ASSERT_NEAR (out[(size_t) k].right, c.expected, 1e-6) << c.value << " at " << k;
        }
    }
}

TEST_F (SamplePreviewTest, theSoundFadesInAndItsLast2MillisecondsFadeOut)
{
    // At the sample's own rate of 48 kHz, the end fade covers 96 frames; a 50-frame sample never
    // reaches full level.
    for (int frames : { 1000, 50 })
    {
        load (constantFile ("fade.wav", frames, 1.0f));
        const auto out = play (frames + 100);

        for (int k = 0; k < frames + 100; ++k)
        {
            const float start = std::fmin ((float) k / fade, 1.0f);
            const float end = k < frames ? juce::jlimit (0.0f, 1.0f, (float) (frames - k - 1) / fade) : 0.0f;
            ASSERT_NEAR (out[(size_t) k].left, 0.25f * start * end, 1e-6) << frames << " frames, at " << k;
        }
    }
}

TEST_F (SamplePreviewTest, aStopRampsTheSoundDownOver2Milliseconds)
{
    load (constantFile ("long.wav", 48000, 1.0f));
    play (500);

    preview->stop();
    const auto out = play (300);
    for (int k = 0; k < 300; ++k)
        ASSERT_NEAR (out[(size_t) k].left, 0.25f * (float) std::fmax (fade - k, 0) / fade, 1e-6) << k;
}

TEST_F (SamplePreviewTest, aNewRequestCrossfadesWithoutAJump)
{
    load (constantFile ("loud.wav", 48000, 1.0f));
    play (500);

    // Whenever the new file arrives, the output never moves by more than a fade step. It may arrive
    // at once, while the old one still sounds in full: the crossfade then spans both levels.
    preview->request (constantFile ("quiet.wav", 48000, -0.4f), 0);
    std::vector<SamplePreview::Frame> out;
    ASSERT_TRUE (eventually ([&] {
        const auto more = play (64);
        out.insert (out.end(), more.begin(), more.end());
        return out.back().left == -0.1f;
    }));

    float previous = 0.25f;
    for (size_t k = 0; k < out.size(); ++k)
    {
        ASSERT_LE (std::abs (out[k].left - previous), (0.25f + 0.1f) / fade + 1e-6f) << k;
        previous = out[k].left;
    }
}

TEST_F (SamplePreviewTest, silencingStopsAtOnceAndKeepsTheSameRequestSilentButNotTheNext)
{
    const auto file = constantFile ("long.wav", 48000, 1.0f);
    load (file);
    play (500);

    preview->silence();
    for (const auto& frame : play (500))
        ASSERT_EQ (frame.left, 0.0f);

    // A request silenced before its packet arrives stays silent too.
    preview->request (file, 0);
    preview->silence();
    waitUntilIdle();
    for (const auto& frame : play (500))
        ASSERT_EQ (frame.left, 0.0f);
    EXPECT_EQ (preview->playingVoice(), -1);

    load (file);
    const auto again = play (500);
    EXPECT_NEAR (again[400].left, 0.25f, 1e-6);
    EXPECT_EQ (preview->playingVoice(), 0);
}

TEST_F (SamplePreviewTest, destructionDuringADecodeReturnsPromptly)
{
    const auto file = constantFile ("minute.wav", DrumSample::maxFrames, 0.5f, 1, DrumSample::maxRate);
    preview->request (file, 0);
    EXPECT_TRUE (destroyPromptly (std::move (preview)));
}

// A frame wider than the AIFF reader's buffer once kept the loader reading nothing for ever, and
// the destructor waiting for it.
TEST_F (SamplePreviewTest, aFileThatCannotBeDecodedIsAnsweredAndLetsThePreviewGo)
{
    const auto file = folder.file ("wide frames.aiff");
    const auto bytes = craftedAudio::aiff (2, 30000, 1000, 76);
    file.replaceWithData (bytes.getData(), bytes.getSize());

    preview->request (file, 0);
    waitUntilIdle();
    EXPECT_EQ (preview->lastError(), "The audio file could not be decoded.");
    EXPECT_EQ (packet().sample, nullptr);
    EXPECT_TRUE (destroyPromptly (std::move (preview)));
}
