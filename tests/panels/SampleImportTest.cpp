/*
 * Exercises the way from a chosen file to a sample on a voice, without a window or a dialog.
 * sampleImport() returns the completion that a dialog would call; given a usable file it starts a
 * job, and finish() waits for that job and then polls, so the result lands on the test's own
 * thread. Outcomes are read from the status lines, the voice's sample and the parameters, and a
 * refused or cancelled import must leave the last two untouched. Loading from the browser needs no
 * job and no polling.
 */
#include "Plugin.h"
#include "panels/SampleEditor.h"
#include "support/ParameterProbe.h"
#include "support/TestAudioFiles.h"
#include "support/TestSamples.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Refusal texts, compared word for word. The page puts "Sample import failed: " in front of them.
const juce::String unreadable ("Could not read this audio file. Choose WAV, AIFF or FLAC.");
const juce::String limits ("Use a mono or stereo sample of up to 60 seconds, at 8-192 kHz.");
const juce::String invalidValues ("The sample contains invalid audio values.");
} // namespace

/** A sample editor off screen: the import's completion is called as the dialog would call it, and
    the decode is awaited where the page's timer would poll it. */
class SampleImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the messages in order: for an import through the dialog, the first tells of its
        // start and the second of its outcome.
        page->onStatus = [this] (const juce::String& text) { statuses.add (text); };
    }

    juce::File write (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate = 48000.0,
                      testAudio::Format format = testAudio::Format::wav)
    {
        // WAV is written at 32 bits and the other formats at 24. The NaN case depends on this,
        // because integer samples cannot represent a NaN and 32-bit float samples can.
        const auto file = folder.file (name);
        EXPECT_TRUE (testAudio::write (file, audio, rate, format, format == testAudio::Format::wav ? 32 : 24)) << name;
        return file;
    }

    /** Lets a running import finish and be taken, as the page's timer does. */
    void finish()
    {
        // A failed ASSERT leaves this helper but not the calling test. The wait has to come before
        // the poll, so that the poll finds a finished job to take.
        ASSERT_NE (page->importJob, nullptr);
        page->importJob->waitUntilFinished();
        page->pollImport();
    }

    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    // Declared after radir, to which it holds a reference, so that it is destroyed first.
    std::unique_ptr<drumsUI::SampleEditor> page = std::make_unique<drumsUI::SampleEditor> (*radir);
    ParameterProbe probe { radir->parameters };
    testAudio::Folder folder;
    juce::StringArray statuses;
};

TEST_F (SampleImport, landsOnTheVoiceSelectedWhenTheDialogOpenedAndShowsItIsWorking)
{
    const auto file = write ("Stereo clap.flac", testAudio::sine (2, 24000, 0.01), 48000.0, testAudio::Format::flac);
    page->setVoice (2);
    probe.set ("v2_sampleStart", 0.3f);
    probe.set ("v2_sampleReverse", 1.0f);
    // The completion is tied to voice 2 from here on, whatever voice the page shows when it is
    // called.
    const auto done = page->sampleImport();

    // The user moves on while the dialog is open.
    page->setVoice (5);
    done (file);

    EXPECT_EQ (statuses, juce::StringArray ("Importing Stereo clap.flac into Clap..."));
    EXPECT_EQ (page->importButton.getButtonText(), "Cancel import");
    EXPECT_EQ (page->infoLabel.getText(), "No sample loaded / Choose Import sample") << "voice 5 is not the one importing";
    page->setVoice (2);
    EXPECT_EQ (page->infoLabel.getText(), "Importing Stereo clap.flac...");

    finish();
    // The sample and the cleared edits must land on voice 2, although the page showed voice 5 when
    // the import began.
    const auto sample = radir->sampleSnapshot (2);
    ASSERT_NE (sample, nullptr) << statuses.joinIntoString ("\n");
    EXPECT_EQ (sample->name, "Stereo clap.flac");
    EXPECT_EQ (sample->channels(), 2);
    EXPECT_EQ (sample->frames(), 24000);
    EXPECT_EQ (radir->sampleSnapshot (5), nullptr);
    EXPECT_EQ (probe ("v2_sampleEnabled"), 1.0f);
    EXPECT_EQ (probe ("v2_sampleStart"), 0.0f) << "a new sample starts without the old edits";
    EXPECT_EQ (probe ("v2_sampleReverse"), 0.0f);
    EXPECT_EQ (probe ("v5_sampleEnabled"), 0.0f);

    EXPECT_EQ (statuses[1], "Sample loaded into Clap. Edits are non-destructive; save the kit to keep it.");
    // Taking the result also ends the job, which turns the button from cancelling back to
    // importing.
    EXPECT_EQ (page->importJob, nullptr);
    EXPECT_EQ (page->importButton.getButtonText(), "Import sample");
    EXPECT_EQ (page->infoLabel.getText(), "Stereo clap.flac / 48.0 kHz / Stereo / 0.50 s");
}

TEST_F (SampleImport, eachRefusalIsReportedAndLeavesTheVoiceAsItWas)
{
    folder.file ("notes.wav").replaceWithText ("Not a drum.");
    // The NaN sits in the second channel, so checking the first alone would miss it.
    auto withNaN = testAudio::sine (2, 200, 0.01);
    withNaN.setSample (1, 100, std::numeric_limits<float>::quiet_NaN());

    // An empty message marks a file for which no job may start.
    struct Case { const char* what; juce::File file; juce::String message; };
    // The limits are probed just outside their edges: 7999 Hz is one below the lowest rate, and
    // 480001 frames at 8000 Hz are one frame more than 60 seconds.
    const Case cases[] = {
        { "text named .wav", folder.file ("notes.wav"), unreadable },
        { "a missing file after the dialog", folder.file ("gone.aiff"), juce::String() },
        { "three channels", write ("three.wav", testAudio::sine (3, 200, 0.01)), limits },
        { "7999 Hz", write ("slow.wav", testAudio::sine (1, 200, 0.01), 7999.0), limits },
        { "over a minute", write ("long.wav", testAudio::sine (1, 480001, 0.01), 8000.0), limits },
        { "a NaN", write ("nan.wav", withNaN), invalidValues },
    };

    // The voice already plays a sample with edits of its own, which a refusal must keep.
    page->setVoice (3);
    radir->installSample (3, testSamples::make (1, 4800, [] (int f) { return std::sin (f * 0.1f); }));
    // Compared by identity below, so replacing the sample with an equal one would fail too.
    const auto kept = radir->sampleSnapshot (3);
    probe.set ("v3_sampleStart", 0.25f);
    probe.set ("v3_sampleNormalize", 1.0f);

    for (const auto& c : cases)
    {
        statuses.clear();
        // Taken anew for each file, so that a changed parameter is reported against the case that
        // caused it.
        const auto before = probe.snapshot();
        page->sampleImport() (c.file);

        if (c.message.isEmpty())
        {
            EXPECT_EQ (page->importJob, nullptr) << c.what << ": nothing to import";
            EXPECT_TRUE (statuses.isEmpty()) << c.what;
        }
        else
        {
            finish();
            ASSERT_EQ (statuses.size(), 2) << c.what;
            EXPECT_EQ (statuses[1], "Sample import failed: " + c.message) << c.what;
        }
        EXPECT_EQ (radir->sampleSnapshot (3), kept) << c.what;
        EXPECT_TRUE (probe.changedSince (before).isEmpty()) << c.what << ": " << probe.changedSince (before).joinIntoString (", ");
        EXPECT_EQ (page->importButton.getButtonText(), "Import sample") << c.what;
    }
}

TEST_F (SampleImport, aCancelledImportChangesNothing)
{
    // 480000 frames at the default 48 kHz make ten seconds of stereo, far more to decode than the
    // 100 frames used below.
    const auto file = write ("Long ride.wav", testAudio::sine (2, 480000, 0.001));
    const auto before = probe.snapshot();

    page->sampleImport() (file);
    ASSERT_NE (page->importJob, nullptr);
    // While an import is running, its button cancels it instead of opening the dialog.
    page->importButton.onClick();

    EXPECT_EQ (page->importJob, nullptr);
    EXPECT_EQ (statuses, juce::StringArray ({ "Importing Long ride.wav into Kick 1...", "Sample import cancelled. Kick 1 is unchanged." }));
    EXPECT_EQ (page->importButton.getButtonText(), "Import sample");
    EXPECT_EQ (page->infoLabel.getText(), "No sample loaded / Choose Import sample");
    // A poll that comes after the cancellation must find nothing to install.
    page->pollImport();
    EXPECT_EQ (radir->sampleSnapshot (0), nullptr);
    EXPECT_TRUE (probe.changedSince (before).isEmpty());

    // A second import replaces one still running; only the newest lands.
    const auto small = write ("Small.wav", testAudio::sine (1, 100, 0.01));
    // Neither import is awaited before the next starts, so finish() sees just the second job, and
    // the long file must not turn up on the voice.
    page->sampleImport() (file);
    page->sampleImport() (small);
    finish();
    ASSERT_NE (radir->sampleSnapshot (0), nullptr);
    EXPECT_EQ (radir->sampleSnapshot (0)->name, "Small.wav");
}

TEST_F (SampleImport, aCancelledDialogOrAClosedPageDoesNothing)
{
    const auto file = write ("Hit.wav", testAudio::sine (1, 1000, 0.01));
    const auto before = probe.snapshot();

    // An empty File stands for a dismissed dialog, and the folder's root exists but is a
    // directory. Neither starts a job or reports anything.
    page->sampleImport() (juce::File());
    page->sampleImport() (folder.root);
    EXPECT_EQ (page->importJob, nullptr);
    EXPECT_TRUE (statuses.isEmpty());

    // This completion outlives the page, as when the editor closes with its dialog still open.
    // Calling it after page.reset() must not reach the destroyed page.
    const auto orphaned = page->sampleImport();
    page->sampleImport() (file);
    page.reset(); // closing the editor mid-import cancels it
    orphaned (file);

    EXPECT_EQ (radir->sampleSnapshot (0), nullptr);
    EXPECT_TRUE (probe.changedSince (before).isEmpty());
}

TEST_F (SampleImport, theBrowserLoadsIntoThePageVoiceAndStaysOpenOnFailure)
{
    page->setVoice (9);
    page->libraryButton.onClick();
    ASSERT_TRUE (page->browser.isVisible());

    // The outcome is read on the next lines without finish(), and no "Importing" message comes
    // first. A missing file is reported here, whereas the dialog's completion ignores it.
    page->browser.onLoadSample (folder.file ("missing.flac"));
    EXPECT_TRUE (page->browser.isVisible());
    EXPECT_EQ (statuses, juce::StringArray ("Sample import failed: " + unreadable));

    // The message pairs the file's name with that of voice 9, Middle tom. 4800 frames at 48 kHz
    // last 0.10 s.
    page->browser.onLoadSample (write ("Floor tom.aif", testAudio::sine (1, 4800, 0.01), 48000.0, testAudio::Format::aiff));
    EXPECT_FALSE (page->browser.isVisible());
    EXPECT_EQ (statuses[1], "Loaded Floor tom.aif into Middle tom. Save the kit to keep it.");
    ASSERT_NE (radir->sampleSnapshot (9), nullptr);
    EXPECT_EQ (page->infoLabel.getText(), "Floor tom.aif / 48.0 kHz / Mono / 0.10 s");
}
