/*
 * Runs the studio page's wavetable import without a dialog by calling the function that
 * wavetableImport() returns with a file directly. The tests write WAV files to a folder, call that
 * function and then read the voice's table, the parameters and the status texts. The voice and
 * frame size are fixed when wavetableImport() is called, not when the file arrives, so the order
 * of picker changes around that call decides the result.
 */
#include "Plugin.h"
#include "panels/SoundStudio.h"
#include "support/ParameterProbe.h"
#include "support/RefusedWavetables.h"
#include "support/TestAudioFiles.h"

#include <gtest/gtest.h>

/** A studio page off screen: the import's completion is called as the dialog would call it. */
class WavetableImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        studio->onStatus = [this] (const juce::String& text) { statuses.add (text); };
    }

    juce::File wav (const juce::String& name, const juce::AudioBuffer<float>& audio, int bits = 32)
    {
        const auto file = folder.file (name);
        EXPECT_TRUE (testAudio::write (file, audio, 48000.0, testAudio::Format::wav, bits));
        return file;
    }

    // The studio and the probe are both built from *radir, so it has to be declared before them;
    // members are created in this order and destroyed in reverse.
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    std::unique_ptr<drumsUI::SoundStudio> studio = std::make_unique<drumsUI::SoundStudio> (*radir);
    ParameterProbe probe { radir->parameters };
    testAudio::Folder folder;
    juce::StringArray statuses;
};

TEST_F (WavetableImport, landsOnTheVoiceAndFrameSizeChosenWhenTheDialogOpened)
{
    // Four frames of 256 samples: the picked frame size splits them, automatic detection would not.
    const auto file = wav ("Four growls.wav", testAudio::sine (1, 1024, 3.0 / 256));

    studio->setVoice (2);
    studio->frameSizePicker.setSelectedId (256, juce::dontSendNotification);
    // From here the import is tied to voice 2 and 256 samples: 1024 / 256 gives the 4 frames
    // expected below, whatever the page shows by then.
    const auto done = studio->wavetableImport();

    // The user moves on while the dialog is open.
    studio->setVoice (5);
    studio->frameSizePicker.setSelectedId (1, juce::dontSendNotification);
    done (file);

    const auto table = radir->tableSnapshot (2);
    ASSERT_NE (table, nullptr) << statuses.joinIntoString ("\n");
    EXPECT_EQ (table->name, "Four growls");
    EXPECT_EQ (table->frames.size(), 4u);
    EXPECT_EQ (radir->tableSnapshot (5), nullptr);
    EXPECT_EQ (probe ("v2_synth"), 1.0f);
    EXPECT_EQ (probe ("v2_wave"), 0.0f);
    EXPECT_EQ (probe ("v2_sampleEnabled"), 0.0f);
    EXPECT_EQ (probe ("v5_synth"), 0.0f);
    // The whole list is compared, so an extra status text fails as well as a wrong one.
    EXPECT_EQ (statuses, juce::StringArray ("Wavetable imported into Clap and embedded in the kit."));

    // The automatic frame size reads the same file as one 1024-sample frame.
    studio->setVoice (2);
    studio->wavetableImport() (file);
    EXPECT_EQ (radir->tableSnapshot (2)->frames.size(), 1u);
    EXPECT_EQ (studio->sourcePicker.getSelectedId(), 6) << "the page shows the voice's new source";
}

TEST_F (WavetableImport, eachRefusalIsReportedAndLeavesTheVoiceAsItWas)
{
    // The voice already plays a table of its own, which a refusal must keep.
    studio->setVoice (3);
    const auto kept = wav ("Kept.wav", testAudio::sine (1, 512, 2.0 / 512));
    studio->wavetableImport() (kept);
    const auto table = radir->tableSnapshot (3);
    ASSERT_NE (table, nullptr);
    // A successful import leaves both of these at 0, as the first test shows. Other values make it
    // visible if a refused import writes them.
    probe.set ("v3_sampleEnabled", 1.0f);
    probe.set ("v3_wave", 2.0f);

    for (const auto& c : refusedWavetables (folder))
    {
        // Without this the messages of earlier cases would pile up and the comparison with a
        // single message would fail.
        statuses.clear();
        const auto before = probe.snapshot();
        studio->frameSizePicker.setSelectedId (c.frameSizeId, juce::dontSendNotification);
        studio->wavetableImport() (c.file);

        EXPECT_EQ (statuses, juce::StringArray ("Import failed: " + c.message)) << c.what;
        // This compares pointers, so the voice must keep the very same table object, not an equal
        // copy.
        EXPECT_EQ (radir->tableSnapshot (3), table) << c.what;
        EXPECT_TRUE (probe.changedSince (before).isEmpty()) << c.what << ": " << probe.changedSince (before).joinIntoString (", ");
    }
}

TEST_F (WavetableImport, aCancelledDialogOrAClosedPageDoesNothing)
{
    const auto file = wav ("Cycle.wav", testAudio::sine (1, 1024, 1.0 / 1024));
    const auto before = probe.snapshot();

    // An empty File is what a cancelled file chooser hands over.
    studio->wavetableImport() (juce::File());
    studio->wavetableImport() (folder.root);
    EXPECT_TRUE (statuses.isEmpty());

    const auto orphaned = studio->wavetableImport();
    // The page goes away between the opening and the answer of the dialog. The completion has to
    // notice this by itself, while the processor lives on and can still be checked.
    studio.reset();
    orphaned (file);

    EXPECT_EQ (radir->tableSnapshot (0), nullptr);
    EXPECT_TRUE (probe.changedSince (before).isEmpty());
}
