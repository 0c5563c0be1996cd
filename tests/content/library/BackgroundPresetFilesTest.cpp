/*
 * Runs saves, imports and exports of presets as background jobs of a processor and checks what
 * they leave in the library folder, in the slots and in the reported outcome. A test calls one of
 * the start methods, and finished() waits until the worker is idle, has the processor finish the
 * job and takes the outcome it left. JobHold freezes a job inside its progress callback, so that
 * the state halfway through can be looked at. The fixture's processor works on a shared folder, so
 * a second processor on the same folder plays another instance. The last test holds the errors of
 * background jobs against those of the direct calls.
 */
#include "Plugin.h"
#include "support/Eventually.h"
#include "support/TestAudioFiles.h"
#include "support/TestSamples.h"
#include "support/UserLibraryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using Outcome = Radir::PresetFileOutcome;
using Operation = Outcome::Operation;

/** Holds a processor's preset file job at its first progress report until released, so that a
    test can look at everything while the worker is in the middle of it. */
struct JobHold
{
    // Construct the hold before starting the job, or the first progress report may already have
    // passed. The callback keeps a pointer to this object, so the hold also has to outlive the
    // job.
    explicit JobHold (Radir& radir)
    {
        auto& jobs = radir.presetFileJobs;
        jobs.onProgress = [this, &jobs]
        {
            reached = true;
            // Both conditions matter. A test that clears held lets the job go on, while the test
            // that destroys the processor leaves held true, so that stopping() is the only way out
            // of this loop.
            while (held && ! jobs.stopping())
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        };
    }

    // Shared between two threads, hence atomic: the callback sets reached and polls held, the test
    // polls reached and clears held.
    std::atomic<bool> held { true }, reached { false };
};

/** Runs a started job to its end and takes its outcome, as the timers of the message thread do. */
Outcome finished (Radir& radir)
{
    // The checks here are EXPECT, as ASSERT cannot be used in a function that returns a value.
    // After a timeout the helper still goes on, and value_or hands back a default outcome instead
    // of reading an empty optional.
    EXPECT_TRUE (eventually ([&] { return ! radir.presetFileJobs.working(); }));
    radir.finishPresetFileJob();
    EXPECT_TRUE (radir.presetFileOutcome.has_value());
    return radir.presetFileOutcome.value_or (Outcome {});
}

// Tells whether a half-written file was left behind, going by the ".tmp" ending of the names in
// the library folder.
bool anyTemporaryFile (const juce::StringArray& names)
{
    for (const auto& name : names)
        if (name.endsWith (".tmp"))
            return true;
    return false;
}
} // namespace

/** A processor on a shared User library that holds seconds of stereo audio on two voices. */
class BackgroundPresetFiles : public ::testing::Test
{
protected:
    // The two voices get ramps of different steepness, so their audio differs: at frame 1 voice 0
    // has 3 / 400 = 0.0075 and voice 3 has 6 / 400 = 0.015. The values stay below 0.5, and 4 *
    // 48000 gives 192,000 frames for each voice.
    BackgroundPresetFiles()
    {
        radir->enableSharedUserPresets (disk.folder);
        for (int voice : { 0, 3 })
            radir->installSample (voice, testSamples::make (2, 4 * 48000, [voice] (int frame) { return (float) ((frame * (voice + 3)) % 200) / 400.0f; }));
    }

    // Members are destroyed in reverse order, so the processor goes first, while the folder
    // objects it works on still exist. Keep it declared last.
    UserLibraryFolder disk;
    testAudio::Folder files;
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
};

// The blanks around "  Held  " show that the name is trimmed, and slot -1 asks for a free slot,
// which is 0 in an empty library.
TEST_F (BackgroundPresetFiles, aSaveWritesOnTheWorkerWithoutTheStateLockAndLandsWhole)
{
    JobHold hold (*radir);
    ASSERT_TRUE (radir->startSavingUserPreset (-1, "  Held  "));
    ASSERT_TRUE (eventually ([&] { return hold.reached.load(); }));

    // The message thread's lock is free while the worker writes: the drain and the page go on.
    std::atomic<bool> lockFree { false };
    // The try is made on a thread of its own because a re-entrant lock would let its holder in a
    // second time and prove nothing. The join comes before the result is read.
    std::thread ([&] {
        lockFree = radir->stateLock.tryEnter();
        if (lockFree)
            radir->stateLock.exit();
    }).join();
    EXPECT_TRUE (lockFree.load());

    // Nothing is in the library yet, and no second operation starts beside this one.
    EXPECT_FALSE (radir->banks[0].isValid());
    EXPECT_FALSE (disk.index().exists());
    EXPECT_FALSE (radir->startSavingUserPreset (-1, "Second"));
    EXPECT_FALSE (radir->startImportingUserPresets (files.file ("Any.radizeved")));
    EXPECT_FALSE (radir->startExportingUserPreset (0, files.file ("Any")));
    EXPECT_FALSE (radir->startExportingUserSoundbank (files.file ("Any")));
    EXPECT_TRUE (radir->refreshUserPresets (true)) << "a refresh waits for the operation instead of the folder";

    // Release the job before waiting for it: while held is true the worker cannot become idle, and
    // finished() would run into its timeout.
    hold.held = false;
    const auto outcome = finished (*radir);
    EXPECT_EQ (outcome.operation, Operation::save);
    EXPECT_TRUE (outcome.succeeded);
    EXPECT_EQ (outcome.slot, 0);
    EXPECT_EQ (outcome.name, "Held");
    EXPECT_EQ (radir->banks[0]["kitName"].toString(), "Held");
    EXPECT_EQ (radir->parameters.state["kitName"].toString(), "Held");
    EXPECT_TRUE (radir->libraryStatus.isEmpty());
    EXPECT_FALSE (anyTemporaryFile (disk.fileNames())) << disk.fileNames().joinIntoString (", ");

    // Another instance loads the preset with its audio.
    Radir other;
    other.enableSharedUserPresets (disk.folder);
    ASSERT_TRUE (other.loadBank (0));
    for (int voice : { 0, 3 })
    {
        const auto sample = other.sampleSnapshot (voice);
        ASSERT_NE (sample, nullptr) << voice;
        EXPECT_EQ (sample->frames(), 4 * 48000);
        EXPECT_EQ (sample->channels(), 2);
    }

    // The next one starts once the outcome was taken.
    EXPECT_TRUE (radir->startSavingUserPreset (0, "Replaced"));
    // Naming slot 0 replaces the preset there instead of taking a free slot. The hold is still
    // installed, but held is false by now, so it no longer stops the worker.
    EXPECT_EQ (finished (*radir).slot, 0);
    EXPECT_EQ (radir->banks[0]["kitName"].toString(), "Replaced");
}

// Both instances ask for a free slot before either outcome is taken, so each could pick slot 0.
// They have to settle it through the shared folder, and neither preset may overwrite the other.
TEST_F (BackgroundPresetFiles, twoInstancesSavingAtOnceTakeTwoSlots)
{
    Radir other;
    other.enableSharedUserPresets (disk.folder);
    ASSERT_TRUE (radir->startSavingUserPreset (-1, "Mine"));
    ASSERT_TRUE (other.startSavingUserPreset (-1, "Theirs"));

    const auto mine = finished (*radir), theirs = finished (other);
    ASSERT_TRUE (mine.succeeded) << mine.error;
    ASSERT_TRUE (theirs.succeeded) << theirs.error;
    EXPECT_NE (mine.slot, theirs.slot);
    // The first processor has to read the folder again here, as the other preset was written by
    // another instance. The names are then looked up by the slots that the two outcomes reported.
    ASSERT_TRUE (radir->refreshUserPresets (true));
    EXPECT_EQ (UserLibraryFolder::names (*radir->library)[mine.slot], "Mine");
    EXPECT_EQ (UserLibraryFolder::names (*radir->library)[theirs.slot], "Theirs");
}

// The hold is a local of the test and therefore outlives the processor, which its callback needs
// while the job is being stopped.
TEST_F (BackgroundPresetFiles, aProcessorDestroyedDuringASaveStopsItAndLeavesNoFile)
{
    JobHold hold (*radir);
    ASSERT_TRUE (radir->startSavingUserPreset (-1, "Never"));
    ASSERT_TRUE (eventually ([&] { return hold.reached.load(); }));

    // The job is held for as long as the processor lives: only its going lets the job end.
    const auto before = juce::Time::getMillisecondCounterHiRes();
    radir.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 5000.0);
    EXPECT_FALSE (disk.index().exists());
    EXPECT_FALSE (anyTemporaryFile (disk.fileNames())) << disk.fileNames().joinIntoString (", ");
    // A stopped save must not leave a finished preset file either, even one that no index refers
    // to.
    EXPECT_FALSE (disk.fileNames().joinIntoString (",").contains (".radizeved"));
}

// The direct saves put "First" in slot 0 and "Second" in slot 1 of the sender.
TEST_F (BackgroundPresetFiles, exportsAndImportsCarryPresetsAndBanksBetweenLibraries)
{
    ASSERT_GE (radir->saveUserPreset (-1, "First"), 0);
    ASSERT_GE (radir->saveUserPreset (-1, "Second"), 0);

    UserLibraryFolder receiverDisk;
    Radir receiver;
    receiver.enableSharedUserPresets (receiverDisk.folder);

    // The chosen ending is replaced: "Second.txt" is written as "Second.radizeved". The bank
    // below, chosen as "Both", gets its own ending in the same way.
    ASSERT_TRUE (radir->startExportingUserPreset (1, files.file ("Second.txt")));
    const auto exported = finished (*radir);
    EXPECT_EQ (exported.operation, Operation::exportPreset);
    ASSERT_TRUE (exported.succeeded) << exported.error;
    ASSERT_TRUE (files.file ("Second.radizeved").existsAsFile());

    ASSERT_TRUE (receiver.startImportingUserPresets (files.file ("Second.radizeved")));
    const auto imported = finished (receiver);
    EXPECT_EQ (imported.operation, Operation::import);
    ASSERT_TRUE (imported.succeeded) << imported.error;
    EXPECT_EQ (imported.slot, 0);
    EXPECT_EQ (imported.count, 1);
    EXPECT_EQ (receiver.banks[0]["kitName"].toString(), "Second");

    ASSERT_TRUE (radir->startExportingUserSoundbank (files.file ("Both")));
    const auto packed = finished (*radir);
    EXPECT_EQ (packed.operation, Operation::exportBank);
    ASSERT_TRUE (packed.succeeded) << packed.error;
    EXPECT_EQ (packed.count, 2);

    ASSERT_TRUE (receiver.startImportingUserPresets (files.file ("Both.zodiruri")));
    const auto unpacked = finished (receiver);
    ASSERT_TRUE (unpacked.succeeded) << unpacked.error;
    // The receiver already has a preset in slot 0, so the two from the bank go to slots 1 and 2.
    // The outcome gives the first slot and the count.
    EXPECT_EQ (unpacked.slot, 1);
    EXPECT_EQ (unpacked.count, 2);
    // The expected text is 6 + 1 + 5 + 1 + 6 = 19 characters long, so the cut leaves the first
    // three names and drops the rest of the list.
    EXPECT_EQ (UserLibraryFolder::names (*receiver.library).joinIntoString ("|").substring (0, 19), "Second|First|Second");
    EXPECT_FALSE (anyTemporaryFile (receiverDisk.fileNames()));

    ASSERT_TRUE (receiver.loadBank (2));
    ASSERT_NE (receiver.sampleSnapshot (3), nullptr);
    EXPECT_EQ (receiver.sampleSnapshot (3)->frames(), 4 * 48000);
}

// Runs an operation that must fail first as a job and then as a direct call, and expects the same
// words from both. The texts themselves are not fixed here, only that they are equal and not
// empty.
TEST_F (BackgroundPresetFiles, refusalsSayWhatTheOperationsInTheForegroundSay)
{
    const auto empty = files.file ("Empty.radizeved");
    ASSERT_TRUE (empty.create().wasOk());
    const auto junkBank = files.file ("Junk.zodiruri");
    ASSERT_TRUE (junkBank.replaceWithText ("not a zip"));

    struct Case
    {
        const char* what;
        std::function<bool()> start;
        // Makes the same request as a direct call and returns its error text.
        std::function<juce::String()> foreground;
    };
    const Case cases[] = {
        { "an empty preset file", [&] { return radir->startImportingUserPresets (empty); },
          [&] { juce::String error; radir->importUserPreset (empty, error); return error; } },
        { "a bank that is no archive", [&] { return radir->startImportingUserPresets (junkBank); },
          [&] { juce::String error; int first = -1; radir->importUserSoundbank (junkBank, error, first); return error; } },
        { "a free slot's export", [&] { return radir->startExportingUserPreset (5, files.file ("Free")); },
          [&] { juce::String error; radir->exportUserPreset (5, files.file ("Free"), error); return error; } },
        { "a bank of no presets", [&] { return radir->startExportingUserSoundbank (files.file ("None")); },
          [&] { juce::String error; int count = 0; radir->exportUserSoundbank (files.file ("None"), error, count); return error; } },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.start()) << c.what;
        const auto outcome = finished (*radir);
        EXPECT_FALSE (outcome.succeeded) << c.what;
        EXPECT_EQ (outcome.slot, -1) << c.what;
        const auto said = c.foreground();
        EXPECT_FALSE (said.isEmpty()) << c.what;
        EXPECT_EQ (outcome.error, said) << c.what;
    }
    EXPECT_FALSE (disk.index().exists()) << "no refusal wrote to the library";
}
