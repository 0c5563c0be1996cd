#include "support/Eventually.h"
#include "support/TestAudioFiles.h"
#include "support/VoiceFixture.h"

#include <cmath>

// The audition joins the mix after the kit bus through the level, mute, solo and pan of the voice
// it was requested for. No voice is hit here, so the output is tanh of the preview alone.

class PreviewMix : public VoiceFixture
{
protected:
    void SetUp() override
    {
        VoiceFixture::SetUp();

        // 0.8 everywhere: the preview plays it at 0.8 · 0.25 = 0.2.
        juce::AudioBuffer<float> audio (1, 48000);
        juce::FloatVectorOperations::fill (audio.getWritePointer (0), 0.8f, 48000);
        file = folder.file ("audition.wav");
        ASSERT_TRUE (testAudio::write (file, audio, 48000.0, testAudio::Format::wav, 32));
    }

    /** Requests the file for a voice, waits for the loader and renders the start of the audition. */
    Render audition (int voice, int count = 1024)
    {
        radir->preview.request (file, voice);
        EXPECT_TRUE (eventually ([&] { return radir->preview.completed.load() >= radir->preview.requested.load(); }));
        return render (count);
    }

    testAudio::Folder folder;
    juce::File file;
};

TEST_F (PreviewMix, theAuditionTakesItsVoicesLevelMuteSoloAndPan)
{
    struct Case
    {
        const char* what;
        int voice;
        float level, pan, mute;
        int soloed; // -1 = none
        double left, right;
    };
    const double centre = std::sqrt (0.5);
    const Case cases[] = {
        { "centre", 3, 0.5f, 0.0f, 0.0f, -1, 0.1 * centre, 0.1 * centre },
        { "hard left", 3, 1.0f, -1.0f, 0.0f, -1, 0.2, 0.0 },
        { "half right", 3, 1.0f, 0.5f, 0.0f, -1, 0.2 * std::sqrt (0.25), 0.2 * std::sqrt (0.75) },
        { "muted", 3, 1.0f, 0.0f, 1.0f, -1, 0.0, 0.0 },
        { "another voice soloed", 3, 1.0f, 0.0f, 0.0f, 5, 0.0, 0.0 },
        { "its own voice soloed", 3, 1.0f, 0.0f, 0.0f, 3, 0.2 * centre, 0.2 * centre },
        { "no voice", -1, 1.0f, 0.0f, 0.0f, -1, 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        const int v = juce::jmax (c.voice, 0);
        setVoice (v, { { "level", c.level }, { "pan", c.pan }, { "mute", c.mute } });
        for (int s = 0; s < numVoices; ++s)
            set (Radir::id (s, "solo"), s == c.soloed ? 1.0f : 0.0f);

        const auto out = audition (c.voice);
        EXPECT_NEAR (std::atanh (out.left[500]), c.left, 1e-6) << c.what;
        EXPECT_NEAR (std::atanh (out.right[500]), c.right, 1e-6) << c.what;
    }
}

TEST_F (PreviewMix, allNotesOffAllSoundOffAndPreparingSilenceTheAuditionAtOnce)
{
    struct Case { const char* what; int controller; };
    const Case cases[] = { { "all sound off", 120 }, { "all notes off", 123 }, { "prepare", -1 } };

    setVoice (3, { { "level", 1.0f }, { "pan", 0.0f } });
    for (const auto& c : cases)
    {
        audition (3);
        Render out;
        if (c.controller >= 0)
        {
            out = render (512, 512, { { 100, juce::MidiMessage::controllerEvent (1, c.controller, 0) } });
        }
        else
        {
            prepare();
            out = render (512);
        }

        const int silentFrom = c.controller >= 0 ? 100 : 0;
        if (c.controller >= 0)
        {
            EXPECT_GT (out.left[99], 0.1f) << c.what;
        }
        for (int i = silentFrom; i < 512; ++i)
            ASSERT_EQ (out.left[(size_t) i], 0.0f) << c.what << " at " << i;

        // The same file plays again when it is asked for again.
        const auto again = audition (3);
        EXPECT_GT (again.left[500], 0.1f) << c.what;
    }
}
