/*
 * Imports, resets and clears the samples and wavetables of single voices, then checks the
 * installed data, the voice's parameters and what the host was told. Each test gets a fresh
 * processor and folder from the fixture. A ProcessorWatch is created after the preparation, so
 * that its lists and counts cover just the action under test.
 */
#include "Plugin.h"

#include "support/ProcessorWatch.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

using testAudio::Format;

namespace
{
struct VoiceSlots : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    testAudio::Folder folder;

    // Returns the value in the parameter's own units, not the normalised 0 to 1 form.
    float plain (int voice, const char* field) const
    {
        return radir->parameters.getRawParameterValue (Radir::id (voice, field))->load();
    }

    // Takes the parameter's own units, as plain returns them. setValueNotifyingHost expects 0 to
    // 1, hence the conversion.
    void set (int voice, const char* field, float value)
    {
        auto* parameter = radir->parameters.getParameter (Radir::id (voice, field));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The defaults give a short stereo file, 1000 frames or about 23 ms at 44.1 kHz, well inside
    // the import limits. A test that wants a refusal changes one property.
    juce::File audioFile (const juce::String& name, int channels = 2, int frames = 1000)
    {
        const auto file = folder.file (name);
        EXPECT_TRUE (testAudio::write (file, testAudio::sine (channels, frames, 0.01), 44100.0, Format::wav));
        return file;
    }

    /** The voice's sample edits, "sampleEnabled" and "sampleHQ", in one comparable row. */
    std::vector<float> edits (int voice) const
    {
        std::vector<float> row;
        for (const auto& field : Radir::sampleFields)
            row.push_back (plain (voice, field.toRawUTF8()));
        // Stays last, so the final number in the expected rows below is the high-quality switch.
        row.push_back (plain (voice, "sampleHQ"));
        return row;
    }

    // The tolerance absorbs rounding from the conversion to normalised values and back. A wrong
    // row length ends this helper but not the calling test.
    void expectEdits (int voice, const std::vector<float>& expected) const
    {
        const auto row = edits (voice);
        ASSERT_EQ (row.size(), expected.size());
        for (size_t i = 0; i < row.size(); ++i)
            EXPECT_NEAR (row[i], expected[i], 1.0e-6f) << "field " << i;
    }

    // Moves the eight resettable edits away from their reset values and turns sampleHQ on.
    // sampleEnabled is left alone, so a test that needs it on must set it.
    void editEverything (int voice)
    {
        set (voice, "sampleStart", 0.3f);
        set (voice, "sampleEnd", 0.6f);
        set (voice, "sampleFadeIn", 0.1f);
        set (voice, "sampleFadeOut", 0.2f);
        for (const char* field : { "sampleReverse", "sampleNormalize", "sampleEnvelope", "sampleFilter", "sampleHQ" })
            set (voice, field, 1.0f);
    }

    // Copies the number out before the release, because what acquire returns is held just until
    // then. Each acquire in these tests is paired with one release.
    uint64_t publishedVersion()
    {
        const auto version = radir->sampleStore.acquire().version;
        radir->sampleStore.release();
        return version;
    }
};
} // namespace

TEST_F (VoiceSlots, sampleImportRefusesVoicesOutsideTheKit)
{
    const auto file = audioFile ("kick.wav");
    // The voices just before and just after the valid range of 0 to 11. The file itself is good,
    // so the voice must be the reason for the refusal.
    for (int voice : { -1, 12 })
    {
        // A marker text shows that this refusal writes no message, unlike the failures for
        // unusable files.
        juce::String error = "untouched";
        EXPECT_FALSE (radir->importSample (voice, file, error));
        EXPECT_EQ (error, "untouched");
    }
}

TEST_F (VoiceSlots, failedSampleImportLeavesTheVoiceAsItWas)
{
    juce::String error;
    // The voice needs a sample and changed edits first, or a failed import would have nothing to
    // destroy.
    ASSERT_TRUE (radir->importSample (4, audioFile ("before.wav"), error)) << error;
    const auto before = radir->sampleSnapshot (4);
    editEverything (4);
    const auto editsBefore = edits (4);

    folder.file ("notes.wav").replaceWithText ("not audio");
    struct Case
    {
        juce::File file;
        juce::String message;
    };
    // The first file has the right extension but no audio in it. The second is readable and within
    // the length and rate limits, so its three channels alone cause the refusal.
    const Case cases[] = {
        { folder.file ("notes.wav"), "Could not read this audio file. Choose WAV, AIFF or FLAC." },
        { audioFile ("surround.wav", 3), "Use a mono or stereo sample of up to 60 seconds, at 8-192 kHz." },
    };

    for (const auto& c : cases)
    {
        // A new watch per case keeps the first failure from hiding in the second one's counts.
        ProcessorWatch watch (*radir);
        EXPECT_FALSE (radir->importSample (4, c.file, error));
        EXPECT_EQ (error, c.message);
        EXPECT_EQ (radir->sampleSnapshot (4), before);
        EXPECT_EQ (edits (4), editsBefore);
        EXPECT_TRUE (watch.writes.empty());
        EXPECT_EQ (watch.stateNotices, 0);
    }
}

TEST_F (VoiceSlots, sampleImportResetsTheEditsInstallsAndSwitchesToSampleMode)
{
    editEverything (7);
    ProcessorWatch watch (*radir);

    juce::String error;
    ASSERT_TRUE (radir->importSample (7, audioFile ("Clap 3.wav", 1, 500), error)) << error;

    const auto sample = radir->sampleSnapshot (7);
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->name, "Clap 3.wav");
    EXPECT_EQ (sample->frames(), 500);
    // Start, end, fades and switches are back at their reset values although editEverything had
    // changed them. The final 1 is sampleHQ, which the import leaves on.
    expectEdits (7, { 1.0f, 0.0f, 1.0f, 0.0f, 0.003f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f });

    // Eight gestured resets, then "sampleEnabled" without a gesture.
    EXPECT_EQ (watch.gestures.size(), 8u);
    EXPECT_EQ (watch.gestureEnds, 8);
    EXPECT_EQ (watch.writes.back(), "v7_sampleEnabled");
    // One notice covers the whole import, not one per parameter written.
    EXPECT_EQ (watch.stateNotices, 1);
}

TEST_F (VoiceSlots, resetSampleEditsLeavesTheSwitchAndHighQualityAlone)
{
    // Turned on by hand so that a reset which also switched the voice out of sample mode would
    // show up.
    set (2, "sampleEnabled", 1.0f);
    editEverything (2);
    ProcessorWatch watch (*radir);

    radir->resetSampleEdits (2);

    expectEdits (2, { 1.0f, 0.0f, 1.0f, 0.0f, 0.003f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f });
    EXPECT_EQ (watch.gestures, (std::vector<juce::String> { "v2_sampleStart", "v2_sampleEnd", "v2_sampleFadeIn", "v2_sampleFadeOut",
                                                            "v2_sampleReverse", "v2_sampleNormalize", "v2_sampleEnvelope",
                                                            "v2_sampleFilter" }));
    EXPECT_EQ (watch.gestureEnds, 8);
}

TEST_F (VoiceSlots, clearingAnEmptyVoiceStillPublishesAndNotifiesTheHost)
{
    const auto version = publishedVersion();
    ProcessorWatch watch (*radir);

    radir->setSample (9, nullptr);

    EXPECT_EQ (publishedVersion(), version + 1);
    // The reference may be used until the release below, so the generation is checked before it.
    const auto& set = radir->sampleStore.acquire();
    EXPECT_EQ (set.generations[9], 0u) << "same pointers: no voice restarts";
    radir->sampleStore.release();
    EXPECT_EQ (watch.stateNotices, 1);
    EXPECT_TRUE (watch.writes.empty());
}

TEST_F (VoiceSlots, wavetableImportSwitchesTheVoiceToTheWavetableOscillator)
{
    juce::String error;
    ASSERT_TRUE (radir->importSample (0, audioFile ("kick.wav"), error)) << error;
    const auto sample = radir->sampleSnapshot (0);
    // Together with the sample import above, this puts all three parameters on the opposite side
    // of what the wavetable import must set: sampleEnabled goes from 1 to 0, wave from 3 to 0 and
    // synth from 0 to 1.
    set (0, "synth", 0.0f);
    set (0, "wave", 3.0f);

    const auto wav = folder.file ("Growl.wav");
    ASSERT_TRUE (testAudio::write (wav, testAudio::sine (1, 2048, 2.0 / 2048), 48000.0, Format::wav));

    ProcessorWatch watch (*radir);
    ASSERT_TRUE (radir->import (0, wav, 0, error)) << error;

    const auto table = radir->tableSnapshot (0);
    ASSERT_NE (table, nullptr);
    // A table's name drops the file extension, whereas a sample keeps it.
    EXPECT_EQ (table->name, "Growl");
    EXPECT_EQ (plain (0, "sampleEnabled"), 0.0f);
    EXPECT_EQ (plain (0, "wave"), 0.0f);
    EXPECT_EQ (plain (0, "synth"), 1.0f);
    EXPECT_EQ (radir->sampleSnapshot (0), sample) << "the sample stays installed, silent";
    // The order is part of the check. Unlike a sample import, this one makes no gestures and sends
    // no state notice.
    EXPECT_EQ (watch.writes, (std::vector<juce::String> { "v0_sampleEnabled", "v0_wave", "v0_synth" }));
    EXPECT_TRUE (watch.gestures.empty());
    EXPECT_EQ (watch.stateNotices, 0);
}

TEST_F (VoiceSlots, failedWavetableImportLeavesTheVoiceAsItWas)
{
    const auto wav = folder.file ("cycle.wav");
    ASSERT_TRUE (testAudio::write (wav, testAudio::sine (1, 1024, 1.0 / 1024), 48000.0, Format::wav));
    juce::String error;
    ASSERT_TRUE (radir->import (5, wav, 0, error)) << error;
    const auto table = radir->tableSnapshot (5);
    // These are the opposite of what a successful import leaves, so even a partly applied failure
    // would change one of them.
    set (5, "wave", 2.0f);
    set (5, "synth", 0.0f);
    set (5, "sampleEnabled", 1.0f);

    folder.file ("notes.wav").replaceWithText ("not audio");
    ProcessorWatch watch (*radir);
    EXPECT_FALSE (radir->import (5, folder.file ("notes.wav"), 0, error));
    EXPECT_EQ (error, "Choose a readable PCM or float WAV file.");
    // The same file loaded above with 0 as the last number. With 1000 its 1024 samples make one
    // frame and leave 24 over, so the cycles are not complete.
    EXPECT_FALSE (radir->import (5, wav, 1000, error));
    EXPECT_EQ (error, "Use complete cycles: 32-2048 samples per frame, at most 256 frames. Choose the matching frame size.");

    EXPECT_EQ (radir->tableSnapshot (5), table);
    EXPECT_EQ (plain (5, "wave"), 2.0f);
    EXPECT_EQ (plain (5, "synth"), 0.0f);
    EXPECT_EQ (plain (5, "sampleEnabled"), 1.0f);
    EXPECT_TRUE (watch.writes.empty());
}
