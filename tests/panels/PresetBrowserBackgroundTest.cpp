#include "panels/PresetBrowserFixture.h"
#include "support/TestSamples.h"
#include "support/UserLibraryFolder.h"

#include <atomic>
#include <thread>

namespace
{
/** Counts the ticks of a message-thread timer: what stops when the message thread is blocked. */
struct TickCounter : juce::Timer
{
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};
} // namespace

/** A browser on a shared library whose save is held at its first progress report. */
class PresetBrowserInBackground : public PresetBrowser
{
protected:
    PresetBrowserInBackground()
    {
        radir->enableSharedUserPresets (disk.folder);
        radir->installSample (0, testSamples::make (2, 4 * 48000, [] (int frame) { return (float) (frame % 100) / 200.0f; }));
        auto& jobs = radir->presetFileJobs;
        jobs.onProgress = [this, &jobs]
        {
            reached = true;
            while (held && ! jobs.stopping())
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        };
    }

    /** Lets the message loop run, with its timers, for a while. */
    static void runMessageLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    UserLibraryFolder disk;
    std::atomic<bool> held { true }, reached { false };
};

TEST_F (PresetBrowserInBackground, theMessageThreadRunsOnWhileASaveWritesAndThePageShowsHowFarItIs)
{
    typeName ("Groove");
    panel->saveNewButton.onClick();
    ASSERT_TRUE (eventually ([this] { return reached.load(); }));

    // The click came back before the preset was written; the page says what is going on.
    EXPECT_FALSE (radir->banks[0].isValid());
    EXPECT_TRUE (status().startsWith ("Saving Groove to User... ")) << status();
    EXPECT_TRUE (status().endsWith ("%")) << status();
    EXPECT_TRUE (statuses.isEmpty());

    // Timers keep ticking meanwhile, the page's own among them.
    TickCounter counter;
    counter.startTimer (10);
    runMessageLoop (300);
    EXPECT_GE (counter.ticks, 10);
    EXPECT_FALSE (radir->banks[0].isValid()) << "the save is still held";

    // Nothing else that writes may start; the page says so if asked anyway.
    for (auto* button : { &panel->saveNewButton, &panel->replaceButton, &panel->importButton, &panel->exportPresetButton,
                          &panel->exportBankButton, &panel->deleteButton, &panel->undoDeleteButton })
        EXPECT_FALSE (button->isEnabled()) << button->getComponentID();
    EXPECT_TRUE (panel->loadFullButton.isEnabled()) << "loading is not writing";
    panel->saveCurrent (false);
    EXPECT_EQ (statuses.strings.getLast(), Radir::presetFileBusy);

    // Once the worker is done, the page's timer takes the outcome by itself.
    held = false;
    statuses.clear();
    for (int i = 0; i < 100 && statuses.isEmpty(); ++i)
        runMessageLoop (20);
    EXPECT_EQ (statuses, juce::StringArray ("Saved Groove to User preset 01."));
    EXPECT_EQ (status(), "Saved Groove to User preset 01.");
    EXPECT_TRUE (panel->userMode());
    EXPECT_EQ (panel->selectedEntry, 0);
    EXPECT_TRUE (panel->saveNewButton.isEnabled());
    EXPECT_TRUE (panel->importButton.isEnabled());
}

TEST_F (PresetBrowserInBackground, aPageClosedDuringASaveLeavesItToTheProcessor)
{
    typeName ("Orphan");
    panel->saveNewButton.onClick();
    ASSERT_TRUE (eventually ([this] { return reached.load(); }));
    panel.reset();

    // The processor's own timer finishes the save; a new page starts clean.
    held = false;
    for (int i = 0; i < 100 && ! radir->banks[0].isValid(); ++i)
        runMessageLoop (20);
    EXPECT_EQ (radir->banks[0]["kitName"].toString(), "Orphan");
    EXPECT_FALSE (radir->presetFileJobs.busy());

    panel = std::make_unique<drumsUI::PresetPanel> (*radir);
    EXPECT_FALSE (radir->presetFileOutcome.has_value());
}
